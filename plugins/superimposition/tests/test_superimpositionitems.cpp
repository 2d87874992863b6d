// The superimposition tab's control-panel items offscreen, on the recordsets
// of the imaging server stand-in's demo patient K0001 (a traced visit with the
// simulation "Plan A", and a visit without a cephalogram).
#include "ccontrolitemimage.h"
#include "ccontrolitemsimulationdata.h"
#include "ccontrolitemsimulationtype.h"
#include "ccontrolitemsuperimpositionsetting.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "modaldriver.h"
#include "uifxtypes.h"

#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {
const QString kChart = QStringLiteral("K0001");
const SRecordsetKey kTraced(QDate(2024, 2, 1), 1);

// Keeps the row order, so a comparison with a list checks the order as well as the texts. The role
// chooses what is read: the shown label (Qt::DisplayRole) or the name stored behind it
// (Qt::UserRole).
QStringList rowTexts(const QListWidget* list, int role)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->data(role).toString();
    return texts;
}
} // namespace

// The slots share one server, one client and one set of loaded data, and Qt runs them in the order
// of their declaration. That order matters: nineAtMost stores nine more simulations on the server,
// while treeFromTheServer expects exactly one below the visit and so has to come before it.
class TestSuperimpositionItems : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_server;
    // Declared before m_data and m_analyses, which are given its address: members are destroyed in
    // reverse order, so the client outlives both.
    kprestclient::CHttpClient m_client;
    CSettingData m_settings {nullptr};
    std::unique_ptr<CRecordsetData> m_data;
    std::unique_ptr<CAnalysisData> m_analyses;

    // Reads the recordsets first, since their keys are needed to ask for each visit's images and
    // simulations. It is called again after simulations were added on the server, to bring them
    // into m_data. A failing QCOMPARE returns from this helper only; the calling slot goes on.
    void loadPatient()
    {
        QCOMPARE(m_data->loadRecordsetsFromServer(), 0);
        for (const CRecordset& recordset : m_data->getRecordsets()) {
            m_data->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
            QCOMPARE(m_data->loadRecordsetVTOSTODataListFromServer(recordset.getRecordsetKey()), 0);
        }
    }

private slots:
    void initTestCase()
    {
        kalvoraInitUifxResources();
        // The server has to run before its address and token are asked for, and the client needs
        // both before the first load below.
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_server.errorText()));
        const QString token = m_server.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(token);
        // The items under test are built without arguments and find client, settings and data
        // through this hub, so it is filled before a slot creates one. It gets plain pointers; the
        // objects stay owned by this class.
        CCommonstore& hub = CCommonstore::getInstance();
        hub.setHttpClient(&m_client);
        hub.setSettingData(&m_settings);
        m_data.reset(new CRecordsetData(&m_client));
        hub.setRecordsetData(m_data.get());
        m_analyses.reset(new CAnalysisData(&m_client));
        hub.setAnalysisData(m_analyses.get());
        QCOMPARE(m_analyses->loadAllAnalysisDataFromServer(true), 0);
        // The chart number is set before loadPatient, whose request for the recordsets names no
        // patient itself.
        QCOMPARE(m_data->setChartNo(kChart), 0);
        loadPatient();
    }
    void cleanupTestCase()
    {
        // The hub lets go of its pointers before the objects behind them are destroyed, so that it
        // is never left pointing at freed data.
        CCommonstore& hub = CCommonstore::getInstance();
        hub.setRecordsetData(nullptr);
        hub.setAnalysisData(nullptr);
        hub.setSettingData(nullptr);
        hub.setHttpClient(nullptr);
        m_data.reset();
        m_analyses.reset();
        m_server.stop();
    }

    // Only the traced visit has a row; it is checked and current, its
    // simulation row is keyed by both texts without a separator.
    void treeFromTheServer()
    {
        CControlitemSimulationData item;
        // Both spies are connected before the list is filled, because filling it already selects
        // the visit: the single signal of each kind counted below comes from that update.
        QSignalSpy selection(&item, &CControlitemSimulationData::signalSelectionChanged);
        QSignalSpy current(&item, &CControlitemSimulationData::signalCurrentSimulationDataChanged);
        item.updateSimulationDataList();
        QTreeWidget* tree = item.getTree();
        QCOMPARE(tree->objectName(), QStringLiteral("trvControlSimulationList"));
        QCOMPARE(tree->topLevelItemCount(), 1);
        QVERIFY(item.hasRecordsets());
        QTreeWidgetItem* top = tree->topLevelItem(0);
        const QString title = m_data->getRecordset(kTraced).toString(1);
        QCOMPARE(top->text(0), title);
        QCOMPARE(top->checkState(0), Qt::Checked);
        QCOMPARE(tree->currentItem(), top);
        QCOMPARE(selection.count(), 1);
        QCOMPARE(current.count(), 1);
        QCOMPARE(current.first().first().toString(), title);
        QCOMPARE(top->childCount(), 1);
        QTreeWidgetItem* plan = top->child(0);
        // Only the beginning is compared, as the row's text goes on after the bracket.
        QVERIFY(plan->text(0).startsWith(QStringLiteral("Plan A (")));
        QCOMPARE(plan->checkState(0), Qt::Unchecked);

        // Checking a row also makes it current: no setCurrentItem is called here, yet the last
        // signal and the current name are those of the plan.
        plan->setCheckState(0, Qt::Checked);
        QCOMPARE(current.last().first().toString(), title + plan->text(0));
        QCOMPARE(item.getCurrentSimulationDataName(), title + plan->text(0));
        // With false, both checked rows are returned in tree order: the visit at 0, the plan at 1.
        // With true, the same two checks give a single entry.
        const QVector<SSimulationDataItem> all = item.getCheckedSimulationDataList(false);
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(1).name, title + plan->text(0));
        QCOMPARE(all.at(1).vtosto.getName(), QStringLiteral("Plan A"));
        QCOMPARE(all.at(1).recordset.getRecordsetKey(), kTraced);
        // The visit's own row stands for no simulation, so its entry has an empty name and neither
        // an image nor a photo key.
        QVERIFY(all.at(0).vtosto.getName().isEmpty() && all.at(0).imageKey.isEmpty() && all.at(0).photoKey.isEmpty());
        QCOMPARE(item.getCheckedSimulationDataList(true).size(), 1);

        // Unchecking the selected current row moves the current row to the first checked one.
        plan->setCheckState(0, Qt::Unchecked);
        QVERIFY(!plan->isSelected());
        QCOMPARE(tree->currentItem(), top);

        // An unchecked row never stays current, and reports nothing.
        const int reported = current.count();
        // QTRY_COMPARE runs the event loop until the current row is back on the visit, so the item
        // may correct it after this call returns. The signal count is compared after that, to
        // include whatever was sent on the way.
        tree->setCurrentItem(plan);
        QTRY_COMPARE(tree->currentItem(), top);
        QCOMPARE(current.count(), reported);

        // Opacities go into the recordset's own row only; an unknown key changes nothing.
        const int selections = selection.count();
        item.setPhotoOpacity(SRecordsetKey(QDate(2020, 1, 1), 1), 0.9f);
        item.setPhotoOpacity(kTraced, 0.3f);
        item.setXRayOpacity(kTraced, 0.7f);
        // value() returns a copy of what the row holds, so it is read after the setters; a copy
        // taken earlier would still have the old opacities.
        const SRecordsetVTOSTO stored = top->data(0, Qt::UserRole).value<SRecordsetVTOSTO>();
        QCOMPARE(stored.vtosto.getPhotoOpacity(), 0.3f);
        QCOMPARE(stored.vtosto.getXRayOpacity(), 0.7f);
        QCOMPARE(plan->data(0, Qt::UserRole).value<SRecordsetVTOSTO>().vtosto.getPhotoOpacity(), 0.5f);
        QCOMPARE(selection.count(), selections);

        item.clearSimulationDataList();
        QCOMPARE(tree->topLevelItemCount(), 0);
        QVERIFY(!item.hasRecordsets());
    }

    // Enabling or disabling the list handles nothing pending: a key typed
    // meanwhile reaches its widget afterwards, from the program's own loop.
    void listEnabledHandlesNoInput()
    {
        CControlitemSimulationData item;
        item.updateSimulationDataList();
        QLineEdit typed;
        typed.show();
        // Both directions are tried. The field is cleared each round, or the "x" from the first
        // would make the isEmpty check of the second fail.
        for (const bool enabled : {false, true}) {
            typed.clear();
            // A posted event waits in the queue, which owns and deletes it, until an event loop
            // runs. If setListEnabled processed events itself, the "x" would already be in the
            // field at the isEmpty check.
            QCoreApplication::postEvent(&typed, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
            item.setListEnabled(enabled);
            QCOMPARE(item.getTree()->isEnabled(), enabled);
            QVERIFY(typed.text().isEmpty());
            QTRY_COMPARE(typed.text(), QStringLiteral("x"));
        }
    }

    // A tenth check is refused with the warning and undone without a selection signal.
    void nineAtMost()
    {
        // Adds "Plan 2" to "Plan 10", dated 1 to 9 March. With "Plan A" the visit then has ten
        // simulations, enough to go past the limit.
        for (int i = 1; i <= 9; ++i) {
            CRecordsetVTOSTO entry(QStringLiteral("Plan %1").arg(i + 1), QDateTime(QDate(2024, 3, i), QTime(9, 0)),
                                   QDateTime(QDate(2024, 3, i), QTime(9, 0)));
            QCOMPARE(m_data->addRecordsetVTOSTODataToServer(kTraced, entry), 0);
        }
        loadPatient();
        CControlitemSimulationData item;
        item.updateSimulationDataList();
        QTreeWidgetItem* top = item.getTree()->topLevelItem(0);
        QCOMPARE(top->childCount(), 10);
        // The visit's row is checked from the start and counts too, so eight simulations make nine
        // checks and the next one is the tenth.
        for (int i = 0; i < 8; ++i)
            top->child(i)->setCheckState(0, Qt::Checked);
        QCOMPARE(item.getCheckedSimulationDataList(false).size(), 9);

        // Connected only now, so the eight checks above are not counted.
        QSignalSpy selection(&item, &CControlitemSimulationData::signalSelectionChanged);
        CModalDriver driver;
        // The warning is raised within setCheckState, so the driver has to be ready before that
        // call.
        driver.expectMessage();
        top->child(8)->setCheckState(0, Qt::Checked);
        QCOMPARE(driver.messages().size(), 1);
        QCOMPARE(driver.messages().first().title, QStringLiteral("WARNING"));
        QCOMPARE(driver.messages().first().text, QStringLiteral("Maximum of 9 simulation data can be selected."));
        QCOMPARE(top->child(8)->checkState(0), Qt::Unchecked);
        QCOMPARE(selection.count(), 0);
        QCOMPARE(item.getCheckedSimulationDataList(false).size(), 9);

        // Unchecking one leaves eight, so the row refused before now fits as the ninth. Both steps
        // count as selection changes, hence the two signals.
        top->child(0)->setCheckState(0, Qt::Unchecked);
        top->child(8)->setCheckState(0, Qt::Checked);
        QCOMPARE(top->child(8)->checkState(0), Qt::Checked);
        QCOMPARE(item.getCheckedSimulationDataList(false).size(), 9);
        QCOMPARE(selection.count(), 2);
    }

    void typeItem()
    {
        CControlitemSimulationType item;
        QListWidget* guides = item.getGuidelineList();
        // The guide lines are requested from the server and arrive later, so the test waits for
        // them. The analyses were loaded in initTestCase and are compared without waiting.
        QTRY_COMPARE(guides->count(), 2);
        QCOMPARE(rowTexts(guides, Qt::DisplayRole), (QStringList{"S-N at S", "Frankfort at Or"}));
        QCOMPARE(rowTexts(guides, Qt::UserRole), (QStringList{"SN", "FH"}));
        QCOMPARE(rowTexts(item.getAnalysisList(), Qt::UserRole), (QStringList{"Steiner", "Downs", "Ricketts"}));
        const CAnalysis* steiner = m_analyses->getAnalysisByModalityAndName(QStringLiteral("Cephalo_Lateral"),
                                                                             QStringLiteral("Steiner"));
        QCOMPARE(item.getAnalysisList()->item(0)->text(), steiner->getLabel());
        auto* panRotate = item.findChild<QPushButton*>(QStringLiteral("btnControlItemReOrientation"));
        auto* reset = item.findChild<QPushButton*>(QStringLiteral("btnControlItemReset"));
        // In a button's text Qt takes a single & as the mark of a shortcut key; the doubled one is
        // displayed as one ampersand.
        QCOMPARE(panRotate->text(), QStringLiteral("Pan && Rotate"));
        QVERIFY(!reset->isEnabled());

        item.resetSelection();
        QCOMPARE(item.getCurrentItemName(), QStringLiteral("SN"));
        QCOMPARE(item.getCurrentItemLabel(), QStringLiteral("S-N at S"));

        // Connected after resetSelection, so its choice of the first guide line is not counted.
        QSignalSpy analysis(&item, &CControlitemSimulationType::signalTypeAnalysis);
        QSignalSpy changed(&item, &CControlitemSimulationType::signalTypeCurrentItemChanged);
        // Index 1 is the analysis tab. It has no current row yet, so the current name is empty
        // until row 1, "Downs", is chosen below.
        item.findChild<QTabWidget*>(QStringLiteral("tabSuperimpositionType"))->setCurrentIndex(1);
        QCOMPARE(analysis.count(), 1);
        QVERIFY(item.isAnalysisType());
        QVERIFY(item.getCurrentItemName().isEmpty());
        item.getAnalysisList()->setCurrentRow(1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(item.getCurrentItemName(), QStringLiteral("Downs"));

        QSignalSpy pan(&item, &CControlitemSimulationType::signalPanRotateClicked);
        // The button works as a switch: the first click reports true, the second false, and it
        // ends unchecked.
        panRotate->click();
        panRotate->click();
        QCOMPARE(pan.count(), 2);
        QCOMPARE(pan.at(0).first().toBool(), true);
        QCOMPARE(pan.at(1).first().toBool(), false);
        QVERIFY(!panRotate->isChecked());

        QSignalSpy resetClicked(&item, &CControlitemSimulationType::signalResetClicked);
        // click() does nothing on a disabled button, and this one starts disabled, so it is
        // enabled first.
        item.setResetEnabled(true);
        reset->click();
        QCOMPARE(resetClicked.count(), 1);
    }

    // A refused or failed list request leaves the guide lines empty.
    void failedGuidelineList_data()
    {
        QTest::addColumn<bool>("withServer");
        QTest::newRow("error reply") << true;
        QTest::newRow("not sent") << false;
    }
    void failedGuidelineList()
    {
        QFETCH(bool, withServer);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        // The reply has HTTP status 200 and a usable entry; only the errorCode of 3 marks it as
        // failed. An empty list therefore shows that the code is looked at before the entries.
        server.enqueueBytes(200, R"({"errorCode":3,"superimpositions":[{"name":"SN","label":"S-N"}]})",
                            "application/json");
        // Set before the item is built, as the item asks for its guide lines through the hub's
        // client. The null client is the "not sent" row.
        CCommonstore::getInstance().setHttpClient(withServer ? &client : nullptr);
        CControlitemSimulationType item;
        if (withServer)
            QTRY_COMPARE(server.requestCount(), 1);
        // That nothing is added cannot be waited for as a condition, so a short fixed time lets
        // the reply be handled first.
        QTest::qWait(50);
        QCOMPARE(item.getGuidelineList()->count(), 0);
        // The local client ends with this slot, so the shared one is put back for the slots that
        // follow.
        CCommonstore::getInstance().setHttpClient(&m_client);
    }

    void settingButtonAndImageForm()
    {
        CControlitemSuperimpositionSetting setting;
        QSignalSpy asked(&setting, &CControlitemSuperimpositionSetting::signalSuperimpositionSettings);
        setting.getButton()->click();
        setting.getButton()->click();
        QCOMPARE(asked.count(), 2);
        QCOMPARE(setting.getButton()->text(), QStringLiteral("Superimposition Settings"));

        CControlitemImage image;
        image.showPhotoOpacityOnly();
        QCOMPARE(image.findChild<QLabel*>(QStringLiteral("lblControlImageOpacity"))->text(),
                 QStringLiteral("Photo Opacity"));
        // isHidden is used because the form itself is never shown: isVisible would be false for
        // all its widgets, while isHidden tells the ones hidden on purpose.
        for (const char* hidden : {"sldControlImageBright", "lblControlImageContrastValue", "chkControlImageFilm",
                                   "chkControlImageMaxS", "chkFusionToOriginalImage"})
            QVERIFY2(image.findChild<QWidget*>(QString::fromLatin1(hidden))->isHidden(), hidden);
        for (const char* shown : {"sldControlImageOpacity", "sldControlXRayOpacity", "btnControlImageAnalisys",
                                  "btnControlImagePhoto", "btnControlImageXray"})
            QVERIFY2(!image.findChild<QWidget*>(QString::fromLatin1(shown))->isHidden(), shown);
        auto* xray = image.findChild<QSlider*>(QStringLiteral("sldControlXRayOpacity"));
        // The slider counts in hundredths: 0.37 puts it at 37, and moving it to 64 reads back as
        // 0.64.
        image.setXRayOpacity(0.37f);
        QCOMPARE(xray->value(), 37);
        xray->setValue(64);
        QCOMPARE(image.getXRayOpacity(), 0.64f);
        image.setOpacitySlidersEnabled(false);
        QVERIFY(!xray->isEnabled());
        // Enabling again does not switch on both sliders: each follows its own picture, so the
        // X-ray slider matches the X-ray button and the photo slider stays off.
        image.setOpacitySlidersEnabled(true);
        QCOMPARE(xray->isEnabled(), image.isXrayChecked());
        QVERIFY(!image.findChild<QSlider*>(QStringLiteral("sldControlImageOpacity"))->isEnabled()); // photo off
    }
};

KALVORA_TEST_MAIN(TestSuperimpositionItems)
#include "test_superimpositionitems.moc"
