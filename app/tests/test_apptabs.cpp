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
#include "tabbar/ctabbarbutton.h"
#include "aplugin.h"
#include "controller/cviewtitle.h"
#include "layout/clayout.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// K0002's data set with the upper incisor moved 6 mm forward, and the box that chooses it.
const QString kPlanA = QStringLiteral("Plan A (2024-09-10)");
const QString kDataSetBox = QStringLiteral("cmbControlRecordset");

// What a tab page shows of its data: texts of labels, buttons, edits, combo
// boxes and item views, and per view its title, information texts, images and
// overlay texts. Hidden widgets count: a hidden list still holds its rows.
QStringList shownOnPage(QWidget* page)
{
    QStringList out;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            out << QStringLiteral("label:") + label->text();
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (!edit->text().isEmpty())
            out << QStringLiteral("edit:") + edit->text();
    for (QComboBox* box : page->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            out << QStringLiteral("combo:") + box->itemText(i);
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model || qobject_cast<QComboBox*>(view->parentWidget()))
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data(Qt::DisplayRole).toString();
            out << QStringLiteral("row:") + cells.join(QLatin1Char('|'));
        }
    }
    for (viewdeck::CWidget* widget : page->findChildren<viewdeck::CWidget*>()) {
        for (viewdeck::CView* view : widget->views()) {
            if (!view)
                continue;
            if (view->title() && !view->title()->text().isEmpty())
                out << QStringLiteral("title:") + view->title()->text();
            for (int pos = viewdeck::CView::InfoTopLeft; pos <= viewdeck::CView::InfoTopList; ++pos) {
                const auto where = static_cast<viewdeck::CView::EInformationPos>(pos);
                if (view->getInfoTextVisible(where) && !view->getInfoText(where).isEmpty())
                    out << QStringLiteral("info:") + view->getInfoText(where);
            }
            auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
            if (!view2D)
                continue;
            QStringList keys = view2D->getImages();
            for (const QString& image : qAsConst(keys))
                out << QStringLiteral("image:") + image;
            keys.prepend(QString());
            for (const QString& key : qAsConst(keys))
                for (const viewdeck::SOverlayInfo& overlay : view2D->getOverlays(key))
                    for (const QString& text : overlay.texts)
                        if (!text.isEmpty())
                            out << QStringLiteral("overlay:") + overlay.strName + QLatin1Char('=') + text;
        }
    }
    out.sort();
    return out;
}

QStringList missingFrom(const QStringList& all, const QStringList& some)
{
    QStringList out;
    for (const QString& entry : all)
        if (!some.contains(entry))
            out << entry;
    return out;
}

} // namespace

class TestAppTabs : public QObject
{
    Q_OBJECT
    apptest::CImagingServer m_server;
    std::unique_ptr<CMessageBoxWatcher> m_boxes;
    std::unique_ptr<CKalvoraMainWindow> m_window;

    QWidget* page(const QString& tab) const
    {
        auto* plugin = dynamic_cast<kalvora::APlugin*>(m_window->findPlugin(tab));
        return plugin ? plugin->getTabPage() : nullptr;
    }
    QWidget* currentPage() const
    {
        auto* stack = m_window->findChild<QStackedWidget*>();
        return stack ? stack->currentWidget() : nullptr;
    }
    CTabBarButton* tabButton(const QString& tab) const
    {
        for (CTabBarButton* button : m_window->findChildren<CTabBarButton*>())
            if (button->tabName() == tab)
                return button;
        return nullptr;
    }

    // Clicks the tab's button, opening its group first, and waits for its page.
    bool openTab(const QString& tab)
    {
        CTabBarButton* button = tabButton(tab);
        if (!button)
            return false;
        if (button->isHidden()) {
            for (CTabBarButton* group : m_window->findChildren<CTabBarButton*>())
                if (group->group() == button->group() && group->tabName().isEmpty())
                    QTest::mouseClick(group, Qt::LeftButton);
        }
        if (button->isHidden())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return QTest::qWaitFor([&] { return currentPage() == page(tab); }, 10000);
    }

    // Searches the chart number on the patient tab and clicks its row; waits
    // until the patient's recordsets and their image lists are loaded.
    bool choosePatient(const QString& chartNo)
    {
        if (!openTab(QStringLiteral("Patient")))
            return false;
        QWidget* patients = page(QStringLiteral("Patient"));
        auto* edit = patients->findChild<QLineEdit*>(QStringLiteral("edtControlSearch"));
        auto* search = patients->findChild<QPushButton*>(QStringLiteral("btnControlSearch"));
        auto* list = patients->findChild<QTableWidget*>(QStringLiteral("tbvControlPatientList"));
        if (!edit || !search || !list)
            return false;
        edit->setText(chartNo);
        QTest::mouseClick(search, Qt::LeftButton);
        QTableWidgetItem* row = nullptr;
        const bool listed = QTest::qWaitFor([&] {
            const QList<QTableWidgetItem*> found = list->findItems(chartNo, Qt::MatchExactly);
            row = found.isEmpty() ? nullptr : found.first();
            return row != nullptr;
        }, 10000);
        if (!listed)
            return false;
        if (list->currentRow() != row->row())
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(row).center());
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        return QTest::qWaitFor([&] {
            if (hub.getPatientData()->getPatientInfo().getChartNo() != chartNo)
                return false;
            kalvora::CRecordsetData* recordsets = hub.getRecordsetData();
            if (recordsets->getChartNo() != chartNo)
                return false;
            for (const kalvora::CRecordset& recordset : recordsets->getRecordsets())
                if (!recordsets->readyRecordsetImages(recordset.getRecordsetKey()))
                    return false;
            return true;
        }, 20000);
    }

    // Chooses the item of that text in the page's combo box of that name, as a click would.
    bool pick(const QString& tab, const QString& comboName, const QString& text)
    {
        for (QComboBox* box : page(tab)->findChildren<QComboBox*>(comboName)) {
            const int index = box->findText(text);
            if (index < 0)
                continue;
            box->setCurrentIndex(index);
            return true;
        }
        return false;
    }

    // What the tab's page shows once its loading has settled: no wait cursor,
    // no new request to the server and the same page on four looks in a row.
    QStringList settled(const QString& tab)
    {
        QWidget* shown = page(tab);
        QStringList last;
        qint64 requests = -1;
        int quiet = 0;
        const bool calm = QTest::qWaitFor([&] {
            QTest::qWait(250);
            const QStringList now = shownOnPage(shown);
            const qint64 logged = QFileInfo(m_server.requestLogPath()).size();
            const bool busy = QApplication::overrideCursor() || shown->cursor().shape() == Qt::WaitCursor;
            quiet = (!busy && now == last && logged == requests) ? quiet + 1 : 0;
            last = now;
            requests = logged;
            return quiet >= 3;
        }, 60000);
        return calm ? last : QStringList {QStringLiteral("still loading")} + last;
    }
    QStringList shownOnTab(const QString& tab)
    {
        if (!openTab(tab))
            return {QStringLiteral("tab not opened")};
        return settled(tab);
    }

private slots:
    void initTestCase()
    {
        kalvora::CSettingData settings(nullptr);
        settings.setDefaultSharingSettings();
        settings.setDefaultLocalSettings();
        const QString folder = kalvora::getSettingFolder();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(kalvora::writeSettingDocument(folder + QStringLiteral("/KalvoraSharingSetting.xml"), &settings, true));
        QVERIFY(kalvora::writeSettingDocument(folder + QStringLiteral("/KalvoraLocalSetting.xml"), &settings, false));
        // The OAuth2 client the stand-in knows, as an installation's set-up writes it.
        QVERIFY(kalvora::writeAuthClientConfig(QStringLiteral("Quellar"),
                                               {QStringLiteral("kalvora"), QStringLiteral("demo-client-secret"),
                                                QStringLiteral("openid")}));
        // The built plug-ins in the plug-in folder beside the relocated program
        // (linked: the host only reads them).
        const QString pluginFolder = kalvora::getPluginFolder();
        QVERIFY(QDir().mkpath(pluginFolder));
        const QStringList plugins =
            QDir(QStringLiteral(KALVORA_PLUGIN_DIR)).entryList({QStringLiteral("*Plugin.so")}, QDir::Files);
        QCOMPARE(plugins.size(), 8);
        for (const QString& file : plugins)
            QVERIFY(QFile::link(QStringLiteral(KALVORA_PLUGIN_DIR "/") + file, pluginFolder + QLatin1Char('/') + file));

        QVERIFY(m_server.start(QStringLiteral("tabs"), {QStringLiteral("--no-login")}));
        QVERIFY(m_server.configure());
        CLogCapture log({QStringLiteral("Main")});
        m_boxes = std::make_unique<CMessageBoxWatcher>();
        m_window = std::make_unique<CKalvoraMainWindow>();
        QCOMPARE(m_window->startup(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("All analysis data have been loaded.")), 30000);
        QVERIFY2(!log.lines().filter(QStringLiteral("Kalvora Start finished")).isEmpty(),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        for (const char* tab : {"Patient", "Viewer", "Analysis", "VTOSTO", "Superimposition", "Profilogram", "Consult"})
            QVERIFY2(page(QString::fromLatin1(tab)), tab);
        m_boxes->texts.clear();
    }
    void cleanupTestCase()
    {
        m_window.reset();
        m_boxes.reset();
        m_server.stop();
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
        QVERIFY(choosePatient(patient));
        const QStringList first = shownOnTab(tab);
        QVERIFY(choosePatient(QStringLiteral("K0002")));
        QStringList previous = shownOnTab(tab);
        if (!dataSet.isEmpty()) {
            QVERIFY(pick(tab, kDataSetBox, dataSet));
            previous = settled(tab);
        }
        QVERIFY2(previous != first, qPrintable(previous.join(QLatin1Char('\n'))));
        QVERIFY(choosePatient(patient));
        const QStringList again = shownOnTab(tab);
        const QStringList left = missingFrom(again, first);
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left of K0002:\n") + left.join(QLatin1Char('\n'))));
        const QStringList lost = missingFrom(first, again);
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("not reloaded:\n") + lost.join(QLatin1Char('\n'))));
    }

    // K0002's simulation, then the untraced K0001: the simulation tab warns,
    // shows none of K0002's history and sends the user to the analysis tab,
    // which opens K0001's cephalogram and starts tracing it. Last: the
    // window stays in tracing mode.
    void untracedPatientIsSentFromSimulationToTracing()
    {
        QVERIFY(choosePatient(QStringLiteral("K0002")));
        shownOnTab(QStringLiteral("VTOSTO"));
        QVERIFY(pick(QStringLiteral("VTOSTO"), kDataSetBox, kPlanA));
        const QStringList traced = settled(QStringLiteral("VTOSTO"));
        QVERIFY2(traced.contains(QStringLiteral("row:U1|6.00|0.00|0.00")), qPrintable(traced.join(QLatin1Char('\n'))));
        QVERIFY(choosePatient(QStringLiteral("K0001")));
        m_boxes->texts.clear();
        QWidget* simulation = page(QStringLiteral("VTOSTO"));
        QWidget* analysis = page(QStringLiteral("Analysis"));
        // The tab may already have handed over to the analysis tab when its page is waited for.
        QVERIFY(openTab(QStringLiteral("VTOSTO")) || currentPage() == analysis);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(), analysis, 20000);
        const QStringList tracing = settled(QStringLiteral("Analysis"));
        QVERIFY2(tracing.contains(QStringLiteral("image:20240201_0001.dcm")),
                 qPrintable(tracing.join(QLatin1Char('\n'))));
        QVERIFY(!tracing.filter(QStringLiteral("info:Undo: Mouse Right Click")).isEmpty());
        // K0001's first visit has a simulation data set of its own: the tracing asks once.
        QCOMPARE(m_boxes->texts,
                 QStringList({QStringLiteral("Required landmarks for simulation are missing. Please try again after "
                                             "applying Tracing in Analysis Tab."),
                              QStringLiteral("Warping history exists. Modifying the tracing information will delete "
                                             "the warping history.")}));
        const QStringList history = shownOnPage(simulation).filter(QStringLiteral("row:"));
        QVERIFY2(!history.contains(QStringLiteral("row:U1|6.00|0.00|0.00")),
                 qPrintable(history.join(QLatin1Char('\n'))));
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestAppTabs, QApplication)
#include "test_apptabs.moc"
