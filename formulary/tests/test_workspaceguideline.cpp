// The guideline workspace offscreen on the imaging server stand-in: the
// lists, a line and an arc added and read back from the server, copy-add,
// the name checks, the refusals for program guidelines and guidelines in use,
// delete, and a refused save that puts the guideline back.
#include "canalysisdata.h"
#include "ceditorworkspaceguideline.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "modaldriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QValidator>
#include <QtTest>

using namespace kalvora;

namespace {

const QString kCeph = QStringLiteral("Cephalo_Lateral");

// Reads the labels in the order shown, so a compare of two lists checks the order as well as the
// content.
QStringList rows(const QTableWidget* table)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, 0)->text();
    return out;
}

// Looks for the label users see, not the guideline's name. The check returns from this helper
// alone, so the calling test goes on with the failure recorded.
void selectLabel(QTableWidget* table, const QString& label)
{
    const auto found = table->findItems(label, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(label));
    table->setCurrentItem(found.first());
}

void choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
}

// The caller provides the registry because the returned pointer leads into it, and it has to
// outlive the pointer. A failed load gives null, as the callers check.
CGuideline* stored(kprestclient::CHttpClient* client, const QString& name, CAnalysisData* fresh)
{
    if (fresh->loadAllAnalysisDataFromServer(false) != 0)
        return nullptr;
    Q_UNUSED(client)
    return fresh->getGuidelineByModalityAndName(kCeph, name);
}

} // namespace

// The slots share the server and run in order, so guidelines one adds and does not delete are
// still there for the next. Each slot loads its own registry.
class TestFormularyWorkspaceGuideline : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
    }

    void listsAndEditing()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CModalDriver driver;
        // The first argument is the editing mode. With 0 the guidelines of the program are refused
        // for modify and delete; inUse() passes 1.
        CEditorWorkspaceGuideline workspace(0, &registry);
        // Watched from the start, as the counts further down are totals: one after the refused
        // modify, two once the line is saved.
        QSignalSpy finished(&workspace, &CEditorWorkspaceGuideline::signalFinishEdit);
        const CEditorWorkspaceGuideline::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);
        QCOMPARE(ui.cmbEditorAnalysisType->itemText(0), QStringLiteral("All"));
        // One more than the modality's analyses, for the entry "All" at the top that turns the
        // filter off.
        QCOMPARE(ui.cmbEditorAnalysisType->count(), registry.getAnalysesByModality(kCeph).size() + 1);
        QCOMPARE(ui.tbwEditorGuidelineList->rowCount(), registry.getGuidelinesByModality(kCeph).size());
        QCOMPARE(ui.tbwEditorGuidelineList->currentRow(), 0);
        QVERIFY(!ui.edtEditorGuidelineName->text().isEmpty());
        QVERIFY(!ui.btnEditorGuidelineSave->isEnabled() && ui.tbwEditorGuidelineList->isEnabled());
        QStringList centres;
        for (int i = 0; i < ui.cmbEditorGuidearcA->count(); ++i) {
            centres << ui.cmbEditorGuidearcA->itemText(i);
            // The box shows labels and carries names as item data, so the landmark is looked up by
            // the data. Outlines must not be offered as the centre of an arc.
            const CLandmark* l = registry.getLandmarkByModalityAndName(kCeph, ui.cmbEditorGuidearcA->itemData(i).toString());
            QVERIFY(l && l->getType() != CLandmark::eSkeletonOutline && l->getType() != CLandmark::eSoftTissueOutline);
        }
        QStringList sorted = centres;
        sorted.sort();
        QCOMPARE(centres, sorted);

        // The filter of one analysis is kept for the same modality.
        ui.cmbEditorAnalysisType->setCurrentIndex(ui.cmbEditorAnalysisType->findText(QStringLiteral("Downs Analysis")));
        const QStringList downs = rows(ui.tbwEditorGuidelineList);
        workspace.setAnalysisType(kCeph);
        QCOMPARE(ui.cmbEditorAnalysisType->currentText(), QStringLiteral("Downs Analysis"));
        QCOMPARE(rows(ui.tbwEditorGuidelineList), downs);
        // The filter goes back to "All" so that the guidelines added below, which no analysis uses
        // yet, are not hidden by it.
        ui.cmbEditorAnalysisType->setCurrentIndex(0);

        // Program guidelines are neither modified nor deleted.
        driver.expectMessage();
        QVERIFY(!workspace.modifyItem());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The item provided by the program cannot be modified."));
        // The end of the edit is reported even though the edit was refused, so whoever waits for
        // the signal is not left waiting.
        QCOMPARE(finished.count(), 1);
        driver.expectMessage();
        workspace.deleteItem();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The item provided by the program cannot be deleted."));

        // A line of 25.4 mm before A and infinite after B.
        workspace.addItem();
        QVERIFY(ui.btnEditorGuidelineSave->isEnabled() && !ui.tbwEditorGuidelineList->isEnabled());
        QCOMPARE(ui.cmbEditorGuidelineStart->currentData().toInt(), 2);
        // The blanks around the name are there to be cut off: the saved item reads "My line".
        ui.edtEditorGuidelineName->setText(QStringLiteral(" My line "));
        choose(ui.cmbEditorGuidelineA, 0);
        choose(ui.cmbEditorGuidelineB, 1);
        // Entries are chosen by their data and not their position. 1 asks for a length and shows
        // its field, 0 means infinite and hides it.
        ui.cmbEditorGuidelineStart->setCurrentIndex(ui.cmbEditorGuidelineStart->findData(1));
        // isHidden() is used because the workspace is not shown in this test: isVisible() would be
        // false for every field, whatever the page decided.
        QVERIFY(!ui.edtEditorStartLine->isHidden());
        ui.edtEditorStartLine->setText(QStringLiteral("25.4"));
        ui.cmbEditorGuidelineEnd->setCurrentIndex(ui.cmbEditorGuidelineEnd->findData(0));
        QVERIFY(ui.edtEditorEndLine->isHidden());
        ui.btnEditorGuidelineSave->click();
        QCOMPARE(finished.count(), 2);
        QCOMPARE(ui.tbwEditorGuidelineList->currentItem()->text(), QStringLiteral("My line"));
        QCOMPARE(ui.edtEditorStartLine->text(), QStringLiteral("25.4"));
        {
            CAnalysisData fresh(&m_client);
            const CGuideline* line = stored(&m_client, QStringLiteral("My line"), &fresh);
            QVERIFY(line);
            // The length is typed in millimetres and stored in another unit: 25.4 becomes
            // 0.999998, about one inch, while the page shows 25.4 again. QCOMPARE allows floats a
            // small relative difference.
            QCOMPARE(line->getStarting(), 0.999998f);
            // An infinite end is stored as -1 and not as a length.
            QCOMPARE(line->getEnding(), -1.0f);
            QCOMPARE(line->getParams().size(), 2);
            QVERIFY(line->isUserAdded());
        }

        // An arc takes its radius by the measurement's name and shows its label.
        workspace.addItem();
        ui.edtEditorGuidelineName->setText(QStringLiteral("My arc"));
        ui.cmbEditorGuidelineTypeContent->setCurrentIndex(1);
        QCOMPARE(ui.stwAnalysisGuidelineType->currentIndex(), 1);
        choose(ui.cmbEditorGuidearcA, 0);
        // Searched by name, as the box shows the label, which may read differently.
        const int sna = ui.cmbEditorGuidearcB->findData(QStringLiteral("SNA"));
        QVERIFY(sna >= 0);
        choose(ui.cmbEditorGuidearcB, sna);
        const QValidator* angles = ui.edtEditorGuidearcStart->validator();
        // One above the range, one below it and one that is not whole: angles are typed as whole
        // degrees up to 360.
        for (const char* text : {"361", "-1", "1.5"}) {
            QString t = QLatin1String(text);
            int pos = t.size();
            QCOMPARE(angles->validate(t, pos), QValidator::Invalid);
        }
        ui.edtEditorGuidearcStart->setText(QStringLiteral("10"));
        ui.edtEditorGuidearcAngle->setText(QStringLiteral("360"));
        ui.btnEditorGuidelineSave->click();
        {
            CAnalysisData fresh(&m_client);
            const CGuideline* arc = stored(&m_client, QStringLiteral("My arc"), &fresh);
            QVERIFY(arc);
            // The first parameter is the centre and the second the radius. It must hold the name
            // of the measurement, so that the arc does not depend on the label shown.
            QCOMPARE(arc->getParams().value(1), (SFormulaParam {QStringLiteral("measurement"), QStringLiteral("SNA")}));
            // For an arc the angle is kept in the ending, in degrees as typed, without the
            // conversion that a line's length gets.
            QCOMPARE(arc->getEnding(), 360.0f);
        }
        QCOMPARE(ui.cmbEditorGuidearcB->currentText(), registry.getMeasurementLabelByName(QStringLiteral("SNA")));

        // Copy-add proposes " copy" until unused; the name checks.
        selectLabel(ui.tbwEditorGuidelineList, QStringLiteral("My line"));
        QVERIFY(workspace.copyAddItem());
        QCOMPARE(ui.edtEditorGuidelineName->text(), QStringLiteral("My line copy"));
        // The label belongs to another guideline, so the save is refused and editing stays on with
        // the text still there to be corrected.
        ui.edtEditorGuidelineName->setText(QStringLiteral("My arc"));
        driver.expectMessage();
        ui.btnEditorGuidelineSave->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("A method with the same name already exists. My arc(My arc)"));
        QVERIFY(workspace.isEditing());
        ui.edtEditorGuidelineName->clear();
        driver.expectMessage();
        ui.btnEditorGuidelineSave->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Please enter the name."));
        // Leaving an edit with Cancel brings up a box as well, so an answer has to be armed. That
        // nothing is pending afterwards shows that the box did come.
        driver.expectMessage();
        ui.btnEditorGuidelineCancel->click();
        QVERIFY(!workspace.isEditing());
        QVERIFY(!driver.pending());

        // Modify keeps its own label; a refused save puts the guideline back.
        selectLabel(ui.tbwEditorGuidelineList, QStringLiteral("My arc"));
        QVERIFY(workspace.modifyItem());
        // The same label is set again on purpose: the check for duplicates must not count the
        // guideline being edited.
        ui.edtEditorGuidelineName->setText(QStringLiteral("My arc"));
        ui.edtEditorGuidearcAngle->setText(QStringLiteral("90"));
        ui.btnEditorGuidelineSave->click();
        QVERIFY(!workspace.isEditing());
        QCOMPARE(registry.getGuidelineByModalityAndName(kCeph, QStringLiteral("My arc"))->getEnding(), 90.0f);
        // Starting the edit works with the viewer's token too; the refusal comes when the save
        // reaches the server.
        m_client.setBearerToken(m_server.requestUserToken(m_server.viewerUser(), m_server.password()));
        QVERIFY(workspace.modifyItem());
        ui.edtEditorGuidelineName->setText(QStringLiteral("Renamed arc"));
        driver.expectMessage();
        ui.btnEditorGuidelineSave->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The guideline could not be saved."));
        // The registry is asked as well as the page, since the new label was to be written there.
        // Both must be back at "My arc".
        QCOMPARE(registry.getGuidelineByModalityAndName(kCeph, QStringLiteral("My arc"))->getLabel(), QStringLiteral("My arc"));
        QCOMPARE(ui.edtEditorGuidelineName->text(), QStringLiteral("My arc"));
        // The delete below and the slots that follow save again and need this token.
        m_client.setBearerToken(m_server.requestUserToken());

        // Delete asks; the last row deleted selects the new last row.
        const int before = ui.tbwEditorGuidelineList->rowCount();
        selectLabel(ui.tbwEditorGuidelineList, QStringLiteral("My line"));
        driver.expectMessage();
        workspace.deleteItem();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Are you sure you want to delete the selected item ?"));
        QCOMPARE(ui.tbwEditorGuidelineList->rowCount(), before - 1);
        QVERIFY(!rows(ui.tbwEditorGuidelineList).contains(QStringLiteral("My line")));
        QVERIFY(!driver.pending());
    }

    // With editing mode 1 program guidelines may be deleted, but not while
    // an analysis uses them.
    // Another workstation moves a guideline's end after this one read it;
    // this one renames it: the save asks nothing and both changes are stored.
    void storedElsewhereOtherFieldsStay()
    {
        CAnalysisData other(&m_client);
        QCOMPARE(other.loadAllAnalysisDataFromServer(false), 0);
        CModalDriver driver;
        {
            CEditorWorkspaceGuideline workspace(0, &other);
            const CEditorWorkspaceGuideline::SForm& ui = workspace.form();
            workspace.setAnalysisType(kCeph);
            workspace.addItem();
            ui.edtEditorGuidelineName->setText(QStringLiteral("Shared line"));
            choose(ui.cmbEditorGuidelineA, 0);
            choose(ui.cmbEditorGuidelineB, 1);
            ui.btnEditorGuidelineSave->click();
            QVERIFY(!workspace.isEditing());
        }
        CAnalysisData mine(&m_client);
        QCOMPARE(mine.loadAllAnalysisDataFromServer(false), 0);
        // The label is about to change, so the guideline is followed by its name, which stays the
        // same through the rename.
        const QString name = mine.getGuidelineNameByLabel(QStringLiteral("Shared line"));
        QVERIFY(!name.isEmpty());
        {
            CGuideline* theirs = other.getGuidelineByModalityAndName(kCeph, name);
            QVERIFY(theirs);
            // Changed directly in the other registry, so the page under test has no way to know of
            // it before its save.
            theirs->setEnding(12.5f);
            QVERIFY(other.modifyGuideline(theirs));
        }
        CEditorWorkspaceGuideline workspace(0, &mine);
        const CEditorWorkspaceGuideline::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);
        selectLabel(ui.tbwEditorGuidelineList, QStringLiteral("Shared line"));
        QVERIFY(workspace.modifyItem());
        ui.edtEditorGuidelineName->setText(QStringLiteral("Renamed line"));
        // Armed although no box is expected: an unwanted one would be closed and its text reported
        // below, instead of blocking the test.
        driver.expectMessage();
        ui.btnEditorGuidelineSave->click();
        QVERIFY(!workspace.isEditing());
        QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('|')));
        CAnalysisData fresh(&m_client);
        const CGuideline* now = stored(&m_client, name, &fresh);
        QVERIFY(now);
        QCOMPARE(now->getLabel(), QStringLiteral("Renamed line"));
        // The page loaded the guideline before the end was moved. Finding 12.5 next to the new
        // label shows that the save sent the rename without putting back the old end.
        QCOMPARE(now->getEnding(), 12.5f);
    }

    void inUse()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CModalDriver driver;
        // Mode 1 lifts the refusal for the program's guidelines, so the one reason left to refuse
        // the delete is that an analysis uses it.
        CEditorWorkspaceGuideline workspace(1, &registry);
        workspace.setAnalysisType(kCeph);
        const CAnalysis* steiner = registry.getAnalysisByModalityAndName(kCeph, QStringLiteral("Steiner"));
        QVERIFY(steiner && !steiner->getGuidelineNames().isEmpty());
        // An analysis lists its guidelines by name while the table shows labels, so the name has
        // to be turned into a label first.
        selectLabel(workspace.form().tbwEditorGuidelineList,
                    registry.getGuidelineLabelByName(steiner->getGuidelineNames().first()));
        driver.expectMessage();
        workspace.deleteItem();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Items in use in Analysis cannot be deleted."));
        // The page must also tell where the guideline is used, so the user can see why it stays.
        QVERIFY(!workspace.form().edtEditorGuidelineAnalysis->text().isEmpty());
    }
};

KALVORA_TEST_MAIN(TestFormularyWorkspaceGuideline)
#include "test_workspaceguideline.moc"
