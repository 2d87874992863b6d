#pragma once
// Reports every mouse move that reaches a Qt Quick window of the process,
// in window coordinates, and lets the event through.

#include <QObject>
#include <QPointF>

class MagnifierMouseFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void globalMouseChanged(QPointF pos);
};
