#pragma once
// The interactive dental chart of the tooth code dialog: a button per tooth
// and an occlusion-diagram button per permanent tooth, laid out around the
// centre on the first resize.

#include <QMap>
#include <QPainterPath>
#include <QPushButton>
#include <QRect>
#include <QVector>
#include <QWidget>

class CToothCodeButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CToothCodeButton(QWidget* parent = nullptr);

    void setCode(int code, bool occlusion);
    int code() const { return m_nCode; }
    bool isOcclusion() const { return m_bOcclusion; }
    QMap<int, bool> m_mapPartChecked;

    // The five parts in button coordinates: top, right, bottom, left, centre.
    static const QVector<QPainterPath>& partPaths();

signals:
    void signalToothCodeChecked(int code, bool checked);

public slots:
    void slotClicked(bool checked);
    void mousePressEvent(QMouseEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nCode = 0;
    bool m_bOcclusion = false;
    static QVector<QPainterPath> s_pathPart;
};

class CToothCodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CToothCodeWidget(QWidget* parent = nullptr);

    // Seeds the buttons; call before the widget is first shown.
    void setToothCodes(const QMap<int, bool>& map) { m_mapSelectedCode = map; }
    CToothCodeButton* button(int code, bool occlusion) const;

signals:
    void signalToothCodeChecked(int code, bool checked);

public slots:
    void slotToothCodeSelected(int code, bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void addToothButton(int x, int y, int code, bool occlusion);

    QMap<int, bool> m_mapSelectedCode;
    bool m_bLaidOut = false;
    QRect m_rectArea;
};
