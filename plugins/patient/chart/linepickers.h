#pragma once
// Combo boxes that show line thicknesses and line types as drawn sample
// lines, in their face and in their list rows (25 pixels high). The item
// data holds the thickness (a number) or the Qt pen style.

#include <QComboBox>
#include <QItemDelegate>

class CLineThicknessDelegate : public QItemDelegate
{
public:
    CLineThicknessDelegate(int penStyle, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_nRowHeight = 25;
    int m_nPenStyle = Qt::SolidLine;
};

class CLineThicknessComboBox : public QComboBox
{
public:
    explicit CLineThicknessComboBox(QWidget* parent = nullptr);
    ~CLineThicknessComboBox() override;
    void setDefaultPainting(bool on) { m_bDefaultPainting = on; }
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CLineThicknessDelegate* m_pDelegate = nullptr;
    bool m_bDefaultPainting = false;
    int m_nPenStyle = Qt::SolidLine;
};

class CLineTypeDelegate : public QItemDelegate
{
public:
    CLineTypeDelegate(int penWidth, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_nPenWidth = 3;
    int m_nRowHeight = 25;
};

class CLineTypeComboBox : public QComboBox
{
public:
    explicit CLineTypeComboBox(QWidget* parent = nullptr);
    ~CLineTypeComboBox() override;
    void setDefaultPainting(bool on) { m_bDefaultPainting = on; }
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CLineTypeDelegate* m_pDelegate = nullptr;
    bool m_bDefaultPainting = false;
    int m_nPenWidth = 3;
};
