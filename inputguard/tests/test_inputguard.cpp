// Input blocker: which events arrive while blocked, nesting and the cursor,
// time-outs, pause and resume, and the report at process exit.
#include "ctestenvironment.h"
#include "cautoblocker.h"
#include "ccoreblocker.h"
#include "logcapture.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Notes the type of each event that gets as far as event() and handles it there, so no default
// widget handling runs. The blocker's filter sits on the application and acts earlier, so a
// swallowed event leaves no entry.
class CEventRecorder : public QWidget
{
    Q_OBJECT
public:
    QList<QEvent::Type> received;
    CEventRecorder() { setAcceptDrops(true); }

protected:
    bool event(QEvent* e) override
    {
        received.append(e->type());
        // Accepting the drag entry makes this widget the one that later moves, leaves and drops
        // are delivered to.
        e->accept();
        return true;
    }
};

// Builds the concrete class for each type, because Qt casts an event by its type while delivering
// it. The drag events only point to `mime`, so it must outlive them.
std::unique_ptr<QEvent> makeEvent(QEvent::Type type, QMimeData* mime)
{
    const QPointF at(5, 5);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return std::make_unique<QMouseEvent>(type, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return std::make_unique<QKeyEvent>(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    case QEvent::Wheel:
        return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                             Qt::NoScrollPhase, false);
    case QEvent::DragEnter:
        return std::make_unique<QDragEnterEvent>(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    case QEvent::DragMove:
        return std::make_unique<QDragMoveEvent>(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    case QEvent::DragLeave:
        return std::make_unique<QDragLeaveEvent>();
    case QEvent::Drop:
        return std::make_unique<QDropEvent>(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        return std::make_unique<QHoverEvent>(type, at, at);
    case QEvent::Paint:
        return std::make_unique<QPaintEvent>(QRect(0, 0, 10, 10));
    case QEvent::Timer:
        return std::make_unique<QTimerEvent>(12345);
    case QEvent::Resize:
        return std::make_unique<QResizeEvent>(QSize(20, 20), QSize(10, 10));
    case QEvent::Close:
        return std::make_unique<QCloseEvent>();
    case QEvent::FocusIn:
        return std::make_unique<QFocusEvent>(QEvent::FocusIn);
    default:
        return std::make_unique<QEvent>(type);
    }
}

// Sends one event synchronously and tells whether it got through. The target must be a
// CEventRecorder, as the cast is unchecked.
bool arrives(QWidget* target, QEvent::Type type)
{
    auto* recorder = static_cast<CEventRecorder*>(target);
    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    if (type == QEvent::DragMove || type == QEvent::Drop || type == QEvent::DragLeave) {
        // Qt delivers these only to the widget that accepted the drag's entry.
        auto& blocker = Inputguard::CCoreBlocker::instance();
        // DragEnter is itself swallowed while blocking, so it is sent during a pause. The open
        // requests stay, and resume blocks again only if there are some, which lets the same path
        // serve the unblocked checks.
        blocker.pause();
        auto enter = makeEvent(QEvent::DragEnter, &mime);
        QApplication::sendEvent(target, enter.get());
        blocker.resume();
    }
    // Drops the drag entry above and anything recorded earlier, such as show events, so that only
    // the event under test counts.
    recorder->received.clear();
    auto event = makeEvent(type, &mime);
    QApplication::sendEvent(target, event.get());
    return recorder->received.contains(type);
}

// Depth of the override cursor stack, restored afterwards.
int cursorDepth()
{
    QList<Qt::CursorShape> shapes;
    // The stack is popped from the top and each shape prepended, so the list runs from bottom to
    // top and pushing it in order rebuilds the stack. With an arrow over a wait cursor, the arrow
    // is popped first and the list ends as wait, arrow.
    while (QGuiApplication::overrideCursor()) {
        shapes.prepend(QGuiApplication::overrideCursor()->shape());
        QGuiApplication::restoreOverrideCursor();
    }
    for (Qt::CursorShape shape : shapes)
        QGuiApplication::setOverrideCursor(QCursor(shape));
    return shapes.size();
}

// Runs the probe as a separate process, since the usage report is written only when the static
// blocker is destroyed at exit, and one mode needs a process without an application. Returns the
// log text; on failure the returned message or empty string makes the caller's checks fail.
QString probeLog(const QString& mode, QString* output)
{
    QTemporaryDir dir;
    // Process id and mode keep the logs of parallel test runs and of the two modes apart.
    const QString name = QStringLiteral("inputguardprobe-%1-%2.log").arg(QCoreApplication::applicationPid()).arg(mode);
    const QString ini = dir.filePath(QStringLiteral("Logsink.ini"));
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("[Logsink]\ntarget=file\nlevel=trace\ncomponent=Inputguard\nfile=" + name.toUtf8() + "\n");
    file.close();
    // Its log file lies beside the program: a copy in the test's own program folder.
    const QString probe = ktest::environment().installFile(qEnvironmentVariable("INPUTGUARD_PROBE"));
    if (probe.isEmpty())
        return QStringLiteral("probe not installed");
    QProcess process;
    process.start(probe, {ini, mode});
    // A hang, a crash and a non-zero exit code all count as failure; the probe returns 2 when
    // arguments are missing.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("probe failed: ") + QString::number(process.exitCode());
    *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    QFile log(QFileInfo(probe).absolutePath() + QLatin1Char('/') + name);
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(log.readAll());
    // The log lies outside the temporary directory, so it is not deleted along with it.
    log.remove();
    return text;
}

} // namespace

// All tests share the one process-wide blocker, so each must close its requests or let them time
// out; otherwise the next test starts with input held.
class TestInputguard : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and data row. A request left open by the one before has its
    // cursor still pushed and is caught here as depth 1.
    void init() { QCOMPARE(cursorDepth(), 0); }

    void events_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("swallowed");
        // The rows marked true match the types listed in CUserEventEater::eventFilter, so a type
        // added there needs a row here. MouseButtonRelease passes, unlike KeyRelease, so that a
        // button pressed before the wait can be let go.
        const QList<QPair<QEvent::Type, bool>> rows = {
            {QEvent::MouseButtonPress, true}, {QEvent::MouseButtonDblClick, true},
            {QEvent::MouseMove, true},        {QEvent::KeyPress, true},
            {QEvent::KeyRelease, true},       {QEvent::Wheel, true},
            {QEvent::DragEnter, true},        {QEvent::DragMove, true},
            {QEvent::DragLeave, true},        {QEvent::Drop, true},
            {QEvent::HoverEnter, true},       {QEvent::HoverLeave, true},
            {QEvent::HoverMove, true},        {QEvent::MouseButtonRelease, false},
            {QEvent::Paint, false},           {QEvent::Timer, false},
            {QEvent::Resize, false},          {QEvent::Close, false},
            {QEvent::FocusIn, false},
        };
        for (const auto& [type, swallowed] : rows)
            QTest::addRow("%d", int(type)) << int(type) << swallowed;
    }
    void events()
    {
        QFETCH(int, type);
        QFETCH(bool, swallowed);
        CEventRecorder widget;
        const auto t = static_cast<QEvent::Type>(type);
        // Shows that the event can arrive at all; without this, its absence during the wait would
        // prove nothing.
        QVERIFY(arrives(&widget, t));
        {
            Inputguard::CAutoBlocker blocker(30000, QString());
            QVERIFY(blocker.blockNumber() > 0);
            // The widget is not modal, so takesInput refuses it and only the event's type decides.
            QCOMPARE(arrives(&widget, t), !swallowed);
        }
        QVERIFY(arrives(&widget, t));
    }

    // Two open requests share one installed filter and one pushed cursor, because disableUserEvent
    // returns early when input is already held. Only the end of the last request lifts the block.
    void nestedRequests()
    {
        CLogCapture log({QStringLiteral("Inputguard")});
        auto& blocker = Inputguard::CCoreBlocker::instance();
        CEventRecorder widget;
        const int a = blocker.begin(30000, QStringLiteral("A"));
        const int b = blocker.begin(30000, QStringLiteral("B"));
        // The numbers are the ids of two timers running at the same time, so they must differ.
        QVERIFY(a > 0 && b > 0 && a != b);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(cursorDepth(), 1);
        QCOMPARE(log.lines().filter(QStringLiteral("user event disabled")).size(), 1);

        log.clear();
        blocker.end(a);
        // Ending the first request still goes through resume, which finds the second one open and
        // leaves the filter and cursor as they are.
        QVERIFY(log.contains(QStringLiteral("Event Blocker Resume - disabled")));
        QVERIFY(!arrives(&widget, QEvent::KeyPress));
        QCOMPARE(cursorDepth(), 1);

        log.clear();
        blocker.end(b);
        // The full sequence in order: end, endBlock, resume and enableUserEvent log one line each.
        // Rewording or reordering those messages breaks this check.
        QCOMPARE(log.lines(), QStringList({QStringLiteral("[I][Inputguard] end(#%1)").arg(b),
                                           QStringLiteral("[I][Inputguard] end block user events #%1 .").arg(b),
                                           QStringLiteral("[I][Inputguard] Event Blocker Resume - enabled"),
                                           QStringLiteral("[I][Inputguard] user event enabled")}));
        QCOMPARE(cursorDepth(), 0);
        QVERIFY(arrives(&widget, QEvent::KeyPress));
    }

    // A modal box shown during a wait (a question raised inside it) takes
    // input, with its pop-ups and the arrow cursor; the windows behind it, a
    // box shown before the wait, a plain window and a box that a later wait
    // holds again take none.
    void boxShownDuringWait_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<bool>("heldAgain");
        QTest::addColumn<bool>("takesInput");
        QTest::newRow("box shown during the wait") << false << true << false << false << true;
        QTest::newRow("its pop-up") << false << true << true << false << true;
        QTest::newRow("box shown before the wait") << true << true << false << false << false;
        QTest::newRow("plain window shown during the wait") << false << false << false << false << false;
        // The box is already on screen when the second request begins, so it is in that request's
        // list of shown windows and is held, although the first request would let it through.
        QTest::newRow("box held by a later wait") << false << true << false << true << false;
    }
    void boxShownDuringWait()
    {
        QFETCH(bool, shownBefore);
        QFETCH(bool, modal);
        QFETCH(bool, popup);
        QFETCH(bool, heldAgain);
        QFETCH(bool, takesInput);
        CEventRecorder main;
        main.show();
        CEventRecorder box;
        // Modality has to be set before the window is shown; Qt does not apply it to a window that
        // is already visible.
        if (modal)
            box.setWindowModality(Qt::ApplicationModal);
        // Showing the box first puts it in the list the request takes at its start; the later
        // show() then changes nothing.
        if (shownBefore)
            box.show();
        // Ended when the row ends, also by a failure.
        Inputguard::CAutoBlocker wait(30000, QStringLiteral("wait"));
        box.show();
        QWidget* target = &box;
        if (popup) {
            auto* list = new CEventRecorder; // the box owns it
            // The pop-up is given no modality of its own. takesInput climbs from it to its parent
            // window, finds the modal box and decides by that.
            list->setParent(&box, Qt::Popup);
            list->show();
            target = list;
        }
        // Holds number 0 until begin is called, so in rows without a second wait the end() below
        // does nothing.
        Inputguard::CAutoBlocker again;
        if (heldAgain)
            again.begin(30000, QStringLiteral("again"));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::KeyPress, QEvent::Wheel, QEvent::HoverMove})
            QCOMPARE(arrives(target, type), takesInput);
        QVERIFY(!arrives(&main, QEvent::MouseButtonPress));
        QVERIFY(!arrives(&main, QEvent::KeyPress));
        // Polled, because the filter queues the cursor update and it runs only once the event loop
        // does. The depth stays 1 since the shape is changed in place and no second cursor is
        // pushed.
        QTRY_COMPARE(QGuiApplication::overrideCursor()->shape(), takesInput ? Qt::ArrowCursor : Qt::WaitCursor);
        QCOMPARE(cursorDepth(), 1);
        again.end();
        wait.end();
        QCOMPARE(cursorDepth(), 0);
        // The box is still open here, yet the window behind it gets the press: sendEvent hands it
        // over directly, so these checks see the blocker's filter and not Qt's own modal blocking.
        QVERIFY(arrives(&main, QEvent::MouseButtonPress));
        QVERIFY(arrives(target, QEvent::KeyPress));
    }

    // A time-out closes the request inside CCoreBlocker without telling the CAutoBlocker, which
    // keeps the old number. Its later end() passes a number that is no longer open, and this must
    // change nothing.
    void timeoutThenEnd()
    {
        CLogCapture log({QStringLiteral("Inputguard")});
        CEventRecorder widget;
        Inputguard::CAutoBlocker blocker(150, QString());
        const int n = blocker.blockNumber();
        QVERIFY(n > 0);
        QVERIFY(!arrives(&widget, QEvent::KeyPress));
        // Waiting here runs the event loop, which the 150 ms timer needs in order to fire.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("end block user events #%1 (by Timer)").arg(n)), 5000);
        QVERIFY(arrives(&widget, QEvent::KeyPress));
        QCOMPARE(cursorDepth(), 0);

        log.clear();
        blocker.end();
        QCOMPARE(blocker.blockNumber(), 0);
        // The line "user event enabled" is absent: the number is not found, resume sees no
        // requests, and enableUserEvent returns early because input is already let through. The
        // cursor is therefore not popped a second time.
        QCOMPARE(log.lines(), QStringList({QStringLiteral("[I][Inputguard] end(#%1)").arg(n),
                                           QStringLiteral("[I][Inputguard] end block user events #%1 .").arg(n),
                                           QStringLiteral("[I][Inputguard] Event Blocker Resume - enabled")}));
        QCOMPARE(cursorDepth(), 0);
    }

    // A time below 100 ms is only warned about; the request is opened with the 50 ms as given.
    void tooSmallStillBlocks()
    {
        CLogCapture log({QStringLiteral("Inputguard")});
        CEventRecorder widget;
        const int n = Inputguard::CCoreBlocker::instance().begin(50, QString());
        QVERIFY(n > 0);
        QVERIFY(log.contains(QStringLiteral("[W][Inputguard]   - Given msec is too small.")));
        // Timers fire only from the event loop, which has not run since begin, so this holds even
        // on a slow machine.
        QVERIFY(!arrives(&widget, QEvent::Wheel));
        // Sends a fresh wheel event on each poll until the timer has ended the request.
        QTRY_VERIFY_WITH_TIMEOUT(arrives(&widget, QEvent::Wheel), 5000);
        QVERIFY(log.contains(QStringLiteral("(by Timer)")));
    }

    // A pause removes the filter and the cursor but keeps the request, so resume can block again
    // without a new begin.
    void pauseAndResume()
    {
        CEventRecorder widget;
        auto& blocker = Inputguard::CCoreBlocker::instance();
        const int n = blocker.begin(30000, QString());
        blocker.pause();
        QVERIFY(arrives(&widget, QEvent::KeyPress));
        QCOMPARE(cursorDepth(), 0);
        blocker.resume();
        QVERIFY(!arrives(&widget, QEvent::KeyPress));
        QCOMPARE(cursorDepth(), 1);
        blocker.pause();
        // Ending the last request while paused reaches enableUserEvent with input already enabled.
        // Its early return prevents a second restore of the cursor, which could pop one that
        // belongs to someone else.
        blocker.end(n);
        QVERIFY(arrives(&widget, QEvent::KeyPress));
        QCOMPARE(cursorDepth(), 0);
    }

    // The second begin overwrites the stored number without ending the first request, so both are
    // open until the first one's 150 ms run out.
    void autoBlockerKeepsSecondNumber()
    {
        CLogCapture log({QStringLiteral("Inputguard")});
        CEventRecorder widget;
        Inputguard::CAutoBlocker blocker;
        blocker.begin(150);
        const int first = blocker.blockNumber();
        blocker.begin(30000);
        const int second = blocker.blockNumber();
        QVERIFY(first > 0 && second > 0 && first != second);
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("end block user events #%1 (by Timer)").arg(first)), 5000);
        // The first time-out finds the second request still open, so input stays held.
        QVERIFY(log.contains(QStringLiteral("Event Blocker Resume - disabled")));
        QVERIFY(!arrives(&widget, QEvent::KeyPress));
        // Ends the second request, the only one left, so input returns at once and not after 30
        // seconds.
        blocker.end();
        QVERIFY(arrives(&widget, QEvent::KeyPress));
    }

    void noApplication()
    {
        QString output;
        const QString log = probeLog(QStringLiteral("noapp"), &output);
        QCOMPARE(output, QStringLiteral("auto=0\nbegin=0\n"));
        // One refusal for the direct begin and one for the scoped one.
        QCOMPARE(log.count(QStringLiteral("[C][Inputguard]   - No application instance found. ignored")), 2);
        // A refused begin returns 0, so the scoped blocker's destructor has nothing to end and
        // never calls CCoreBlocker::end.
        QVERIFY(!log.contains(QStringLiteral("end(")));
        QVERIFY(log.contains(QStringLiteral("Inputguard usage report : all block requests are closed")));
    }

    // The probe leaves two requests open, and the report must list both after the warning. It
    // walks a std::map, so the order is by number and not by time of opening.
    void reportAtExit()
    {
        QString output;
        const QString log = probeLog(QStringLiteral("exit"), &output);
        const QStringList numbers = output.trimmed().split(QLatin1Char(' '));
        QCOMPARE(numbers.size(), 2);
        const int first = numbers.at(0).toInt();
        const int second = numbers.at(1).toInt();
        QVERIFY(first > 0 && second > 0);
        const int warning = log.indexOf(QStringLiteral("[W][Inputguard] Inputguard usage report : unclosed block requests = 2"));
        QVERIFY2(warning >= 0, qPrintable(log));
        // `a` is the line of the lower number and `b` that of the higher. If first were 2 and
        // second 1, `a` would be "#1 : 60000 : " and `b` "#2 : 90000 : saving import".
        const QString a = QStringLiteral("[I][Inputguard]   - #%1 : %2 : %3").arg(qMin(first, second));
        const QString b = QStringLiteral("[I][Inputguard]   - #%1 : %2 : %3").arg(qMax(first, second));
        const int at = log.indexOf(first < second ? a.arg(90000).arg(QStringLiteral("saving import")) : a.arg(60000).arg(QString()));
        const int bt = log.indexOf(first < second ? b.arg(60000).arg(QString()) : b.arg(90000).arg(QStringLiteral("saving import")));
        QVERIFY2(at > warning && bt > at, qPrintable(log));
    }
};

// Both Q_OBJECT classes are defined in this source file, so their generated moc code is included
// here, after the definitions it needs.
KALVORA_TEST_MAIN(TestInputguard)
#include "test_inputguard.moc"
