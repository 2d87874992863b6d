// The main window with every built plug-in on the imaging server stand-in's
// demo clinic, demo patient K0002 loaded, filling the screen (the test runs
// on screens of 1280x800, 1600x1000 and 1920x1080): each tab, each of its
// sub-tabs and the modes, message boxes and dialogs its controls and its
// images' right-click menus open pass the layout check (no clipped text, no
// cut panel, no short drop-down, readable label colours, a readable picture
// or text on every button in each of its states); on the analysis
// tab the measurement values of each demo analysis lie apart on the image.

#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "appfolders.h"
#include "datetimetext.h"
#include "programfolders.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "layoutcheck.h"
#include "logcapture.h"
#include "login/authclientconfig.h"
#include "mainwindow/ckalvoramainwindow.h"
#include "cuifxcontrolpanel.h"
#include "cpatientinformationwidget.h"
#include "cuifxtabpage.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "patient/cpatientdata.h"
#include "ctestenvironment.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "spatientdisplayinfo.h"
#include "standins.h"
#include "startup/programsetup.h"
#include "tabdriver.h"
#include "testinstallation.h"
#include "tabbar/ctabbarbutton.h"
#include "transfer/coutbox.h"
#include "aplugin.h"
#include "cemailsenddialog.h"
#include "layout/tile.h"
#include "view/cview.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>
#include <QFileDialog>
#include <QMenu>
#include <QPixmap>
#include <QSlider>
#include <QWheelEvent>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QStringList kTabs {QStringLiteral("Patient"),         QStringLiteral("Viewer"),
                         QStringLiteral("Analysis"),        QStringLiteral("VTOSTO"),
                         QStringLiteral("Superimposition"), QStringLiteral("Profilogram"),
                         QStringLiteral("Consult"),         QStringLiteral("Practice")};

// The face landmark detector's result, beside the program's data.
QString detectorResult()
{
    return kalvora::getAppDataLocation() + QStringLiteral("/detect_landmark.json");
}

QString sizeName(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Pictures of what was checked go to this folder when it is set (scripts/screenshots).
void savePicture(QWidget* widget, const QString& where)
{
    const QString folder = qEnvironmentVariable("KALVORA_LAYOUT_PICTURES");
    if (folder.isEmpty())
        return;
    QString name = where.toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // What the screen shows: a widget's own grab of a large GL tile reads
    // back a garbled frame under the software renderer.
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    QScreen* screen = top->windowHandle() ? top->windowHandle()->screen() : nullptr;
    const QPixmap shown = screen ? screen->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
                                 : QPixmap();
    if (!(shown.isNull() ? widget->grab() : shown).save(path))
        qWarning("cannot write %s", qPrintable(path));
}

// The layout check, the button check and the views' own texts over one window.
QStringList findingsOf(QWidget* top, const ktest::SLayoutCheckOptions& options = ktest::SLayoutCheckOptions())
{
    return ktest::layoutFindings(top, options) + ktest::buttonFindings(top) + ktest::viewFrameTextFindings(top);
}

// Each finding on a line of its own in the test's output; the count for the verdict.
QString reported(const QStringList& found)
{
    for (const QString& finding : found)
        qInfo().noquote() << finding;
    return QStringLiteral("%1 findings").arg(found.size());
}

// Answers each message box by the button of that text (the first button when
// none is named) and runs the layout check on it first.
class CCheckedMessageBoxes : public QObject
{
    Q_OBJECT
public:
    QStringList answers; // button texts, in order
    QStringList findings;
    QStringList texts;

    CCheckedMessageBoxes()
    {
        connect(&m_timer, &QTimer::timeout, this, &CCheckedMessageBoxes::poll);
        m_timer.start(20);
    }

private:
    void poll()
    {
        auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget());
        if (!box || box == m_last || !box->isVisible())
            return;
        m_last = box;
        texts << box->textLabel()->text();
        const QStringList found = findingsOf(box);
        savePicture(box, sizeName(QGuiApplication::primaryScreen()->size()) + QStringLiteral(" message ")
                             + box->textLabel()->text().left(30));
        for (const QString& finding : found)
            findings << QStringLiteral("message box \"%1\": %2").arg(box->textLabel()->text().left(40), finding);
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (!answer.isEmpty() && button->text() == answer && button->isVisible()) {
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                return;
            }
        }
        box->done(1);
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// The dialogs a user opens from the tabs, each by its click: a control
// panel's button by object name, an item of the main menu by its text, or a
// tool-bar tool by its tool tip.
struct SDialogCase
{
    const char* row = nullptr;
    const char* tab = nullptr;
    const char* button = nullptr;   // a push button on the page, or empty
    const char* menuItem = nullptr; // an item of the main menu, or empty
    const char* dialogClass = nullptr; // without its namespace
    const char* toolTip = nullptr; // a tool of the tool bar, or null
    bool simulation = false; // on a simulation of the traced visit, discarded after
    bool everyTab = false; // each page of its tab widgets checked, not only the first
    const char* answer = nullptr; // the button of the question asked before it opens, or null
    bool detector = false; // the face landmark detector runs while it opens
};

const SDialogCase kDialogs[] = {
    {"patient search detail", "Patient", "btnControlSearchDetail", "", "CPatientSearchDetailDialog"},
    {"viewer layout change", "Viewer", "btnControlChangeLayout", "", "CLayoutChangeDialog"},
    {"consult contents editor", "Consult", "btnControlConsultEdit", "", "CConsultContentsEditDialog"},
    {"settings", "Viewer", "", "Settings", "CSettingDialog"},
    {"about", "Patient", "", "About", "CAboutKalvora", nullptr, false, true},
    {"patient information", "Patient", "", "", "CPatientInformationDialog", "Edit Patient"},
    {"recordset manager", "Patient", "btnPatientImageImport", "", "CImageImportDialog", nullptr},
    {"patient chart manager", "Patient", "btnOpenPatientChart", "", "CPatientChartDialog", nullptr},
    {"patient export", "Patient", "", "", "CPatientExportDialog", "Export Patient"},
    {"superimposition settings", "Superimposition", "btnControlSuperimpositionSettings", "", "CSuperimpositionSettingDialog"},
    {"analysis chart", "Analysis", "btnControlButtonChart", "", "CAnalysisChartDialog"},
    {"vto sto settings", "VTOSTO", "btnControlVTOSettings", "", "CVTOSTOSettingDialog"},
    {"practice schedule", "Practice", "", "", "CPracticeScheduleDialog", "Add Schedule"},
    {"vtosto comparing", "VTOSTO", "btnControlSimulationCompare", "", "CVtoStoComparingDialog", nullptr, true},
    {"vtosto morphing", "VTOSTO", "btnControlSimulationMorphing", "", "CVtoStoMorphingDialog", nullptr, true},
    {"3d photo create", "Viewer", "btnControlCreate3DPhoto", "", "C3DPhotoCreateDialog", nullptr, false, false,
     "Create New", true},
};

// The dialogs a user opens from the right-click menu over an image: its
// thumbnail or view on the page, or its slot in the dialog a page's button
// opens first, which stays open while the inner one is checked.
struct SMenuDialogCase
{
    const char* row = nullptr;
    const char* tab = nullptr;
    const char* button = nullptr;      // opens the dialog the menu is in, or empty
    const char* outerClass = nullptr;  // that dialog's class, or empty
    const char* modality = nullptr;    // of the image right-clicked
    const char* entry = nullptr;       // the menu's entry
    const char* dialogClass = nullptr; // without its namespace
};

const SMenuDialogCase kMenuDialogs[] = {
    {"thumbnail e-mail", "Patient", "", "", "Photo_Lateral", "Send E-mail", "CEmailSendDialog"},
    {"thumbnail file information", "Patient", "", "", "Cephalo_Lateral", "File Information", "CFileInformationDialog"},
    {"thumbnail image export", "Patient", "", "", "Cephalo_Lateral", "Export Image", "CImageExportDialog"},
    {"thumbnail image edit", "Patient", "", "", "Cephalo_Lateral", "Edit Image", "CImageEditDialog"},
    {"view e-mail", "Viewer", "", "", "Cephalo_Lateral", "Send E-mail", "CEmailSendDialog"},
    {"view file information", "Viewer", "", "", "Cephalo_Lateral", "File Information", "CFileInformationDialog"},
    {"recordset manager image edit", "Patient", "btnPatientImageImport", "CImageImportDialog", "Cephalo_Lateral",
     "Edit Image", "CImageEditDialog"},
    {"recordset manager photo registration", "Patient", "btnPatientImageImport", "CImageImportDialog", "Photo_Lateral",
     "Edit Image", "CImageEditDialog"},
    {"recordset manager e-mail", "Patient", "btnPatientImageImport", "CImageImportDialog", "Photo_Lateral",
     "Send E-mail", "CEmailSendDialog"},
};

// Takes the next shown dialog of one class: runs the layout check on it once
// it has settled, keeps a picture, and closes it. File dialogs on the way are
// cancelled; progress windows and message boxes are left to others.
class CCheckedDialogs : public QObject
{
    Q_OBJECT
public:
    QString dialogClass;
    QString where;
    QStringList findings;
    bool seen = false;
    bool everyTab = false;
    std::function<void(QDialog*)> inside; // runs on the dialog in place of the check

    CCheckedDialogs()
    {
        connect(&m_timer, &QTimer::timeout, this, &CCheckedDialogs::poll);
        m_timer.start(50);
    }

private:
    void poll()
    {
        if (seen || dialogClass.isEmpty())
            return;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->reject();
                continue;
            }
            // A dialog may show itself before its exec() starts: taken once it is the modal one.
            if (QString::fromLatin1(dialog->metaObject()->className()).section(QStringLiteral("::"), -1) != dialogClass
                || QApplication::activeModalWidget() != dialog)
                continue;
            if (settled(dialog))
                take(dialog);
            return;
        }
    }

    // What the dialog loads when it opens comes in first: it has been the
    // modal window for a while with no wait cursor. Waiting here, inside the
    // poll, would hold up a load that runs in a nested event loop.
    bool settled(QDialog* dialog)
    {
        // As maximized; the virtual screen has no window manager to do it.
        if ((dialog->windowState() & Qt::WindowMaximized) && dialog->geometry() != dialog->screen()->availableGeometry())
            dialog->setGeometry(dialog->screen()->availableGeometry());
        const QCursor* cursor = QApplication::overrideCursor();
        bool busy = (cursor && (cursor->shape() == Qt::WaitCursor || cursor->shape() == Qt::BusyCursor))
            || dialog->cursor().shape() == Qt::WaitCursor || !dialog->windowHandle() || !dialog->windowHandle()->isExposed();
        // A progress window over it: what it loads is still on its way.
        for (QWidget* top : QApplication::topLevelWidgets())
            busy = busy || (top != dialog && qobject_cast<CUIProgressDialog*>(top) && top->isVisible());
        if (dialog != m_candidate || busy) {
            m_candidate = dialog;
            m_since.start();
            return false;
        }
        return m_since.hasExpired(1500);
    }

    void take(QDialog* dialog)
    {
        seen = true;
        const QPointer<QDialog> shown(dialog);
        if (inside) {
            inside(dialog); // nested: this poll returns at once while it runs
        } else {
            for (const QString& finding : findingsOf(dialog))
                findings << where + QStringLiteral(": ") + finding;
            savePicture(dialog, where);
            for (QTabWidget* tabs : everyTab ? dialog->findChildren<QTabWidget*>() : QList<QTabWidget*>()) {
                for (int i = 0; tabs->isVisible() && i < tabs->count(); ++i) {
                    if (i == tabs->currentIndex() || !tabs->isTabEnabled(i))
                        continue;
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                    const QString page = where + QStringLiteral(" / ") + tabs->tabText(i);
                    for (const QString& finding : findingsOf(dialog))
                        findings << page + QStringLiteral(": ") + finding;
                    savePicture(dialog, page);
                }
            }
        }
        if (shown)
            shown->reject();
    }

    QTimer m_timer;
    QPointer<QDialog> m_candidate;
    QElapsedTimer m_since;
};

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT
    apptest::CImagingServer m_server;
    std::unique_ptr<CCheckedMessageBoxes> m_boxes;
    std::unique_ptr<CKalvoraMainWindow> m_window;

    std::unique_ptr<apptest::CTabDriver> m_tabs;

    // Waits until the page has settled: no wait cursor (a tool's cursor over
    // the view may stay), no open dialog and no
    // new request to the server on four looks in a row. Says what kept it busy.
    QString settle(QWidget* shown)
    {
        qint64 requests = -1;
        int quiet = 0;
        QString busy;
        const bool calm = QTest::qWaitFor([&] {
            QTest::qWait(250);
            const qint64 logged = QFileInfo(m_server.requestLogPath()).size();
            busy.clear();
            const QCursor* cursor = QApplication::overrideCursor();
            if (cursor && (cursor->shape() == Qt::WaitCursor || cursor->shape() == Qt::BusyCursor))
                busy = QStringLiteral("wait cursor");
            else if (shown->cursor().shape() == Qt::WaitCursor)
                busy = QStringLiteral("wait cursor on the page");
            else if (QWidget* modal = QApplication::activeModalWidget())
                busy = QStringLiteral("dialog open: ") + ktest::describeWidget(modal);
            else if (logged != requests)
                busy = QStringLiteral("requests");
            quiet = busy.isEmpty() ? quiet + 1 : 0;
            requests = logged;
            return quiet >= 3;
        }, 60000);
        return calm ? QString() : busy;
    }

    // The window filling the screen (as maximized; the virtual screen has no
    // window manager to do it) with the tab open: its page, or null.
    QWidget* openFilling(const QString& tab)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        if (m_window->geometry() != screen) {
            m_window->showNormal();
            m_window->setGeometry(screen);
            if (!QTest::qWaitForWindowExposed(m_window.get()))
                return nullptr;
        }
        return m_tabs->openTab(tab) ? m_tabs->page(tab) : nullptr;
    }

    // The check over the whole window, each finding named by where it was seen.
    void check(const QString& where, QStringList& out)
    {
        QCoreApplication::processEvents();
        ktest::SLayoutCheckOptions options;
        // The patient line is 51 px high by its own rule in the 48 px row
        // above the tab; it paints its texts into its top 41 px.
        options.ignoredNames << QStringLiteral("wdgPatientInfo");
        // The layout list reaches 9 px right and 4 px below its scroll area,
        // within its items' blank gap (they paint 130x112 of their 136x118).
        options.ignoredNames << QStringLiteral("lstControlLayoutList");
        for (const QString& finding : findingsOf(m_window.get(), options))
            out << where + QStringLiteral(": ") + finding;
        // The patients' names and numbers read whole in the list, the charts' times in theirs.
        for (const QString& name : {QStringLiteral("tbvControlPatientList"), QStringLiteral("tbwPatientChartList")})
            for (QAbstractItemView* list : m_window->findChildren<QAbstractItemView*>(name))
                for (const QString& finding : ktest::itemTextFindings(list))
                    out << where + QStringLiteral(": ") + finding;
        savePicture(m_window.get(), where);
    }

    // Each sub-tab of each tab widget on the page, in turn; the first is shown again after.
    void checkSubTabs(QWidget* shown, const QString& where, QStringList& out)
    {
        for (QTabWidget* tabs : shown->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i) || i == first)
                    continue;
                tabs->setCurrentIndex(i);
                const QString busy = settle(shown);
                if (!busy.isEmpty())
                    out << where + QStringLiteral(": not settled: ") + busy;
                check(where + QStringLiteral(" / ") + tabs->tabText(i), out);
            }
            tabs->setCurrentIndex(first);
        }
    }

    // The shown tool bar's tool of that tool tip.
    bool clickTool(const QString& toolTip)
    {
        for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            for (QAction* action : bar->actions()) {
                if (action->toolTip() != toolTip || !action->isEnabled() || !action->isVisible())
                    continue;
                QWidget* button = bar->widgetForAction(action);
                if (button && button->isVisible()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return true;
                }
            }
        }
        return false;
    }

    bool clickButton(QWidget* shown, const QString& name)
    {
        for (QPushButton* button : shown->findChildren<QPushButton*>(name)) {
            if (button->isVisible() && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    // On the VTOSTO page, a simulation as a user makes one: the traced visit
    // (not a saved plan) chosen, the upper incisor crown moved by typed
    // millimetres and applied. Gives the recordset entry shown before.
    int startSimulation(QWidget* shown)
    {
        auto* recordsets = shown->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        auto* row = shown->findChild<QWidget*>(QStringLiteral("wdgControlMoveMx1Crown"));
        auto* x = shown->findChild<QLineEdit*>(QStringLiteral("edtControlMoveMx1CrownX"));
        auto* y = shown->findChild<QLineEdit*>(QStringLiteral("edtControlMoveMx1CrownY"));
        auto* apply = shown->findChild<QPushButton*>(QStringLiteral("btnControlVTOMoveApply"));
        if (!recordsets || !row || !x || !y || !apply)
            return -1;
        const int before = recordsets->currentIndex();
        for (int i = 0; i < recordsets->count(); ++i) {
            const QString text = recordsets->itemText(i);
            if (text.contains(QLatin1String("2024-09-10")) && !text.startsWith(QLatin1String("Plan"))) {
                recordsets->setCurrentIndex(i);
                break;
            }
        }
        if (!settle(shown).isEmpty())
            return -1;
        QTest::mouseDClick(row, Qt::LeftButton);
        for (const auto& [field, value] : {std::pair<QLineEdit*, QString>(x, QStringLiteral("3.00")),
                                           std::pair<QLineEdit*, QString>(y, QStringLiteral("-2.00"))}) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, value);
        }
        QTest::mouseClick(apply, Qt::LeftButton);
        return settle(shown).isEmpty() ? before : -1;
    }

    // Discards it: Reset from the history list's menu, the entry shown before chosen again.
    bool endSimulation(QWidget* shown, int entry)
    {
        auto* history = shown->findChild<QTableView*>(QStringLiteral("tbvControlHistoryList"));
        auto* recordsets = shown->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        if (!history || !recordsets || history->model()->rowCount() < 2)
            return false;
        // The menu runs its own loop: chosen from a timer while it is open.
        bool reset = false;
        QTimer chooser;
        connect(&chooser, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (QAction* action : menu && !reset ? menu->actions() : QList<QAction*>())
                if (action->text() == QLatin1String("Reset")) {
                    reset = true;
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                }
        });
        chooser.start(50);
        const QPoint at = history->visualRect(history->model()->index(1, 0)).center();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, history->viewport()->mapToGlobal(at));
        QApplication::sendEvent(history->viewport(), &rightClick);
        chooser.stop();
        if (!reset || history->model()->rowCount() > 1)
            return false;
        recordsets->setCurrentIndex(entry);
        return settle(shown).isEmpty();
    }

private slots:
    void initTestCase()
    {
        // Named as the program names itself: its helpers' results land in its data folder.
        kalvora::prepareProgram();
        // The setting folder as the program is installed with it (the face
        // photo's landmark list), then the settings of a new installation.
        QVERIFY(ktest::environment().installRuntimeFolder(QStringLiteral("setting")));
        const QString installed = apptest::installNewInstallation(QStringLiteral(KALVORA_PLUGIN_DIR));
        QVERIFY2(installed.isEmpty(), qPrintable(installed));

        // The program's skin, as the program finds it beside itself.
        QVERIFY(ktest::environment().installRuntimeFolder(QStringLiteral("resource")));
        // The face landmark detector beside the program, its model in the data folder.
        QVERIFY(!ktest::environment().installFile(ktest::CTestEnvironment::builtProgram(QStringLiteral("pointfinder"))).isEmpty());
        QVERIFY(ktest::environment().installRuntimeFolder(QStringLiteral("data")));
        QVERIFY(m_server.start(QStringLiteral("layout"), {QStringLiteral("--no-login")}));
        QVERIFY(m_server.configure());
        CLogCapture log({QStringLiteral("Main")});
        m_boxes = std::make_unique<CCheckedMessageBoxes>();
        m_window = std::make_unique<CKalvoraMainWindow>();
        QCOMPARE(m_window->startup(), 0);
        m_tabs = std::make_unique<apptest::CTabDriver>(m_window.get(), m_server.requestLogPath());
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("All analysis data have been loaded.")), 30000);
        for (const QString& tab : kTabs)
            QVERIFY2(m_tabs->page(tab), qPrintable(tab));
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        // The e-mail window's recent-recipient buttons, as two sent mails leave them.
        QVERIFY(QDir().mkpath(QFileInfo(CEmailSendDialog::recentRecipientsPath()).absolutePath()));
        QFile recent(CEmailSendDialog::recentRecipientsPath());
        QVERIFY(recent.open(QIODevice::WriteOnly));
        QVERIFY(recent.write("dr.berg@example.invalid;records@orthodontic-lab.example.invalid") > 0);
        recent.close();
        m_boxes->texts.clear();
        m_boxes->findings.clear();
    }
    void cleanupTestCase()
    {
        m_tabs.reset();
        m_window.reset();
        m_boxes.reset();
        m_server.stop();
    }

    void eachTab_data()
    {
        QTest::addColumn<QString>("tab");
        for (const QString& tab : kTabs)
            QTest::newRow(qPrintable(tab)) << tab;
    }
    void eachTab()
    {
        QFETCH(QString, tab);
        // As maximized; the virtual screen has no window manager to do it.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize size = screen.size();
        m_window->showNormal();
        m_window->setGeometry(screen);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_COMPARE(m_window->size(), size);
        QVERIFY(m_tabs->openTab(tab));
        QWidget* shown = m_tabs->page(tab);
        const QString where = sizeName(size) + QLatin1Char(' ') + tab;
        QStringList found;
        const auto settled = [&](const QString& step) {
            const QString busy = settle(shown);
            if (!busy.isEmpty())
                found << step + QStringLiteral(": not settled: ") + busy;
        };
        settled(where);
        m_boxes->findings.clear();
        check(where, found);
        checkSubTabs(shown, where, found);
        if (tab == QStringLiteral("Analysis")) {
            // Landmark tracing: the right panel comes; edit the present tracing, leave it unsaved.
            m_boxes->answers = QStringList {QStringLiteral("Edit Tracing")};
            QVERIFY(clickButton(shown, QStringLiteral("btnControlTracingStart")));
            settled(where + QStringLiteral(" tracing"));
            check(where + QStringLiteral(" tracing"), found);
            m_boxes->answers = QStringList {QStringLiteral("No")};
            QVERIFY(clickButton(shown, QStringLiteral("btnControlTracingEnd")));
            settled(where + QStringLiteral(" after tracing"));
        }
        found += m_boxes->findings;
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    void eachDialog_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(sizeof kDialogs / sizeof kDialogs[0]); ++i)
            QTest::newRow(kDialogs[i].row) << i;
    }
    void eachDialog()
    {
        QFETCH(int, index);
        const SDialogCase& row = kDialogs[index];
        QWidget* shown = openFilling(QLatin1String(row.tab));
        QVERIFY(shown);
        QCOMPARE(settle(shown), QString());
        m_boxes->findings.clear();
        const int entry = row.simulation ? startSimulation(shown) : -1;
        QVERIFY(!row.simulation || entry >= 0);
        if (row.answer)
            m_boxes->answers = QStringList {QLatin1String(row.answer)};
        if (row.detector)
            QFile::remove(detectorResult());
        CCheckedDialogs dialogs;
        dialogs.dialogClass = QLatin1String(row.dialogClass);
        dialogs.everyTab = row.everyTab;
        dialogs.where = sizeName(QGuiApplication::primaryScreen()->size()) + QStringLiteral(" dialog ") + QLatin1String(row.row);
        if (*row.button) {
            QPushButton* button = nullptr;
            for (QPushButton* candidate : shown->findChildren<QPushButton*>(QLatin1String(row.button))) {
                if (candidate->isVisible() && candidate->isEnabled())
                    button = candidate;
            }
            QVERIFY2(button, row.button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (row.toolTip) {
            QVERIFY2(clickTool(QLatin1String(row.toolTip)), row.toolTip);
        } else {
            // The main menu drops down from its button; its item is chosen with the keyboard.
            QTimer::singleShot(0, this, [&] {
                auto* menuButton = m_window->findChild<QPushButton*>(QStringLiteral("btnMainMenu"));
                if (menuButton)
                    QTest::mouseClick(menuButton, Qt::LeftButton);
            });
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
            QAction* item = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text().remove(QLatin1Char('&')) == QLatin1String(row.menuItem) && action->isEnabled())
                    item = action;
            }
            QVERIFY2(item, row.menuItem);
            menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialogs.seen, 30000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!row.simulation || endSimulation(shown, entry));
        m_boxes->answers.clear();
        // The detector's own result file, written by its run.
        QVERIFY(!row.detector || QFileInfo::exists(detectorResult()));
        QStringList found = dialogs.findings + m_boxes->findings;
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    void eachMenuDialog_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(sizeof kMenuDialogs / sizeof kMenuDialogs[0]); ++i)
            QTest::newRow(kMenuDialogs[i].row) << i;
    }
    void eachMenuDialog()
    {
        QFETCH(int, index);
        const SMenuDialogCase& row = kMenuDialogs[index];
        QWidget* shown = openFilling(QLatin1String(row.tab));
        QVERIFY(shown);
        QCOMPARE(settle(shown), QString());
        m_boxes->findings.clear();
        CCheckedDialogs dialogs;
        dialogs.dialogClass = QLatin1String(row.dialogClass);
        dialogs.where = sizeName(QGuiApplication::primaryScreen()->size()) + QStringLiteral(" dialog ") + QLatin1String(row.row);
        QString failed;
        if (*row.button) {
            CCheckedDialogs outer;
            outer.dialogClass = QLatin1String(row.outerClass);
            outer.inside = [&](QDialog* dialog) {
                failed = apptest::chooseFromImageMenu(dialog, QLatin1String(row.modality), QLatin1String(row.entry));
                QTRY_VERIFY_WITH_TIMEOUT(dialogs.seen, 30000);
            };
            QVERIFY2(clickButton(shown, QLatin1String(row.button)), row.button);
            QTRY_VERIFY_WITH_TIMEOUT(outer.seen, 30000);
        } else {
            failed = apptest::chooseFromImageMenu(shown, QLatin1String(row.modality), QLatin1String(row.entry));
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QTRY_VERIFY_WITH_TIMEOUT(dialogs.seen, 30000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QStringList found = dialogs.findings + m_boxes->findings;
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    // K0002's traced cephalogram on the analysis tab: the analysis chosen as
    // a user chooses it (None first, then it), then the viewer tab and back.
    // Each time every value text is readable: none on another, none off
    // the picture; each value the analysis places is there.
    void analysisValueTexts_data()
    {
        QTest::addColumn<QString>("analysis");
        QTest::addColumn<QString>("name");
        QTest::newRow("Steiner") << QStringLiteral("Steiner Analysis") << QStringLiteral("Steiner");
        QTest::newRow("Downs") << QStringLiteral("Downs Analysis") << QStringLiteral("Downs");
        QTest::newRow("Ricketts") << QStringLiteral("Ricketts Analysis") << QStringLiteral("Ricketts");
    }
    void analysisValueTexts()
    {
        QFETCH(QString, analysis);
        QFETCH(QString, name);
        // As many value texts as the analysis places on the image: its
        // measurements shown at landmarks, as the server defines them.
        const kalvora::CAnalysis* definition = kalvora::CCommonstore::getInstance().getAnalysisData()->getAnalysisByModalityAndName(
            QStringLiteral("Cephalo_Lateral"), name);
        QVERIFY2(definition, qPrintable(name));
        int placed = 0;
        for (const kalvora::SMeasurementsGroup& group : definition->getMeasurementGroups())
            for (const kalvora::SMeasurementDisplayInfo& entry : group.measurements)
                placed += !entry.landmarks.isEmpty() && entry.display == 1 ? 1 : 0;
        QVERIFY2(placed > 0, qPrintable(name));
        const QString tab = QStringLiteral("Analysis");
        const QString combo = QStringLiteral("cmbControlAnalysis");
        QWidget* shown = openFilling(tab);
        QVERIFY(shown);
        QCOMPARE(settle(shown), QString());
        m_boxes->findings.clear();
        const QString where = sizeName(QGuiApplication::primaryScreen()->size()) + QStringLiteral(" analysis ") + analysis;
        QStringList found;
        const auto look = [&](const QString& step) {
            const QString busy = settle(shown);
            if (!busy.isEmpty())
                found << step + QStringLiteral(": not settled: ") + busy;
            if (ktest::overlayValueTexts(m_window.get()).size() != placed)
                found << step + QStringLiteral(": %1 values shown, the analysis places %2: ").arg(
                                    ktest::overlayValueTexts(m_window.get()).size()).arg(placed)
                             + ktest::overlayValueTexts(m_window.get()).join(QStringLiteral(", "));
            for (const QString& finding : ktest::overlayLabelFindings(m_window.get()))
                found << step + QStringLiteral(": ") + finding;
            savePicture(m_window.get(), step);
        };
        QVERIFY(m_tabs->pick(tab, combo, QStringLiteral("None")));
        QCOMPARE(settle(shown), QString());
        QVERIFY(m_tabs->pick(tab, combo, analysis));
        look(where + QStringLiteral(" chosen"));
        QVERIFY(m_tabs->openTab(QStringLiteral("Viewer")));
        QCOMPARE(settle(m_tabs->page(QStringLiteral("Viewer"))), QString());
        QVERIFY(m_tabs->openTab(tab));
        look(where + QStringLiteral(" after a tab switch"));
        // The demo's own choice again for the tests after.
        QVERIFY(m_tabs->pick(tab, combo, QStringLiteral("Steiner Analysis")));
        QCOMPARE(settle(shown), QString());
        found += m_boxes->findings;
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    // The right-click menu over an image opens where the pointer is, and
    // each of its entries reads whole. On the consult tab the radiograph is
    // first shown in a view by a double click on its thumbnail; on the
    // simulation tab its one view is clicked.
    void imageMenus_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("modality");
        QTest::newRow("viewer") << QStringLiteral("Viewer") << QStringLiteral("Cephalo_Lateral");
        QTest::newRow("consult") << QStringLiteral("Consult") << QString();
        QTest::newRow("simulation") << QStringLiteral("VTOSTO") << QStringLiteral("*");
    }
    void imageMenus()
    {
        QFETCH(QString, tab);
        QFETCH(QString, modality);
        QWidget* shown = openFilling(tab);
        QVERIFY(shown);
        QCOMPARE(settle(shown), QString());
        m_boxes->findings.clear();
        if (modality.isEmpty()) {
            // The recordset's strip: the shown list that holds the radiograph.
            QListWidget* strip = nullptr;
            QListWidgetItem* radiograph = nullptr;
            for (QListWidget* list : shown->findChildren<QListWidget*>()) {
                for (int i = 0; list->isVisible() && !radiograph && i < list->count(); ++i) {
                    if (list->item(i)->text() == QLatin1String("Cephalo_Lateral")) {
                        strip = list;
                        radiograph = list->item(i);
                    }
                }
            }
            QVERIFY(radiograph);
            // The first view chosen by a click, then the radiograph shown in it.
            auto* deck = shown->findChild<viewdeck::CWidget*>();
            QVERIFY(deck && !deck->views().isEmpty() && deck->views().first()->layoutTile());
            QTest::mouseClick(deck, Qt::LeftButton, Qt::NoModifier, apptest::tileCentre(deck, deck->views().first()));
            strip->scrollToItem(radiograph);
            const QPoint item = strip->visualItemRect(radiograph).center();
            QTest::mouseClick(strip->viewport(), Qt::LeftButton, Qt::NoModifier, item);
            QTest::mouseDClick(strip->viewport(), Qt::LeftButton, Qt::NoModifier, item);
            QCOMPARE(settle(shown), QString());
        }
        const QString where = sizeName(QGuiApplication::primaryScreen()->size()) + QLatin1Char(' ') + tab;
        QStringList found;
        QRect opened;
        QPoint pointer;
        const QString failed = apptest::rightClickImage(shown, modality, [&](QMenu* menu, const QPoint& at) {
            if (!QTest::qWaitForWindowExposed(menu))
                found << where + QStringLiteral(": the menu is not shown");
            opened = menu->geometry();
            pointer = at;
            for (const QString& finding : ktest::menuFindings(menu))
                found << where + QStringLiteral(": ") + finding;
            savePicture(menu, where + QStringLiteral(" image menu"));
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // A menu opens with a corner at the pointer (turned towards the room the screen leaves).
        const QRect near(pointer - QPoint(2, 2), QSize(5, 5));
        if (!near.contains(opened.topLeft()) && !near.contains(opened.topRight()) && !near.contains(opened.bottomLeft())
            && !near.contains(opened.bottomRight()))
            found << QStringLiteral("%1: the menu opened at %2,%3, the pointer is at %4,%5")
                         .arg(where)
                         .arg(opened.x())
                         .arg(opened.y())
                         .arg(pointer.x())
                         .arg(pointer.y());
        found += m_boxes->findings;
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    // The practice tab's two month calendars, the months before and after
    // the chosen day: a month marks the chosen day only when it holds it (a
    // cell drawn on another ground than the plain days'), else no day.
    void sideCalendarsMarkTheChosenDay()
    {
        QWidget* shown = openFilling(QStringLiteral("Practice"));
        QVERIFY(shown);
        QCOMPARE(settle(shown), QString());
        QStringList found;
        int calendars = 0;
        for (QCalendarWidget* calendar : shown->findChildren<QCalendarWidget*>(QStringLiteral("cdwControl"))) {
            auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
            if (!calendar->isVisible() || !view)
                continue;
            ++calendars;
            const QImage picture = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QAbstractItemModel* model = view->model();
            // The commonest colour of a cell's picture: its ground.
            const auto ground = [&](const QRect& cell) {
                QHash<QRgb, int> counts;
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    for (int x = cell.left(); x <= cell.right(); ++x)
                        ++counts[picture.pixel(x, y)];
                QRgb best = 0;
                int most = -1;
                for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                    if (it.value() > most) {
                        most = it.value();
                        best = it.key();
                    }
                return best;
            };
            // Day cells by their place: the page's month runs from the first "1" to the next.
            QHash<QRgb, int> grounds;
            QList<QPair<QString, QRgb>> days;
            int ones = 0;
            for (int row = 1; row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex index = model->index(row, column);
                    const QString day = index.data().toString();
                    ones += day == QLatin1String("1") ? 1 : 0;
                    const QRect cell = view->visualRect(index).adjusted(1, 1, -1, -1) & picture.rect();
                    if (cell.isEmpty())
                        continue;
                    const QRgb colour = ground(cell);
                    ++grounds[colour];
                    days << qMakePair(ones == 1 ? day : QString(), colour);
                }
            }
            QRgb plain = 0;
            int most = -1;
            for (auto it = grounds.cbegin(); it != grounds.cend(); ++it)
                if (it.value() > most) {
                    most = it.value();
                    plain = it.key();
                }
            const QDate page(calendar->yearShown(), calendar->monthShown(), 1);
            QStringList marked;
            for (const auto& [day, colour] : qAsConst(days))
                if (colour != plain)
                    marked << (day.isEmpty() ? QStringLiteral("a day of another month") : day);
            const QDate chosen = kalvora::currentDate();
            const QStringList expected = page.month() == chosen.month() && page.year() == chosen.year()
                ? QStringList {QString::number(chosen.day())}
                : QStringList();
            if (marked != expected)
                found << QStringLiteral("calendar of %1 marks %2, not %3")
                             .arg(page.toString(QStringLiteral("yyyy-MM")), marked.join(QLatin1Char(',')),
                                  expected.join(QLatin1Char(',')));
            savePicture(calendar, sizeName(QGuiApplication::primaryScreen()->size()) + QStringLiteral(" calendar ")
                                      + page.toString(QStringLiteral("yyyy-MM")));
        }
        QCOMPARE(calendars, 2);
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    // The practice calendar's entries say what they are and read whole (in
    // the month's narrow day cells, cut with an ellipsis inside the cell): the
    // weekly clinic hour in this week and the appointment of the week before
    // (day 24 of the month holds one), and the month.
    void scheduleEntriesRead()
    {
        QWidget* shown = openFilling(QStringLiteral("Practice"));
        QVERIFY(shown);
        QCOMPARE(settle(shown), QString());
        m_boxes->findings.clear();
        const QString size = sizeName(QGuiApplication::primaryScreen()->size());
        QStringList found;
        int entries = 0;
        const auto look = [&](const QString& where) {
            QCOMPARE(settle(shown), QString());
            for (QWidget* entry : shown->findChildren<QWidget*>(QStringLiteral("CWidgetScheduleItem"))) {
                if (!entry->isVisible())
                    continue;
                ++entries;
                auto* title = entry->findChild<QLabel*>(QStringLiteral("lblScheduleTitle"));
                if (!title || !title->isVisible() || title->text().trimmed().isEmpty())
                    found << QStringLiteral("%1: an entry at %2,%3 shows no text").arg(where).arg(entry->x()).arg(entry->y());
            }
            check(where, found);
        };
        const auto click = [&](const char* name) {
            for (QPushButton* button : shown->findChildren<QPushButton*>(QLatin1String(name)))
                if (button->isVisible() && button->isEnabled()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return true;
                }
            return false;
        };
        QVERIFY(click("btnCalendarFilterWeek"));
        look(size + QStringLiteral(" practice week"));
        QVERIFY(click("btnCalendarBefore"));
        look(size + QStringLiteral(" practice week before"));
        QVERIFY(click("btnCalendarToday"));
        QVERIFY(click("btnCalendarFilterMonth"));
        look(size + QStringLiteral(" practice month"));
        QVERIFY(click("btnCalendarFilterWeek"));
        QCOMPARE(settle(shown), QString());
        QVERIFY(entries > 0);
        found += m_boxes->findings;
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    // A patient of a 30-character name chosen in the list: its row reads the
    // name whole and the patient line of each tab keeps the chart number and
    // the age, the name shortened with dots where it must give way.
    void longNameReadsInListAndPatientLine()
    {
        kalvora::CPatientInfo patient;
        patient.setChartNo(QStringLiteral("L0030"));
        patient.setFirstName(QStringLiteral("Alexandra-Marie"));
        patient.setLastName(QStringLiteral("Oosterhuis-Abe"));
        patient.setDateOfBirth(QDate(1998, 4, 21));
        patient.setGender(QStringLiteral("F"));
        kalvora::CPatientData* patients = kalvora::CCommonstore::getInstance().getPatientData();
        QCOMPARE(patients->addPatientToServer(patient), 0);
        const auto back = qScopeGuard([&] { QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002"))); });
        const QSize size = QGuiApplication::primaryScreen()->geometry().size();
        QVERIFY(openFilling(QStringLiteral("Patient")));
        QVERIFY(m_tabs->choosePatient(QStringLiteral("L0030")));
        const QString name = kalvora::formatPatientName(patient.getFirstName(), patient.getLastName());
        QStringList found;
        for (const QString& tab : kTabs) {
            QWidget* shown = openFilling(tab);
            QVERIFY2(shown, qPrintable(tab));
            const QString busy = settle(shown);
            const QString where = sizeName(size) + QStringLiteral(" long name ") + tab;
            if (!busy.isEmpty())
                found << where + QStringLiteral(": not settled: ") + busy;
            check(where, found);
            auto* page = qobject_cast<CUIFXTabPage*>(shown);
            if (!page)
                page = shown->findChild<CUIFXTabPage*>();
            QVERIFY2(page, qPrintable(tab));
            CPatientInformationWidget* line = page->getPatientInformationWidget();
            line->grab();
            const QStringList texts = line->getShownTexts();
            const bool whole = texts.size() == 3 && texts.at(1) == name;
            const bool shortened = texts.size() == 3 && texts.at(1).endsWith(QLatin1String("..."))
                                   && name.startsWith(texts.at(1).chopped(3)) && line->isElided()
                                   && line->getToolTipArea()->toolTip().contains(name);
            if (texts.value(0) != QLatin1String("L0030") || !texts.value(2).endsWith(QLatin1Char('Y'))
                || !(whole || shortened))
                found << where + QStringLiteral(": patient line shows ") + texts.join(QStringLiteral(" | "));
        }
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    // A name with a part wider than the list's column on its own (a family
    // name of two scripts joined by a hyphen, a long name without a break):
    // its row breaks inside that part and paints the name whole on its two lines.
    void namePartWiderThanTheColumnWraps_data()
    {
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<QString>("start"); // before the over-wide part
        QTest::newRow("two scripts joined") << "L0031" << QString::fromUtf8("\xE5\xB1\xB1\xE7\x94\xB0-");
        QTest::newRow("Latin part") << "L0032" << QString();
    }
    void namePartWiderThanTheColumnWraps()
    {
        QFETCH(QString, chartNo);
        QFETCH(QString, start);
        QWidget* patients = openFilling(QStringLiteral("Patient"));
        QVERIFY(patients);
        QCOMPARE(settle(patients), QString());
        auto* list = patients->findChild<QTableView*>(QStringLiteral("tbvControlPatientList"));
        QVERIFY(list);
        const int room = list->columnWidth(1);
        const QFontMetrics metrics(list->font());
        const QString letters = QStringLiteral("Oosterhuisvandenberghevanderlindenkampschoutenhoutkamp");
        int length = 1;
        while (length < letters.size() && metrics.horizontalAdvance(letters.left(length)) < room + 8)
            ++length;
        kalvora::CPatientInfo patient;
        patient.setChartNo(chartNo);
        patient.setFirstName(QStringLiteral("Mio"));
        patient.setLastName(start + letters.left(length));
        // With a birth date the columns are as wide as with the demo's patients.
        patient.setDateOfBirth(QDate(2011, 6, 3));
        patient.setGender(QStringLiteral("F"));
        const QString name = kalvora::formatPatientName(patient.getFirstName(), patient.getLastName());
        QVERIFY2(metrics.horizontalAdvance(name) < 2 * room - 40, qPrintable(name));
        kalvora::CPatientData* data = kalvora::CCommonstore::getInstance().getPatientData();
        QCOMPARE(data->addPatientToServer(patient), 0);
        const auto back = qScopeGuard([&] { QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002"))); });
        QVERIFY(m_tabs->choosePatient(chartNo));
        QCOMPARE(settle(patients), QString());
        QVERIFY2(metrics.horizontalAdvance(letters.left(length)) > list->columnWidth(1),
                 qPrintable(QStringLiteral("the column is %1 px wide").arg(list->columnWidth(1))));
        QStringList found;
        const QString where = sizeName(QGuiApplication::primaryScreen()->size()) + QStringLiteral(" name wider than its column ")
                              + QLatin1String(QTest::currentDataTag());
        bool listed = false;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            listed = listed || list->model()->index(row, 1).data().toString() == name;
        if (!listed)
            found << where + QStringLiteral(": the list does not show ") + name;
        for (const QString& finding : ktest::itemTextFindings(list))
            found << where + QStringLiteral(": ") + finding;
        savePicture(m_window.get(), where);
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    // The patient chart list of a patient with a stored chart reads its date and time whole.
    void chartListReadsItsTimes()
    {
        const auto back = qScopeGuard([&] { QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002"))); });
        QWidget* patients = openFilling(QStringLiteral("Patient"));
        QVERIFY(patients);
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001")));
        QCOMPARE(settle(patients), QString());
        auto* charts = patients->findChild<QTableWidget*>(QStringLiteral("tbwPatientChartList"));
        QVERIFY(charts);
        QTRY_VERIFY_WITH_TIMEOUT(charts->rowCount() > 0, 30000);
        QVERIFY(charts->isVisible());
        QStringList found;
        const QString where = sizeName(QGuiApplication::primaryScreen()->size()) + QStringLiteral(" patient chart list");
        for (const QString& finding : ktest::itemTextFindings(charts))
            found << where + QStringLiteral(": ") + finding;
        savePicture(m_window.get(), where);
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }

    // The wheel over the viewer's drop-down and slider changes them only
    // once they have focus; before, it scrolls the control panel.
    void wheelChangesOnlyTheFocusedControl()
    {
        QVERIFY(m_tabs->openTab(QStringLiteral("Viewer")));
        QWidget* shown = m_tabs->page(QStringLiteral("Viewer"));
        QCOMPARE(settle(shown), QString());
        auto* panel = shown->findChild<CUIFXControlPanel*>();
        QVERIFY(panel);
        QList<QWidget*> controls;
        for (QComboBox* box : panel->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
            if (box->isVisible() && box->count() > 1)
                controls << box;
        for (QSlider* slider : panel->findChildren<QSlider*>())
            if (slider->isVisible() && slider->isEnabled())
                controls << slider;
        QVERIFY(controls.size() >= 2);
        const auto value = [](QWidget* control) {
            if (auto* box = qobject_cast<QComboBox*>(control))
                return box->currentIndex();
            return static_cast<QSlider*>(control)->value();
        };
        const auto wheel = [](QWidget* control, int steps) {
            const QPointF at = QRectF(control->rect()).center();
            QWheelEvent event(at, QPointF(control->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(control, &event);
        };
        for (QWidget* control : qAsConst(controls)) {
            shown->setFocus();
            const int before = value(control);
            wheel(control, -1);
            QCOMPARE(value(control), before);
            QVERIFY(!control->hasFocus());
            QApplication::setActiveWindow(m_window.get());
            control->setFocus();
            QTRY_VERIFY(control->hasFocus());
            // Towards a value it can take: up is the item before, or a larger value.
            auto* slider = qobject_cast<QSlider*>(control);
            wheel(control, slider ? (slider->value() < slider->maximum() ? 1 : -1) : (before > 0 ? 1 : -1));
            QVERIFY2(value(control) != before, qPrintable(ktest::describeWidget(control)));
        }
    }

    // Work waiting for the server: the sign beside the tabs counts it and
    // passes the layout check, a click lists each item by what it is, and
    // the sign goes once the last one is taken. Nothing is sent meanwhile:
    // the server counts as away.
    void outboxSignCountsAndNames()
    {
        using kalvora::COutbox;
        QWidget* page = openFilling(QStringLiteral("Patient"));
        QVERIFY(page);
        QCOMPARE(settle(page), QString());
        COutbox::instance().setServerReachable(false);
        auto* sign = m_window->findChild<QToolButton*>(QStringLiteral("btnOutbox"));
        QVERIFY(sign);
        QVERIFY(!sign->isVisible());

        const QString folder = ktest::environment().root() + QStringLiteral("/outbox-items");
        QVERIFY(QDir().mkpath(folder));
        const auto item = [&folder](COutbox::EKind kind, const QString& name, const QString& chartNo) {
            COutbox::SItem one;
            one.kind = kind;
            one.name = name;
            one.path = folder + QLatin1Char('/') + name;
            one.chartNo = chartNo;
            return one;
        };
        const QVector<COutbox::SItem> items {
            item(COutbox::eTag, QStringLiteral("20231114_0001_rs20231114_1.kavrtag"), QString()),
            item(COutbox::eChart, QStringLiteral("UNSENT_1700000000000.xml"), QStringLiteral("K0002")),
            item(COutbox::eLayout, QStringLiteral("Four Views.lay"), QString())};
        for (const COutbox::SItem& one : items) {
            QFile file(one.path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<kept/>") == 7);
            file.close();
            QVERIFY(COutbox::put(one));
        }
        QTRY_VERIFY(sign->isVisible());
        QVERIFY2(sign->text().startsWith(QLatin1String("3 ")), qPrintable(sign->text()));
        const QString where = sizeName(m_window->size()) + QStringLiteral(" outbox sign");
        QStringList found;
        check(where, found);

        QTest::mouseClick(sign, Qt::LeftButton);
        auto* list = m_window->findChild<QListWidget*>(QStringLiteral("lstOutboxItems"));
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->count(), items.size());
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        // Each by what it is: the tracing and the layout by their files, the new chart by its patient.
        for (const QString& named : {items.at(0).name, QStringLiteral("New chart of patient K0002"), items.at(2).name})
            QVERIFY2(rows.filter(named).size() == 1, qPrintable(rows.join(QLatin1Char('|'))));
        QWidget* popup = list->window();
        for (const QString& finding : findingsOf(popup))
            found << where + QStringLiteral(" list: ") + finding;
        for (const QString& finding : ktest::itemTextFindings(list))
            found << where + QStringLiteral(" list: ") + finding;
        savePicture(popup, where + QStringLiteral(" list"));

        // Taken one by one: counted down, the open list follows; gone with the last.
        COutbox::take(items.at(1).kind, items.at(1).name);
        QTRY_VERIFY2(sign->text().startsWith(QLatin1String("2 ")), qPrintable(sign->text()));
        QCOMPARE(list->count(), items.size() - 1);
        popup->hide();
        for (const COutbox::SItem& one : items)
            COutbox::take(one.kind, one.name);
        QTRY_VERIFY(!sign->isVisible());
        COutbox::instance().setServerReachable(true);
        QVERIFY2(found.isEmpty(), qPrintable(reported(found)));
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestLayout, QApplication)
#include "test_layout.moc"
