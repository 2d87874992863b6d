// Scenario: what lies on top. The driver runs under a virtual X screen
// without a window manager, so the stacking order is the X server's own: each
// check asks the X server (through xdotool, which moves the pointer there
// with XTest) which top-level window lies at a screen point, and clicks there
// as a user does. The busy animation of a slow patient switch lies above its
// grey cover; a message box open when the server notice comes lies above the
// notice and takes the click on its OK; the log-in screen after a log-out
// from the main menu lies above the main window and takes the click on Login;
// the notice of a slow server lies above the grey cover while the user waits.

#include "clinicday.h"
#include "cuifxmessagedialog.h"
#include "runtool.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

using namespace clinicday;

namespace {

// The top-level window the X server has at a screen point: its id as
// xdotool prints it, empty when it cannot tell.
QString windowAt(const QPoint& global)
{
    bool ok = false;
    ktest::runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())}, &ok, 10000);
    if (!ok)
        return QString();
    const QStringList lines =
        ktest::runTool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &ok, 10000)
            .split(QLatin1Char('\n'));
    QMap<QString, QString> values;
    for (const QString& line : lines)
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    if (!ok || values.value(QStringLiteral("X")) != QString::number(global.x())
        || values.value(QStringLiteral("Y")) != QString::number(global.y()))
        return QString();
    return values.value(QStringLiteral("WINDOW"));
}

// A left click at a screen point, sent through the X server.
bool clickAt(const QPoint& global)
{
    bool ok = false;
    ktest::runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QStringLiteral("1")},
                   &ok, 10000);
    return ok;
}

QString windowId(QWidget* window)
{
    return QString::number(window->winId());
}

// What a window id of ours is, for the failure messages.
QString windowName(const QString& id)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->testAttribute(Qt::WA_WState_Created) && windowId(window) == id)
            return QStringLiteral("%1 (%2)").arg(window->objectName(), QString::fromLatin1(window->metaObject()->className()));
    return id.isEmpty() ? QStringLiteral("nothing") : QStringLiteral("window %1").arg(id);
}

QPoint centreOf(QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The plug-ins build the busy animation in: known by class name.
QWidget* shownWindowOf(const char* className)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits(className) && window->isVisible())
            return window;
    return nullptr;
}

QWidget* shownBusyAnimation()
{
    return shownWindowOf("CAnimationProgress");
}

class TestOnTop : public CClinicDay
{
    Q_OBJECT

    QTableWidget* patientList() const
    {
        return m_tabs->page(QStringLiteral("Patient"))->findChild<QTableWidget*>(QStringLiteral("tbvControlPatientList"));
    }
    bool clickRow(const QString& chartNo)
    {
        QTableWidget* list = patientList();
        const QList<QTableWidgetItem*> found = list ? list->findItems(chartNo, Qt::MatchExactly) : QList<QTableWidgetItem*>();
        if (found.isEmpty())
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
        return true;
    }
    QWidget* serverNotice() const
    {
        for (QWidget* notice : m_window->findChildren<QWidget*>(QStringLiteral("CKalvoraServerCheckDlg")))
            if (notice->isVisible())
                return notice;
        return nullptr;
    }
    QString serverNoticeText() const
    {
        QWidget* notice = serverNotice();
        QLabel* text = notice ? notice->findChild<QLabel*>(QStringLiteral("lblMsg")) : nullptr;
        return text ? text->text() : QString();
    }

private slots:
    // A patient switch on a server that answers late: where the animation
    // plays, the screen shows it, not the grey of its cover.
    void busyAnimationAboveItsCover()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(stopServer());
        QVERIFY(startServer({QStringLiteral("--reply-delay"), QStringLiteral("1.5")}));

        bool shown = false;
        bool onTop = false;
        bool painted = false;
        QString seen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget* animation = shownBusyAnimation();
            if (!animation || (onTop && painted))
                return;
            shown = true;
            const QString at = windowAt(centreOf(animation));
            seen = windowName(at);
            onTop = onTop || at == windowId(animation);
            // The screen's own pixels where the animation plays: the cover is one grey.
            QWidget* dim = shownWindowOf("CDimWidget");
            const QColor cover = dim ? dim->palette().color(QPalette::Window) : QColor(Qt::darkGray);
            const QRect area(animation->mapToGlobal(QPoint(0, 0)), animation->size());
            const QImage screen = QGuiApplication::primaryScreen()
                                      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                      .toImage();
            for (int y = 0; y < screen.height() && !painted; ++y)
                for (int x = 0; x < screen.width() && !painted; ++x)
                    painted = screen.pixelColor(x, y).rgb() != cover.rgb();
        });
        watch.start(200);
        QVERIFY(clickRow(QStringLiteral("K0002")));
        QVERIFY(apptest::CTabDriver::patientLoaded(QStringLiteral("K0002"), 300000));
        QTRY_VERIFY_WITH_TIMEOUT(!shownBusyAnimation(), 60000);
        watch.stop();
        QVERIFY(shown);
        QVERIFY2(onTop, qPrintable(QStringLiteral("at the animation's centre: %1").arg(seen)));
        QVERIFY2(painted, "the screen shows only the cover's grey where the animation plays");
    }

    // A patient switch on a server that answers 5 s late: while input is
    // blocked behind the grey cover, the notice that the server responds
    // slowly shows, and the screen shows it, not the cover's grey.
    void slowNoticeAboveTheCover()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(stopServer());
        QVERIFY(startServer({QStringLiteral("--reply-delay"), QStringLiteral("5")}));

        bool waitedWithNotice = false;
        bool onTop = false;
        bool shownOnScreen = false;
        QString seen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget* notice = serverNotice();
            QLabel* text = notice ? notice->findChild<QLabel*>(QStringLiteral("lblMsg")) : nullptr;
            // The user waits: the cover shows and input is blocked.
            if (!text || !shownWindowOf("CDimWidget") || !QGuiApplication::overrideCursor()
                || (onTop && shownOnScreen))
                return;
            waitedWithNotice = true;
            const QString at = windowAt(text->mapToGlobal(QPoint(4, text->height() / 2)));
            seen = windowName(at);
            onTop = onTop || at == windowId(notice);
            // What the screen shows where the notice's text is, against the notice's own picture of it.
            const QRect area(text->mapToGlobal(QPoint(0, 0)), text->size());
            const QImage screen = QGuiApplication::primaryScreen()
                                      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                      .toImage()
                                      .convertToFormat(QImage::Format_RGB32);
            const QImage own = notice->grab()
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32)
                                   .copy(QRect(text->mapTo(notice, QPoint(0, 0)), text->size()));
            if (screen.size() != own.size())
                return;
            int differing = 0;
            for (int y = 0; y < own.height(); ++y)
                for (int x = 0; x < own.width(); ++x) {
                    const QColor a = screen.pixelColor(x, y);
                    const QColor b = own.pixelColor(x, y);
                    differing += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 60;
                }
            shownOnScreen = shownOnScreen || differing * 50 < own.width() * own.height();
        });
        watch.start(200);
        QVERIFY(clickRow(QStringLiteral("K0002")));
        QVERIFY(apptest::CTabDriver::patientLoaded(QStringLiteral("K0002"), 300000));
        QTRY_VERIFY_WITH_TIMEOUT(!shownBusyAnimation(), 60000);
        watch.stop();
        QVERIFY(stopServer());
        QVERIFY(startServer());
        QVERIFY2(waitedWithNotice, "no notice of the slow server while the user waited");
        QVERIFY2(onTop, qPrintable(QStringLiteral("at the notice's text: %1").arg(seen)));
        QVERIFY2(shownOnScreen, "the screen does not show the notice's text where it lies");
    }

    // A patient that cannot be loaded because the server has stopped: the
    // message box is open when the server notice comes. The box stays above
    // the notice, and the click on its OK closes it.
    void messageBoxAboveTheServerNotice()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(!serverNotice());
        // Just after a ping: the next comes in 10 s, after the box.
        const int from = requestCount();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QJsonObject& request : requestsSince(from))
                    if (request.value(QStringLiteral("path")).toString() == QLatin1String("/api/v1/auth/ping"))
                        return true;
                return false;
            }(),
            30000);
        QVERIFY(stopServer());

        QPointer<CUIFXMessageDialog> box;
        QString boxId;
        QString boxText;
        bool noticeFirst = false;
        QPoint ok;
        QString seen;
        CSteps steps;
        steps.then(QStringLiteral("the message box"), [&] {
                 box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget());
                 if (!box || !box->isVisible())
                     return false;
                 noticeFirst = serverNotice() != nullptr;
                 boxId = windowId(box);
                 boxText = box->textLabel()->text();
                 return true;
             })
            .then(QStringLiteral("the server notice"), [&] {
                return serverNoticeText().contains(QLatin1String("does not work"));
            })
            .then(QStringLiteral("the message box at its OK button"), [&] {
                QAbstractButton* button = box ? box->buttonBox()->button(QDialogButtonBox::Ok) : nullptr;
                if (!button)
                    return false;
                ok = centreOf(button);
                const QString at = windowAt(ok);
                seen = windowName(at);
                return at == boxId;
            })
            .then(QStringLiteral("OK clicked"), [&] { return clickAt(ok); })
            .then(QStringLiteral("the message box closed"), [&] { return !box || !box->isVisible(); });
        QVERIFY(clickRow(QStringLiteral("K0002")));
        QTRY_VERIFY_WITH_TIMEOUT(steps.ended(), 120000);
        QVERIFY2(!noticeFirst, "the server notice came before the message box");
        QCOMPARE(boxText, QStringLiteral("Failed to load the patient K0002.\nThe server could not be reached."));
        QVERIFY2(steps.done(), qPrintable(QStringLiteral("waiting for %1; at the OK button: %2")
                                               .arg(steps.waitingFor(), seen)));
        QVERIFY(startServer());
    }

    // Main menu, Logout: the log-in screen lies above the main window, and
    // the click on its Login button logs in again.
    void loginScreenAboveTheWindow()
    {
        auto* menuButton = m_window->findChild<QAbstractButton*>(QStringLiteral("btnMainMenu"));
        QVERIFY(menuButton);
        CMenuChooser logout(QStringLiteral("Logout"));
        QTest::mouseClick(menuButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(logout.chosen(), 10000);
        QDialog* screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = m_window->findChild<QDialog*>(QStringLiteral("clogoutdimwidget")))
                                     && screen->isVisible(),
                                 60000);
        auto* login = screen->findChild<QAbstractButton*>(QStringLiteral("btnLogin"));
        QVERIFY(login);
        QTRY_VERIFY(login->isVisible());
        const QPoint at = centreOf(login);
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT((seen = windowAt(at)) == windowId(screen),
                                  qPrintable(QStringLiteral("at the Login button: %1").arg(windowName(seen))), 5000);
        QVERIFY(clickAt(at));
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isVisible(), 60000);
        // The session is back: a patient loads.
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002"), QStringLiteral("K000")));
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestOnTop)
#include "day_on_top.moc"
