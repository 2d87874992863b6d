// The analysis workspace's guideline and simple-landmark tabs offscreen on the
// imaging server stand-in: the lists and their moves, the detail panes, and a
// guideline edit saved through the workspace, refused for the viewer.
#include "canalysisdata.h"
#include "ceditorworkspaceanalysis.h"
#include "ceditornamedialog.h"
#include "ceditorworktabguideline.h"
#include "ceditorworktabmeasure.h"
#include "cparametersettingdialog.h"
#include "ceditorworktabsimple.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "modaldriver.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

using namespace kalvora;

namespace {

const QString kCeph = QStringLiteral("Cephalo_Lateral");

QStringList column(const QTableWidget* table, int col)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, col)->text();
    return out;
}

void selectByText(QTableWidget* table, const QString& text)
{
    const auto found = table->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        table->setCurrentItem(found.first());
}

QStringList groupChildren(const QTreeWidget* tree, const QString& group)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = tree->topLevelItem(i);
        if (top->text(0) != group)
            continue;
        for (int c = 0; c < top->childCount(); ++c)
            out << top->child(c)->text(0);
    }
    return out;
}

void answerName(CModalDriver& driver, const QString& text)
{
    driver.expect([text](QWidget* widget) {
        auto* dialog = qobject_cast<CEditorNameDialog*>(widget);
        if (!dialog)
            return false;
        dialog->lineEdit()->setText(text);
        dialog->accept();
        return true;
    });
}

} // namespace

class TestFormularyWorkTabs : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;

    // The analysis updates the stand-in was sent since the log was emptied.
    int analysisPuts() const
    {
        return ktest::countLoggedRequests(m_requestLog, QStringLiteral("PUT"), QStringLiteral("/api/v1/zezedor/analyses"));
    }

    QString m_requestLog;

private slots:
    void initTestCase()
    {
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.log");
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
    }

    void guidelineLists()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CEditorWorkTabGuideline tab;
        const auto& ui = tab.form();
        tab.setAnalysisData(kCeph, &registry);
        QCOMPARE(ui.cmbEditorAnalysis->itemText(0), QStringLiteral("All"));
        QCOMPARE(ui.cmbEditorAnalysis->count(), registry.getAnalysesByModality(kCeph).size() + 1);
        QCOMPARE(ui.tbwEditorAnalysisGuidelineAll->rowCount(), registry.getGuidelinesByModality(kCeph).size());
        QVERIFY(!ui.btnEditorListContain->isEnabled());

        tab.setAnalysis(QStringLiteral("Steiner"), QStringLiteral("Steiner Analysis"));
        QCOMPARE(ui.lblEditorAnalysisSelected->text(), QStringLiteral("Steiner Analysis"));
        const QStringList left = column(ui.tbwEditorAnalysisGuideline, 0);
        QCOMPARE(left.first(), QStringLiteral("S-N line"));
        QCOMPARE(tab.getGuidelineNames(), registry.getAnalysisByModalityAndName(kCeph, "Steiner")->getGuidelineNames());
        for (const QString& offered : column(ui.tbwEditorAnalysisGuidelineAll, 0))
            QVERIFY(!left.contains(offered));

        // An unknown analysis changes only the heading.
        tab.setAnalysis(QStringLiteral("Nowhere"), QStringLiteral("Nowhere"));
        QCOMPARE(column(ui.tbwEditorAnalysisGuideline, 0), left);

        tab.setEditMode(true);
        // The filter of another analysis, then "All" again.
        ui.cmbEditorAnalysis->setCurrentIndex(ui.cmbEditorAnalysis->findText(QStringLiteral("Downs Analysis")));
        const QStringList downsOnly = column(ui.tbwEditorAnalysisGuidelineAll, 0);
        QVERIFY(downsOnly.contains(QStringLiteral("Frankfort horizontal")));
        QVERIFY(!downsOnly.contains(QStringLiteral("S-N line")));
        ui.cmbEditorAnalysis->setCurrentIndex(0);
        QCOMPARE(ui.tbwEditorAnalysisGuidelineAll->rowCount(),
                 registry.getGuidelinesByModality(kCeph).size() - left.size());

        // The last candidate moved in: the right selection stays on the new last row.
        const int candidates = ui.tbwEditorAnalysisGuidelineAll->rowCount();
        ui.tbwEditorAnalysisGuidelineAll->selectRow(candidates - 1);
        const QString moved = ui.tbwEditorAnalysisGuidelineAll->item(candidates - 1, 0)->text();
        ui.btnEditorListContain->click();
        QCOMPARE(column(ui.tbwEditorAnalysisGuideline, 0).last(), moved);
        QCOMPARE(ui.tbwEditorAnalysisGuidelineAll->currentRow(), candidates - 2);
        QCOMPARE(ui.edtEditorGuidelineName->text(), moved);

        // Up on the first row and Down on the last change nothing.
        ui.tbwEditorAnalysisGuideline->selectRow(0);
        QVERIFY(!ui.btnEditorListUp->isEnabled());
        ui.btnEditorListUp->click();
        QCOMPARE(column(ui.tbwEditorAnalysisGuideline, 0).first(), QStringLiteral("S-N line"));
        ui.btnEditorListDown->click();
        QCOMPARE(column(ui.tbwEditorAnalysisGuideline, 0).at(1), QStringLiteral("S-N line"));
        const int last = ui.tbwEditorAnalysisGuideline->rowCount() - 1;
        ui.tbwEditorAnalysisGuideline->selectRow(last);
        ui.btnEditorListDown->click();
        QCOMPARE(ui.tbwEditorAnalysisGuideline->currentRow(), last);
        ui.btnEditorListRelieve->click();
        QVERIFY(!column(ui.tbwEditorAnalysisGuideline, 0).contains(moved));
        QVERIFY(column(ui.tbwEditorAnalysisGuidelineAll, 0).contains(moved));

        // A line shows its two landmarks by label.
        ui.tbwEditorAnalysisGuideline->selectRow(ui.tbwEditorAnalysisGuideline->findItems("S-N line", Qt::MatchExactly).first()->row());
        QCOMPARE(ui.stwAnalysisGuidLineType->currentIndex(), 0);
        QCOMPARE(ui.edtEditorGuidelineA->text(), registry.getLandmarkLabelByName(QStringLiteral("S")));
        QCOMPARE(ui.edtEditorGuidelineB->text(), registry.getLandmarkLabelByName(QStringLiteral("N")));
    }

    void longDescriptionIsCut()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CGuideline* sn = registry.getGuidelineByModalityAndName(kCeph, QStringLiteral("SN"));
        sn->setDescription(QString(600, QLatin1Char('d')));
        CEditorWorkTabGuideline tab;
        tab.setAnalysisData(kCeph, &registry);
        tab.setAnalysis(QStringLiteral("Steiner"), QStringLiteral("Steiner Analysis"));
        tab.form().tbwEditorAnalysisGuideline->selectRow(0);
        QCOMPARE(tab.form().edtEditorGuidelineDescription->toPlainText().size(), 512);
    }

    void simpleLandmarks()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CEditorWorkTabSimple tab;
        const auto& ui = tab.form();
        tab.setAnalysisData(kCeph, &registry);
        QCOMPARE(ui.tbwEditorAnalysisLandmark->rowCount(), 0);
        tab.setAnalysis(QStringLiteral("Steiner"));
        const QVector<QString> names = registry.getSimpleLandmarkListByAnalysis(kCeph, QStringLiteral("Steiner"));
        QCOMPARE(ui.tbwEditorAnalysisLandmark->rowCount(), names.size());
        QVERIFY(!names.isEmpty());
        QCOMPARE(column(ui.tbwEditorAnalysisLandmark, 0).count(QStringLiteral("HL")), names.size());
        ui.tbwEditorAnalysisLandmark->selectRow(0);
        const CLandmark* first = registry.getLandmarkByModalityAndName(kCeph, names.first());
        QCOMPARE(ui.edtEditorLandmarkName->text(), first->getLabel());
        QCOMPARE(ui.cmbEditorLandmarkType->currentData().toInt(), first->typeIndex());
        QVERIFY(!ui.cmbEditorLandmarkType->isEnabled());
    }

    void measurementGroups()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CModalDriver driver;
        CEditorWorkTabMeasure tab;
        const auto& ui = tab.form();
        tab.setAnalysisData(kCeph, &registry);
        QVERIFY(ui.btnParameter->isEnabled());
        QCOMPARE(ui.tbwEditorAnalysisMeasureAll->rowCount(), registry.getMeasurementsByModality(kCeph).size());
        tab.setAnalysis(QStringLiteral("Steiner"), QStringLiteral("Steiner Analysis"));
        QCOMPARE(tab.getGroupNames(), QStringList({"Skeletal", "Dental", "Soft tissue"}));
        const QStringList skeletal = groupChildren(ui.trwEditorAnalysisMeasure, QStringLiteral("Skeletal"));
        QCOMPARE(skeletal.first(), registry.getMeasurementLabelByName(QStringLiteral("SNA")));
        QVERIFY(!column(ui.tbwEditorAnalysisMeasureAll, 0).contains(skeletal.first()));
        QCOMPARE(ui.edtEditorMeasureName->text(), skeletal.first());

        // The parameter dialog opens while not editing.
        driver.expect([](QWidget* widget) {
            auto* dialog = qobject_cast<CParameterSettingDialog*>(widget);
            if (dialog)
                dialog->reject();
            return dialog != nullptr;
        });
        ui.btnParameter->click();
        QTRY_VERIFY(!driver.pending());

        tab.setEditMode(true);
        QVERIFY(!ui.btnParameter->isEnabled());
        answerName(driver, QStringLiteral("  New  "));
        ui.btnEditorAnalysisAddGroup->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(tab.getGroupNames().last(), QStringLiteral("New"));
        answerName(driver, QStringLiteral("New"));
        driver.expectMessage();
        ui.btnEditorAnalysisAddGroup->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The group name already exists."));

        // Renaming a group to its own name is refused.
        ui.trwEditorAnalysisMeasure->setCurrentItem(ui.trwEditorAnalysisMeasure->topLevelItem(3));
        answerName(driver, QStringLiteral("New"));
        driver.expectMessage();
        QVERIFY(QMetaObject::invokeMethod(&tab, "slotRenameGroup"));
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The group name already exists."));

        // Contain with the last table row: the new last row stays selected.
        ui.trwEditorAnalysisMeasure->setCurrentItem(ui.trwEditorAnalysisMeasure->topLevelItem(3));
        const int rows = ui.tbwEditorAnalysisMeasureAll->rowCount();
        ui.tbwEditorAnalysisMeasureAll->selectRow(rows - 1);
        const QString moved = ui.tbwEditorAnalysisMeasureAll->item(rows - 1, 0)->text();
        ui.trwEditorAnalysisMeasure->setCurrentItem(ui.trwEditorAnalysisMeasure->topLevelItem(3));
        ui.btnEditorListContain->click();
        QCOMPARE(groupChildren(ui.trwEditorAnalysisMeasure, QStringLiteral("New")), QStringList({moved}));
        QCOMPARE(ui.tbwEditorAnalysisMeasureAll->currentRow(), rows - 2);

        // Up on the first measurement of a group moves it to the end of the one before.
        const QString firstDental = groupChildren(ui.trwEditorAnalysisMeasure, QStringLiteral("Dental")).first();
        ui.trwEditorAnalysisMeasure->setCurrentItem(
            ui.trwEditorAnalysisMeasure->findItems(firstDental, Qt::MatchExactly | Qt::MatchRecursive).first());
        ui.btnEditorListUp->click();
        QCOMPARE(groupChildren(ui.trwEditorAnalysisMeasure, QStringLiteral("Skeletal")).last(), firstDental);
        ui.btnEditorListDown->click();
        QCOMPARE(groupChildren(ui.trwEditorAnalysisMeasure, QStringLiteral("Dental")).first(), firstDental);

        // Relieve offers it again, the table in ascending order.
        ui.trwEditorAnalysisMeasure->setCurrentItem(
            ui.trwEditorAnalysisMeasure->findItems(moved, Qt::MatchExactly | Qt::MatchRecursive).first());
        ui.btnEditorListRelieve->click();
        QStringList offered = column(ui.tbwEditorAnalysisMeasureAll, 0);
        QVERIFY(offered.contains(moved));
        QStringList sorted = offered;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(offered, sorted);

        const QVector<SEditedMeasurementsGroup> groups = tab.getEditedMeasurementGroups();
        QCOMPARE(groups.size(), 4);
        QCOMPARE(groups.first().measurementNames.first(), QStringLiteral("SNA"));
    }

    // The workspace saves edited groups, the group order after the update.
    void measurementSaveThroughTheWorkspace()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CAnalysis mine(&m_client, kCeph, QStringLiteral("Groups"), QStringLiteral("Groups"), true, false);
        mine.clearGroupsAndGuidelines();
        SMeasurementsGroupItem sna;
        sna.name = sna.label = QStringLiteral("SNA");
        sna.displayedOrder = 1;
        mine.setMeasurementGroups({SMeasurementsGroup{QStringLiteral("G"), {sna}}});
        QVERIFY(registry.addAnalysis(&mine));
        QCOMPARE(registry.reloadAnalyses(), 0);

        CModalDriver driver;
        CEditorWorkspaceAnalysis workspace(0, &registry);
        workspace.setAnalysisType(kCeph);
        workspace.selectItem(QStringLiteral("Groups"));
        CEditorWorkTabMeasure* tab = workspace.measureTab();
        QCOMPARE(tab->getGroupNames(), QStringList({"G"}));
        QVERIFY(workspace.modifyItem());
        const auto& ui = tab->form();
        answerName(driver, QStringLiteral("H"));
        ui.btnEditorAnalysisAddGroup->click();
        QTRY_VERIFY(!driver.pending());
        ui.trwEditorAnalysisMeasure->setCurrentItem(ui.trwEditorAnalysisMeasure->topLevelItem(1));
        selectByText(ui.tbwEditorAnalysisMeasureAll, registry.getMeasurementLabelByName(QStringLiteral("SNB")));
        ui.trwEditorAnalysisMeasure->setCurrentItem(ui.trwEditorAnalysisMeasure->topLevelItem(1));
        ui.btnEditorListContain->click();
        ui.btnEditorAnalysisMeasureSave->click();
        QVERIFY(workspace.isChanged());
        CAnalysisData fresh(&m_client);
        QCOMPARE(fresh.loadAllAnalysisDataFromServer(false), 0);
        const QVector<SEditedMeasurementsGroup> stored =
            fresh.getAnalysisByModalityAndName(kCeph, QStringLiteral("Groups"))->getEditedMeasurementGroups();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(1).name, QStringLiteral("H"));
        QCOMPARE(stored.at(1).measurementNames, QStringList({"SNB"}));

        // Refused for the viewer: warned, no group order sent, the stored groups shown.
        m_client.setBearerToken(m_server.requestUserToken(m_server.viewerUser(), m_server.password()));
        QVERIFY(workspace.modifyItem());
        answerName(driver, QStringLiteral("I"));
        ui.btnEditorAnalysisAddGroup->click();
        QTRY_VERIFY(!driver.pending());
        driver.expectMessage();
        ui.btnEditorAnalysisMeasureSave->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The measurement groups of the analysis could not be saved."));
        QCOMPARE(tab->getGroupNames(), QStringList({"G", "H"}));
        m_client.setBearerToken(m_server.requestUserToken());
    }

    // The workspace saves an edited guideline list; a refusal restores it.
    void guidelineSaveThroughTheWorkspace()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CAnalysis mine(&m_client, kCeph, QStringLiteral("Guides"), QStringLiteral("Guides"), true, false);
        mine.clearGroupsAndGuidelines();
        mine.setStoredGuidelineNames({QStringLiteral("SN"), QStringLiteral("NA")});
        QVERIFY(registry.addAnalysis(&mine));
        QCOMPARE(registry.reloadAnalyses(), 0);

        CModalDriver driver;
        CEditorWorkspaceAnalysis workspace(0, &registry);
        QSignalSpy finished(&workspace, &CEditorWorkspaceAnalysis::signalFinishEdit);
        workspace.setAnalysisType(kCeph);
        workspace.selectItem(QStringLiteral("Guides"));
        CEditorWorkTabGuideline* tab = workspace.guidelineTab();
        QCOMPARE(tab->getGuidelineNames(), QStringList({"SN", "NA"}));

        // Not on the simple tab, and not on a program's analysis.
        workspace.tabWidget()->setCurrentIndex(2);
        driver.expectMessage();
        QVERIFY(!workspace.modifyItem());
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The simple landmark cannot be modified."));
        workspace.tabWidget()->setCurrentIndex(1);
        QVERIFY(workspace.modifyItem());
        QVERIFY(!workspace.table()->isEnabled());
        QVERIFY(!workspace.tabWidget()->isTabEnabled(0) && !workspace.tabWidget()->isTabEnabled(2));
        tab->form().tbwEditorAnalysisGuideline->selectRow(1);
        tab->form().btnEditorListRelieve->click();
        tab->form().btnEditorAnalysisMeasureSave->click();
        QVERIFY(workspace.table()->isEnabled());
        QVERIFY(workspace.isChanged());
        CAnalysisData fresh(&m_client);
        QCOMPARE(fresh.loadAllAnalysisDataFromServer(false), 0);
        QCOMPARE(fresh.getAnalysisByModalityAndName(kCeph, QStringLiteral("Guides"))->getGuidelineNames(),
                 QStringList({"SN"}));

        // Cancel asks and shows the stored list again.
        QVERIFY(workspace.modifyItem());
        tab->form().tbwEditorAnalysisGuideline->selectRow(0);
        tab->form().btnEditorListRelieve->click();
        driver.expectMessage();
        tab->form().btnEditorAnalysisMeasureCancel->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Are you sure you want to discard the changes?"));
        QCOMPARE(tab->getGuidelineNames(), QStringList({"SN"}));

        // A refused save: warned, and the analysis keeps the stored names.
        m_client.setBearerToken(m_server.requestUserToken(m_server.viewerUser(), m_server.password()));
        QVERIFY(workspace.modifyItem());
        tab->form().tbwEditorAnalysisGuideline->selectRow(0);
        tab->form().btnEditorListRelieve->click();
        driver.expectMessage();
        tab->form().btnEditorAnalysisMeasureSave->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The guidelines of the analysis could not be saved."));
        QCOMPARE(workspace.currentAnalysis()->getGuidelineNames(), QStringList({"SN"}));
        QCOMPARE(tab->getGuidelineNames(), QStringList({"SN"}));
        m_client.setBearerToken(m_server.requestUserToken());
        QVERIFY(finished.count() >= 4);
    }

    // Another workstation changes the analysis after this one showed it; this
    // one drops a guideline: only the fields each changed are stored, a field
    // both changed asks and stores the answer, and a save the server holds
    // already sends nothing.
    void analysisStoredElsewhere_data()
    {
        QTest::addColumn<QString>("theirLabel");
        QTest::addColumn<QString>("theirDrop");
        QTest::addColumn<QString>("myDrop");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("guidelines");
        QTest::addColumn<int>("puts");
        QTest::newRow("other field") << "Merged B" << "" << "NA" << "" << "Merged B" << QStringList {"SN"} << 1;
        QTest::newRow("both, kept") << "" << "SN" << "NA" << "Keep the Other Analysis" << "" << QStringList {"NA"} << 0;
        QTest::newRow("both, replaced") << "" << "SN" << "NA" << "Replace with Mine" << "" << QStringList {"SN"} << 1;
        QTest::newRow("same change") << "" << "NA" << "NA" << "" << "" << QStringList {"SN"} << 0;
    }

    void analysisStoredElsewhere()
    {
        QFETCH(QString, theirLabel);
        QFETCH(QString, theirDrop);
        QFETCH(QString, myDrop);
        QFETCH(QString, answer);
        QFETCH(QString, label);
        QFETCH(QStringList, guidelines);
        QFETCH(int, puts);
        const QString name = QStringLiteral("Merged") + QString::fromLatin1(QTest::currentDataTag()).remove(QRegularExpression(QStringLiteral("[^a-z]")));
        const QString shown = QString::fromLatin1(QTest::currentDataTag());
        if (label.isEmpty())
            label = shown;
        CAnalysisData mine(&m_client);
        QCOMPARE(mine.loadAllAnalysisDataFromServer(false), 0);
        {
            CAnalysis made(&m_client, kCeph, name, shown, true, false);
            made.clearGroupsAndGuidelines();
            made.setStoredGuidelineNames({QStringLiteral("SN"), QStringLiteral("NA")});
            QVERIFY(mine.addAnalysis(&made));
        }
        QCOMPARE(mine.reloadAnalyses(), 0);
        CModalDriver driver;
        CEditorWorkspaceAnalysis workspace(0, &mine);
        workspace.setAnalysisType(kCeph);
        workspace.selectItem(shown);
        workspace.tabWidget()->setCurrentIndex(1);
        CEditorWorkTabGuideline* tab = workspace.guidelineTab();
        QCOMPARE(tab->getGuidelineNames(), QStringList({"SN", "NA"}));

        CAnalysisData other(&m_client);
        QCOMPARE(other.loadAllAnalysisDataFromServer(false), 0);
        CAnalysis* theirs = other.getAnalysisByModalityAndName(kCeph, name);
        QVERIFY(theirs);
        if (!theirLabel.isEmpty())
            theirs->setLabel(theirLabel);
        QStringList theirGuidelines = theirs->getGuidelineNames();
        theirGuidelines.removeAll(theirDrop);
        theirs->setGuidelineNames(theirGuidelines);
        QVERIFY(other.updateAnalysis(theirs, false));

        QVERIFY(workspace.modifyItem());
        const int row = tab->getGuidelineNames().indexOf(myDrop);
        QVERIFY(row >= 0);
        tab->form().tbwEditorAnalysisGuideline->selectRow(row);
        tab->form().btnEditorListRelieve->click();
        QStringList asked;
        if (!answer.isEmpty())
            driver.expectAnswer(answer, &asked);
        QFile::remove(m_requestLog);
        tab->form().btnEditorAnalysisMeasureSave->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
        if (!asked.isEmpty())
            QVERIFY2(asked.first().contains(QLatin1String("guidelines")), qPrintable(asked.first()));
        QCOMPARE(analysisPuts(), puts);

        CAnalysisData fresh(&m_client);
        QCOMPARE(fresh.loadAllAnalysisDataFromServer(false), 0);
        const CAnalysis* now = fresh.getAnalysisByModalityAndName(kCeph, name);
        QVERIFY(now);
        QCOMPARE(now->getLabel(), label);
        QStringList stored = now->getGuidelineNames();
        stored.sort();
        QCOMPARE(stored, guidelines);
        // This editor shows what is stored.
        QStringList held = tab->getGuidelineNames();
        held.sort();
        QCOMPARE(held, guidelines);
    }
};

KALVORA_TEST_MAIN(TestFormularyWorkTabs)
#include "test_worktabs.moc"
