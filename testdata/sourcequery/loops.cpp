// Shapes the nested-loop check must find. A line with the mark "loop" in its
// comment must be found, no other line may be (cmake/sourcequery.py --cases).
#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QString>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <functional>

// The shapes of the program's request classes the check knows by name.
namespace kpquellarclient {

class CApiBase : public QObject
{
    Q_OBJECT
public:
    int send();
signals:
    void signalFinished(bool ok);
};

} // namespace kpquellarclient

namespace kalvora {

class CRequestGroup : public QObject
{
    Q_OBJECT
public:
    using FinishHandler = std::function<void(bool ok, int networkError, int errorCode)>;
    int add(kpquellarclient::CApiBase* request, const QString& name, FinishHandler onFinished = {});
    int addStep(const QString& name);
    void finish(int member, bool ok);
    void wait(int waitMs);
signals:
    void signalMemberEnded(int member);
};

int showMessageBox(const QString& title, const QString& text, int iconType, QWidget* parent = nullptr);

} // namespace kalvora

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

void settlesLikeATest()
{
    QTest::qWait(10); // loop: QtCore's, no test library needed
    QTest::qWaitFor([] { return true; }, 50); // loop
}

// No loop: a continuation, and a loop only quit here.
void continues(QEventLoop* loop)
{
    QTimer::singleShot(0, loop, [loop] { loop->quit(); });
}

// A dialog inside a request wait: in a finish handler, in a lambda connected
// to a request's or the group's signal, between a send and its wait.
void asksInAFinishHandler(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request)
{
    group.add(request, QStringLiteral("request"), [](bool ok, int, int) {
        if (!ok)
            kalvora::showMessageBox(QString(), QString(), 2); // loop: a box inside the wait
    });
    group.wait(1000);
}

void asksInAConnectedLambda(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request, QWidget* parent)
{
    const int step = group.addStep(QStringLiteral("step"));
    QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, &group, [&group, step, parent](bool ok) {
        QDialog dialog(parent);
        dialog.exec(); // loop: a dialog's exec
        group.finish(step, ok);
    });
    QObject::connect(&group, &kalvora::CRequestGroup::signalMemberEnded, &group, [](int) {
        QMessageBox::question(nullptr, QString(), QString()); // loop: a static question
    });
    request->send();
    group.wait(1000);
}

void asksBetweenSendAndWait(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request)
{
    group.add(request, QStringLiteral("request"));
    kalvora::showMessageBox(QString(), QString(), 1); // loop: the request is on its way
    group.wait(1000);
    // No loop: the result, once the wait is over.
    kalvora::showMessageBox(QString(), QString(), 1);
}

// A timer or a future's result that comes while the wait runs.
void asksInATimerDuringAWait(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request, QTimer* timer)
{
    group.add(request, QStringLiteral("request"));
    QTimer::singleShot(100, [] {
        QMessageBox::warning(nullptr, QString(), QString()); // loop: a single shot
    });
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        kalvora::showMessageBox(QString(), QString(), 1); // loop: a timer's tick
    });
    group.wait(1000);
}

void asksWhenAFutureEnds(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request,
                         QFutureWatcher<int>* watcher)
{
    QObject::connect(watcher, &QFutureWatcher<int>::finished, watcher, [] {
        kalvora::showMessageBox(QString(), QString(), 1); // loop: a future's end
    });
    group.add(request, QStringLiteral("request"));
    group.wait(1000);
}

// A helper of this file whose own body opens a dialog counts as the dialog.
static void tellTheUser()
{
    kalvora::showMessageBox(QString(), QString(), 1);
}

class CAsker
{
public:
    void run(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request);
    void onFinished(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request);

private:
    void confirm();
};

void CAsker::confirm()
{
    QDialog dialog;
    dialog.exec();
}

void CAsker::run(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request)
{
    group.add(request, QStringLiteral("request"));
    tellTheUser(); // loop: a named helper between send and wait
    confirm(); // loop: a member that asks, defined after its class
    group.wait(1000);
    confirm();
}

void CAsker::onFinished(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request)
{
    group.add(request, QStringLiteral("request"), [this](bool ok, int, int) {
        if (!ok)
            confirm(); // loop: a helper inside a finish handler
    });
    group.wait(1000);
}

// No loop: dialogs opened from a click, a box after each wait of a series, and
// a box in a continuation that no wait runs.
void opensFromAClick(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.exec();
    QMenu menu(parent);
    menu.exec(QPoint());
    QMessageBox::information(parent, QString(), QString());
}

void tellsAfterEachWait(kalvora::CRequestGroup& group, kpquellarclient::CApiBase* request)
{
    for (int i = 0; i < 2; ++i) {
        group.add(request, QStringLiteral("request"));
        group.wait(1000);
        kalvora::showMessageBox(QString(), QString(), 1);
    }
}

void tellsInAContinuation(kpquellarclient::CApiBase* request)
{
    QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, request, [](bool ok) {
        if (!ok)
            kalvora::showMessageBox(QString(), QString(), 2);
    });
    request->send();
}

} // namespace cases
