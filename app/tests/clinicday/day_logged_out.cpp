// Scenario: what the screen shows while nobody is logged in. After a log-out
// from the main menu, at two sizes and places of the main window, and when the
// session ends while the chart window is open beside the main window, the
// screen's own pixels show nothing of the program's windows: only the
// logged-out screen's colour, its product name, its text and its button.

#include "clinicday.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QtTest>

using namespace clinicday;

namespace {

QWidget* loggedOutScreen()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QLatin1String("clogoutdimwidget"))
            return window;
    return nullptr;
}


// What the screen shows over `area` (global) that is not the logged-out
// screen: pixels of another colour than its own outside its labels and its
// button. Empty when there are none.
QString notCovered(const QRect& wanted, QWidget* screenWidget)
{
    const QRect area = wanted & QGuiApplication::primaryScreen()->geometry();
    if (area.isEmpty())
        return QStringLiteral("nothing of %1,%2 %3x%4 lies on the screen")
            .arg(wanted.x()).arg(wanted.y()).arg(wanted.width()).arg(wanted.height());
    QList<QRect> own;
    for (const char* name : {"lblProductName", "lblContent", "btnLogin"})
        if (auto* child = screenWidget->findChild<QWidget*>(QLatin1String(name)))
            own << QRect(child->mapToGlobal(QPoint(0, 0)), child->size()).adjusted(-2, -2, 2, 2);
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    // Its colour where it has nothing of its own: just inside its top left corner.
    const QPoint corner = screenWidget->mapToGlobal(QPoint(3, 3));
    const QImage cornerShot = QGuiApplication::primaryScreen()->grabWindow(0, corner.x(), corner.y(), 1, 1).toImage();
    const QRgb cover = cornerShot.pixel(0, 0);
    int count = 0;
    QPoint first;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if ((shot.pixel(x, y) & 0xffffff) == (cover & 0xffffff))
                continue;
            const QPoint global = area.topLeft() + QPoint(x, y);
            bool inside = false;
            for (const QRect& rect : qAsConst(own))
                inside = inside || rect.contains(global);
            if (inside)
                continue;
            if (count++ == 0)
                first = global;
        }
    if (count == 0)
        return QString();
    return QStringLiteral("%1 pixels of %2,%3 %4x%5 are not the logged-out screen, the first at %6,%7")
        .arg(count).arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).arg(first.x()).arg(first.y());
}

class TestDayLoggedOut : public CClinicDay
{
    Q_OBJECT

    // Main menu, Logout; the logged-out screen once it shows.
    QWidget* logOut()
    {
        auto* menuButton = m_window->findChild<QAbstractButton*>(QStringLiteral("btnMainMenu"));
        if (!menuButton)
            return nullptr;
        CMenuChooser logout(QStringLiteral("Logout"));
        QTest::mouseClick(menuButton, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return logout.chosen(); }, 10000))
            return nullptr;
        if (!QTest::qWaitFor([] { return loggedOutScreen() != nullptr; }, 60000))
            return nullptr;
        // Painted.
        QTest::qWait(500);
        return loggedOutScreen();
    }
    // Login on the logged-out screen; true once it has gone.
    static bool logIn(QWidget* screen)
    {
        auto* login = screen ? screen->findChild<QAbstractButton*>(QStringLiteral("btnLogin")) : nullptr;
        if (!login)
            return false;
        QTest::mouseClick(login, Qt::LeftButton);
        return QTest::qWaitFor([screen] { return !screen->isVisible(); }, 60000);
    }

private slots:
    // Logout at two sizes and places of the main window: the screen shows
    // nothing of it around the logged-out screen, and a log-in brings it back.
    void loggedOutScreenCoversTheWindow()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        for (const QRect& place : {QRect(0, 0, 1200, 760), QRect(150, 90, 1400, 1000)}) {
            m_window->setGeometry(place);
            QTRY_COMPARE(m_window->frameGeometry().size(), place.size());
            QTest::qWait(300);
            QWidget* screen = logOut();
            QVERIFY2(screen, "no logged-out screen after Logout");
            QString found;
            QTRY_VERIFY2_WITH_TIMEOUT((found = notCovered(m_window->frameGeometry(), screen)).isEmpty(), qPrintable(found),
                                      10000);
            QVERIFY(logIn(screen));
            QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002"), QStringLiteral("K000")));
            m_tabs->settled(QStringLiteral("Patient"));
        }
    }

    // The session ends at the server while the chart window is open beside
    // the main window: neither shows anything until the next log-in.
    void loggedOutScreenCoversTheChartWindow()
    {
        // Tokens of 40 s from here: the next one is refreshed 20 s after it came.
        QVERIFY(stopServer());
        QVERIFY(startServer({QStringLiteral("--token-lifetime"), QStringLiteral("40")}));
        QVERIFY(changeServerStore(QStringLiteral("UPDATE tokens SET revoked=1 WHERE kind='access'")));
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        m_window->setGeometry(QRect(0, 0, 1200, 760));
        QTest::qWait(300);

        m_modals->expectMessage();
        const QString failed = inChartWindowOf(m_tabs->page(QStringLiteral("Patient")), [&](QDialog* window) -> QString {
            // Half of it beside the main window.
            window->move(m_window->frameGeometry().right() - window->frameGeometry().width() / 2, 120);
            QTest::qWait(300);
            // The clinic ends the session: the scheduled refresh is refused.
            if (!changeServerStore(QStringLiteral("UPDATE tokens SET revoked=1 WHERE kind='refresh'"))
                || !changeServerStore(QStringLiteral("UPDATE sessions SET revoked=1")))
                return QStringLiteral("the server's store did not change");
            if (!QTest::qWaitFor([&] { return loggedOutScreen() && !m_modals->pending(); }, 90000))
                return QStringLiteral("no logged-out screen and message after the session ended");
            QWidget* screen = loggedOutScreen();
            QTest::qWait(500);
            QString found;
            // Whether it came in time, `found` says.
            (void)QTest::qWaitFor([&] {
                found = notCovered(m_window->frameGeometry(), screen);
                if (found.isEmpty())
                    found = notCovered(window->frameGeometry(), screen);
                return found.isEmpty();
            }, 10000);
            if (!found.isEmpty())
                return found;
            return logIn(screen) ? QString() : QStringLiteral("the log-in did not take the logged-out screen away");
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(m_modals->messageTexts(),
                 QStringList {QStringLiteral("The session with the server has ended. Please log in again.")});
        QVERIFY(!loggedOutScreen());
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayLoggedOut)

#include "day_logged_out.moc"
