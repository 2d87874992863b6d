// Shapes the nested-loop check must find. A line with the mark "loop" in its
// comment must be found, no other line may be (cmake/nestedloops.py --cases).
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace cases {

class CDerivedLoop : public QEventLoop
{
};

void waitsInALoop()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec(); // loop
}

void waitsInADerivedLoop()
{
    CDerivedLoop loop;
    loop.exec(QEventLoop::ExcludeUserInputEvents); // loop: also one that holds off input
}

void settles()
{
    QCoreApplication::processEvents(); // loop
    const auto later = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }; // loop: in a lambda
    later();
}

// No loop: a continuation, and a loop only quit here.
void continues(QEventLoop* loop)
{
    QTimer::singleShot(0, loop, [loop] { loop->quit(); });
}

} // namespace cases
