#pragma once
// Application event filter that swallows user input while blocking is on.

#include <QObject>

class CUserEventEater : public QObject
{
    Q_OBJECT
public:
    CUserEventEater() = default;
    ~CUserEventEater() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
