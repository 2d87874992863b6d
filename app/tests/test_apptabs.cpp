// The main window with every built plug-in, loaded from the program's own
// plug-in folder by the host, on the imaging server stand-in's demo clinic:
// patients chosen on the patient tab by search and click, the other tabs
// opened by their buttons. A patient switch leaves nothing of the previous
// patient on any tab; the treatment simulation's tracing retry opens the
// cephalogram in the analysis tab.

#include "appfolders.h"
#include "programfolders.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "logcapture.h"
#include "login/authclientconfig.h"
#include "mainwindow/ckalvoramainwindow.h"
#include "modaldriver.h"
#include "patient/cpatientdata.h"
#include "ctestenvironment.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "standins.h"
#include "tabdriver.h"
#include "testinstallation.h"
#include "tabbar/ctabbarbutton.h"
#include "transfer/cblockingcall.h"
#include "x9ds/cgetdoctors.h"
#include "chttpclient.h"
#include "aplugin.h"
#include "controller/cviewtitle.h"
#include "layout/clayout.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// K0002's data set with the upper incisor moved 6 mm forward, and the box that chooses it.
const QString kPlanA = QStringLiteral("Plan A (2024-09-10)");
const QString kDataSetBox = QStringLiteral("cmbControlRecordset");

} // namespace

class TestAppTabs : public QObject
{
    Q_OBJECT
    apptest::CImagingServer m_server;
    std::unique_ptr<CMessageBoxWatcher> m_boxes;
    std::unique_ptr<CKalvoraMainWindow> m_window;
    std::unique_ptr<apptest::CTabDriver> m_tabs;
    int m_pagesAtStart = 0;
    QStringList m_buttonsAtStart;
    QStringList m_builtAtStart;

private slots:
    void initTestCase()
    {
        const QString installed = apptest::installNewInstallation(QStringLiteral(KALVORA_PLUGIN_DIR));
        QVERIFY2(installed.isEmpty(), qPrintable(installed));

        QVERIFY(m_server.start(QStringLiteral("tabs"), {QStringLiteral("--no-login")}));
        QVERIFY(m_server.configure());
        CLogCapture log({QStringLiteral("Main")});
        m_boxes = std::make_unique<CMessageBoxWatcher>();
        m_window = std::make_unique<CKalvoraMainWindow>();
        QCOMPARE(m_window->startup(), 0);
        // What the start-up built before the patient list came.
        auto* stack = m_window->findChild<QStackedWidget*>();
        QVERIFY(stack);
        m_pagesAtStart = stack->count();
        for (CTabBarButton* button : m_window->findChildren<CTabBarButton*>())
            if (!button->tabName().isEmpty())
                m_buttonsAtStart << button->tabName();
        for (const char* tab : {"Patient", "Viewer", "Analysis", "VTOSTO", "Superimposition", "Profilogram", "Consult",
                                "Practice"}) {
            auto* plugin = dynamic_cast<kalvora::APlugin*>(m_window->findPlugin(QString::fromLatin1(tab)));
            QVERIFY2(plugin, tab);
            if (plugin->builtTabPage())
                m_builtAtStart << QString::fromLatin1(tab);
        }
        // The others are built when the program is idle after the list.
        QTRY_COMPARE_WITH_TIMEOUT(stack->count(), 8, 30000);
        m_tabs = std::make_unique<apptest::CTabDriver>(m_window.get(), m_server.requestLogPath());
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("All analysis data have been loaded.")), 30000);
        QVERIFY2(!log.lines().filter(QStringLiteral("Kalvora Start finished")).isEmpty(),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        for (const char* tab : {"Patient", "Viewer", "Analysis", "VTOSTO", "Superimposition", "Profilogram", "Consult"})
            QVERIFY2(m_tabs->page(QString::fromLatin1(tab)), tab);
        m_boxes->texts.clear();
    }
    void cleanupTestCase()
    {
        m_tabs.reset();
        m_window.reset();
        m_boxes.reset();
        m_server.stop();
    }

    // The start-up shows every tab's button but builds only the page it
    // shows; the others follow when the program is idle.
    void startupBuildsOnlyTheShownPage()
    {
        QCOMPARE(m_buttonsAtStart.size(), 8);
        QCOMPARE(m_builtAtStart, QStringList {QStringLiteral("Patient")});
        QCOMPARE(m_pagesAtStart, 1);
    }

    // Up to its first patient the start-up asks once for each list that
    // several tabs show; after it a list goes to the server again.
    void startupAsksEachSharedListOnce()
    {
        QVERIFY(apptest::CTabDriver::patientLoaded(QStringLiteral("K0001")));
        m_tabs->settled(QStringLiteral("Patient"));
        const QString doctors = QStringLiteral("GET /api/v1/x9ds/doctors");
        const QStringList paths = m_server.paths();
        for (const QString& list : {doctors, QStringLiteral("GET /api/v1/zezedor/practices"),
                                    QStringLiteral("GET /api/v1/zezedor/practicehours"),
                                    QStringLiteral("GET /api/v1/zezedor/vtostosettings"),
                                    QStringLiteral("GET /api/v1/zezedor/vtostocontrolpoints"),
                                    QStringLiteral("GET /api/v1/zezedor/schedulesr3/")}) {
            const int asked = paths.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(list)
                                                              + (list.endsWith('/') ? QString() : QStringLiteral("$"))))
                                  .size();
            QVERIFY2(asked == 1, qPrintable(QStringLiteral("%1: %2 times").arg(list).arg(asked)));
        }
        kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
        QCOMPARE(kalvora::CBlockingCall::execute(new kpquellarclient::x9ds::CGetDoctors(client),
                                                 QStringLiteral("CGetDoctors"), 10000, {}),
                 0);
        QCOMPARE(m_server.paths().count(doctors), 2);
    }

    // Each tab shows the second patient exactly as when that patient was
    // opened first: nothing of the patient before stays, and everything of
    // the new patient is reloaded.
    void patientSwitchReloadsTheTab_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("dataSet"); // chosen on K0002's simulation tab
        const QString other = QStringLiteral("K0001");
        QTest::newRow("viewer") << "Viewer" << other << QString();
        QTest::newRow("analysis") << "Analysis" << other << QString();
        // The simulation tabs send the untraced K0001 to the analysis tab;
        // K0003 has no images at all.
        QTest::newRow("treatment simulation") << "VTOSTO" << "K0003" << kPlanA;
        QTest::newRow("superimposition") << "Superimposition" << "K0003" << QString();
        QTest::newRow("profilogram") << "Profilogram" << "K0003" << QString();
        QTest::newRow("consult") << "Consult" << other << QString();
    }
    void patientSwitchReloadsTheTab()
    {
        QFETCH(QString, tab);
        QFETCH(QString, patient);
        QFETCH(QString, dataSet);
        QVERIFY(m_tabs->choosePatient(patient));
        const QStringList first = m_tabs->shownOnTab(tab);
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        QStringList previous = m_tabs->shownOnTab(tab);
        if (!dataSet.isEmpty()) {
            QVERIFY(m_tabs->pick(tab, kDataSetBox, dataSet));
            previous = m_tabs->settled(tab);
        }
        QVERIFY2(previous != first, qPrintable(previous.join(QLatin1Char('\n'))));
        QVERIFY(m_tabs->choosePatient(patient));
        const QStringList again = m_tabs->shownOnTab(tab);
        const QStringList left = apptest::missingFrom(again, first);
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left of K0002:\n") + left.join(QLatin1Char('\n'))));
        const QStringList lost = apptest::missingFrom(first, again);
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("not reloaded:\n") + lost.join(QLatin1Char('\n'))));
    }

    // Main Menu on every tab: each enabled entry does its work there. Export
    // Patient and Import Patient open the patient tab's dialogs, Help says no
    // help document is installed; the image entries are enabled only on the
    // tabs that carry them out.
    void mainMenuWorksOnEveryTab_data()
    {
        QTest::addColumn<QString>("tab");
        for (const char* tab : {"Patient", "Viewer", "Analysis", "VTOSTO", "Superimposition", "Profilogram", "Consult",
                                "Practice"})
            QTest::newRow(tab) << QString::fromLatin1(tab);
    }
    void mainMenuWorksOnEveryTab()
    {
        QFETCH(QString, tab);
        // K0002 is traced: the simulation tab keeps it rather than sending it to tracing.
        if (kalvora::CCommonstore::getInstance().getPatientData()->getPatientInfo().getChartNo()
            != QLatin1String("K0002"))
            QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        QVERIFY(m_tabs->openTab(tab));
        m_tabs->settled(tab);
        auto* menuButton = m_window->findChild<QAbstractButton*>(QStringLiteral("btnMainMenu"));
        QVERIFY(menuButton);
        // Opens the menu and clicks the entry; false when it is not there or disabled.
        const auto choose = [&](const QString& text) {
            QTest::mouseClick(menuButton, Qt::LeftButton);
            QMenu* menu = nullptr;
            if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000))
                return false;
            for (QAction* action : menu->actions()) {
                if (action->text() != text)
                    continue;
                if (!action->isEnabled())
                    break;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                return true;
            }
            menu->hide();
            return false;
        };
        const auto enabled = [&](const QString& text) {
            QTest::mouseClick(menuButton, Qt::LeftButton);
            QMenu* menu = nullptr;
            if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000))
                return false;
            bool on = false;
            for (QAction* action : menu->actions())
                on = on || (action->text() == text && action->isEnabled());
            menu->hide();
            return on;
        };

        CModalDriver driver;
        QString opened;
        driver.expect([&opened](QWidget* widget) {
            if (widget->objectName() != QLatin1String("CPatientExportDialog"))
                return false;
            opened = widget->objectName();
            QMetaObject::invokeMethod(widget, "reject", Qt::QueuedConnection);
            return true;
        });
        QVERIFY2(choose(QStringLiteral("Export Patient")), "Export Patient is not enabled");
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 20000);
        QCOMPARE(opened, QStringLiteral("CPatientExportDialog"));

        QString chooser;
        driver.expect([&chooser](QWidget* widget) {
            auto* files = qobject_cast<QFileDialog*>(widget);
            if (!files)
                return false;
            chooser = files->windowTitle();
            QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
            return true;
        });
        QVERIFY2(choose(QStringLiteral("Import Patient")), "Import Patient is not enabled");
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 20000);
        QCOMPARE(chooser, QStringLiteral("Import"));

        m_boxes->texts.clear();
        QVERIFY(choose(QStringLiteral("Help")));
        QTRY_COMPARE(m_boxes->texts, QStringList {QStringLiteral("No help document is installed.")});
        m_boxes->texts.clear();

        const bool ownImageEntries = tab == QLatin1String("Patient") || tab == QLatin1String("Viewer");
        if (!ownImageEntries) {
            QVERIFY(!enabled(QStringLiteral("Export Image")));
            QVERIFY(!enabled(QStringLiteral("File Information")));
        }
    }

    // Add Patient's empty fields with a placeholder (Phone, Mobile, Email)
    // draw it in the muted hint colour, not in the colour of typed text.
    void placeholdersReadAsHints()
    {
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        QWidget* page = m_tabs->page(QStringLiteral("Patient"));
        QWidget* add = nullptr;
        for (QToolBar* bar : page->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->toolTip() == QLatin1String("Add Patient") && action->isEnabled())
                    add = bar->widgetForAction(action);
        QVERIFY(add);
        // The darkest pixel a field draws inside its frame.
        const auto darkest = [](QLineEdit* field) {
            const QImage picture = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QColor dark(Qt::white);
            for (int y = 4; y < picture.height() - 4; ++y)
                for (int x = 4; x < picture.width() - 4; ++x)
                    if (qGray(picture.pixel(x, y)) < qGray(dark.rgb()))
                        dark = QColor(picture.pixel(x, y));
            return dark;
        };
        QStringList faults;
        int fields = 0;
        CModalDriver driver;
        driver.expect([&](QWidget* widget) {
            if (widget->objectName() != QLatin1String("CPatientInformationDialog"))
                return false;
            for (const char* name : {"edtPatientInfoPhone", "edtPatientInfoMobile", "edtPatientInfoEmail"}) {
                auto* field = widget->findChild<QLineEdit*>(QLatin1String(name));
                if (!field || field->placeholderText().trimmed().isEmpty() || !field->text().isEmpty()) {
                    faults << QStringLiteral("%1: no empty field with a placeholder").arg(QLatin1String(name));
                    continue;
                }
                ++fields;
                const QColor typed = field->palette().color(QPalette::Text);
                const QColor shown = darkest(field);
                // Visibly lighter than typed text, still dark enough to read.
                if (qGray(shown.rgb()) < qGray(typed.rgb()) + 40 || qGray(shown.rgb()) > 140)
                    faults << QStringLiteral("%1: placeholder drawn in %2, typed text is %3")
                                  .arg(QLatin1String(name), shown.name(), typed.name());
            }
            QMetaObject::invokeMethod(widget, "reject", Qt::QueuedConnection);
            return true;
        });
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 20000);
        QVERIFY2(faults.isEmpty() && fields == 3, qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // K0002's simulation, then the untraced K0001: the simulation tab warns,
    // shows none of K0002's history and sends the user to the analysis tab,
    // which opens K0001's cephalogram and starts tracing it. Last: the
    // window stays in tracing mode.
    void untracedPatientIsSentFromSimulationToTracing()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        m_tabs->shownOnTab(QStringLiteral("VTOSTO"));
        QVERIFY(m_tabs->pick(QStringLiteral("VTOSTO"), kDataSetBox, kPlanA));
        const QStringList traced = m_tabs->settled(QStringLiteral("VTOSTO"));
        QVERIFY2(traced.contains(QStringLiteral("row:U1|6.00|0.00|0.00")), qPrintable(traced.join(QLatin1Char('\n'))));
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001")));
        m_boxes->texts.clear();
        QWidget* simulation = m_tabs->page(QStringLiteral("VTOSTO"));
        QWidget* analysis = m_tabs->page(QStringLiteral("Analysis"));
        // The tab may already have handed over to the analysis tab when its page is waited for.
        QVERIFY(m_tabs->openTab(QStringLiteral("VTOSTO")) || m_tabs->currentPage() == analysis);
        QTRY_COMPARE_WITH_TIMEOUT(m_tabs->currentPage(), analysis, 20000);
        const QStringList tracing = m_tabs->settled(QStringLiteral("Analysis"));
        QVERIFY2(tracing.contains(QStringLiteral("image:20240201_0001.dcm")),
                 qPrintable(tracing.join(QLatin1Char('\n'))));
        QVERIFY(!tracing.filter(QStringLiteral("info:Undo: Mouse Right Click")).isEmpty());
        // K0001's first visit has a simulation data set of its own: the tracing asks once.
        QCOMPARE(m_boxes->texts,
                 QStringList({QStringLiteral("Required landmarks for simulation are missing. Please try again after "
                                             "applying Tracing in Analysis Tab."),
                              QStringLiteral("Warping history exists. Modifying the tracing information will delete "
                                             "the warping history.")}));
        const QStringList history = apptest::shownOnPage(simulation).filter(QStringLiteral("row:"));
        QVERIFY2(!history.contains(QStringLiteral("row:U1|6.00|0.00|0.00")),
                 qPrintable(history.join(QLatin1Char('\n'))));
    }

    // The plug-in files were loaded ahead on a thread of their own; the
    // window's own loaders hold them, so closing it ends every plug-in.
    void closingTheWindowEndsEveryPlugin()
    {
        QList<QPointer<QObject>> plugins;
        for (const char* name : {"Patient", "Viewer", "Analysis", "VTOSTO", "Superimposition", "Profilogram", "Consult",
                                 "Practice"}) {
            auto* plugin = dynamic_cast<QObject*>(m_window->findPlugin(QString::fromLatin1(name)));
            QVERIFY2(plugin, name);
            plugins << plugin;
        }
        m_tabs.reset();
        m_window.reset();
        for (const QPointer<QObject>& plugin : qAsConst(plugins))
            QVERIFY(plugin.isNull());
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestAppTabs, QApplication)
#include "test_apptabs.moc"
