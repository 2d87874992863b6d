#pragma once
// Paints the rows of the control-panel lists: done rows in green, the
// selected and the hovered row on their own backgrounds. Only the text is drawn.

#include <QItemDelegate>

class CMarkedItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    // markRole: the role whose non-zero value marks a row as done.
    explicit CMarkedItemDelegate(int markRole, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_markRole;
};

// Landmark list rows: traced mark in role 258.
class CLandmarkItemDelegate : public CMarkedItemDelegate
{
    Q_OBJECT
public:
    explicit CLandmarkItemDelegate(QObject* parent = nullptr);
};

// Measurement list rows: measured mark in role 257.
class CMeasurementItemDelegate : public CMarkedItemDelegate
{
    Q_OBJECT
public:
    explicit CMeasurementItemDelegate(QObject* parent = nullptr);
};
