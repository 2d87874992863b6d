#pragma once
// Notes, at the first key press its object gets, what `atPress` tells then
// (what a view showed, whether an item was still loading): a press handled
// while work goes on shows the UI took input meanwhile.

#include <QEvent>
#include <QObject>

#include <functional>

namespace ktest {

template <typename T>
class CFirstKeyWatch : public QObject
{
public:
    std::function<T()> atPress;
    bool pressed = false;
    T then {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !pressed) {
            pressed = true;
            then = atPress ? atPress() : T {};
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace ktest
