#pragma once
// A plain widget that reports double clicks.

#include <QWidget>

class CWidgetLabel : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetLabel(QWidget* parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
