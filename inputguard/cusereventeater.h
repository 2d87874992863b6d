#pragma once
// Application event filter that swallows user input while blocking is on.

#include <QObject>

#include <functional>

class CUserEventEater : public QObject
{
    Q_OBJECT
public:
    // takesInput: whether input to the target goes through while blocking;
    // windowsChanged: told, from the event loop, once a window was shown or hidden.
    CUserEventEater(std::function<bool(QObject*)> takesInput, std::function<void()> windowsChanged);
    ~CUserEventEater() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QObject*)> m_takesInput;
    std::function<void()> m_windowsChanged;
};
