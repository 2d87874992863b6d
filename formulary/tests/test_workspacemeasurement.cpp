// The measurement workspace offscreen on the imaging server stand-in: the
// measure types, parameters of landmarks and of measurements (the patient's
// age and a typed value included) read back from the server, the parameter
// checks, copy-add, a program measurement changed in its picture only, delete
// and a refused save that puts the measurement back.
#include "canalysisdata.h"
#include "ceditornamedialog.h"
#include "ceditorracedialog.h"
#include "ceditorworkspacemeasurement.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "modaldriver.h"
#include "phonephoto.h"
#include "widget/clabelwithbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {

// The modality the measurements are looked up under. The workspace has to be set to the same one,
// or its list and the registry would speak of different sets.
const QString kCeph = QStringLiteral("Cephalo_Lateral");

// The labels in the order displayed; the filter test compares this order with the registry's.
QStringList rows(const QTableWidget* table)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, 0)->text();
    return out;
}

// Makes the row with exactly this label current, since the workspace edits, copies and deletes the
// current row. A label that is not listed fails here, before first() is called on the empty
// result.
void selectLabel(QTableWidget* table, const QString& label)
{
    const auto found = table->findItems(label, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(label));
    table->setCurrentItem(found.first());
}

// Chooses by the item's data, the stored key such as "S" or "patientAge", not by the text shown,
// which may differ from it. A key the box lacks gives index -1 and fails, where setting -1 would
// silently clear the choice.
void chooseData(QComboBox* combo, const QString& data)
{
    const int index = combo->findData(data);
    QVERIFY2(index >= 0, qPrintable(data));
    combo->setCurrentIndex(index);
}

// Loads the caller's registry from the server and returns the measurement out of it, or null if
// the load fails. The pointer belongs to that registry, so the caller has to keep it alive while
// using the result. The look-up goes by name, not by label.
const CMeasurement* stored(CAnalysisData* fresh, const QString& name)
{
    return fresh->loadAllAnalysisDataFromServer(false) == 0 ? fresh->getMeasurementsByModalityAndName(kCeph, name)
                                                             : nullptr;
}

} // namespace

// The tests share one server, and measurements saved by one remain for the next, so each uses
// other measurements or other names. Registry, driver and workspace are made per test, the
// registry before the workspace that points to it.
class TestFormularyWorkspaceMeasurement : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Shared by all registries here; a test that signs in as another user must restore the token
    // before it goes on.
    kprestclient::CHttpClient m_client;

private slots:
    // Address and token can only be had from a running server, so the start comes first and its
    // failure ends the run with the server's error text.
    void initTestCase()
    {
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
    }

    // A number is shown with two decimals; -999999 stands for "no value" and gives an empty field,
    // not the number. The standard data test below meets the same marker in the stored lists for
    // fields left empty.
    void valueText()
    {
        QLineEdit edit;
        CEditorWorkspaceMeasurement::setValueText(&edit, 3.0f);
        QCOMPARE(edit.text(), QStringLiteral("3.00"));
        CEditorWorkspaceMeasurement::setValueText(&edit, -999999.0f);
        QVERIFY(edit.text().isEmpty());
    }

    void editing()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        // Formulas may still be on their way when the load returns. The type list is filled from
        // them, so the workspace is built only once they are there.
        QTRY_VERIFY_WITH_TIMEOUT(!registry.getFormulas().isEmpty(), 30000);
        CModalDriver driver;
        CEditorWorkspaceMeasurement workspace(0, &registry);
        const CEditorWorkspaceMeasurement::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);
        QCOMPARE(ui.tbwEditorMeasureList->rowCount(), registry.getMeasurementsByModality(kCeph).size());
        QVERIFY(ui.cmbEditorMeasureType->findText(QStringLiteral("AngleABC")) >= 0);
        // MidPtAB yields a point and not a measured value, so it must not be offered as a measure
        // type.
        QCOMPARE(ui.cmbEditorMeasureType->findText(QStringLiteral("MidPtAB")), -1);
        // Outside an edit the parameter boxes are closed, whatever measurement is shown.
        QVERIFY(!ui.parameters.at(0)->isEnabled());

        // Three landmarks: D stays disabled, an empty C is named.
        workspace.addItem();
        ui.edtEditorMeasureName->setText(QStringLiteral("My angle"));
        ui.cmbEditorMeasureType->setCurrentIndex(ui.cmbEditorMeasureType->findText(QStringLiteral("AngleABC")));
        // AngleABC takes A, B and C: box 2 is the last one open and box 3 the first one closed.
        QVERIFY(ui.parameters.at(2)->isEnabled() && !ui.parameters.at(3)->isEnabled());
        chooseData(ui.parameters.at(0), QStringLiteral("S"));
        chooseData(ui.parameters.at(1), QStringLiteral("N"));
        // A and B are chosen, C is not, and the message must name C. The add stays open after the
        // refusal, so only C has to be filled in before the second save.
        driver.expectMessage();
        ui.btnEditorMeasureSave->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Please select the Parameter C."));
        chooseData(ui.parameters.at(2), QStringLiteral("A-Point"));
        ui.btnEditorMeasureSave->click();
        QVERIFY(!workspace.isEditing());
        // After an add the new measurement is the current row, so the form goes on showing what
        // was just saved.
        QCOMPARE(ui.tbwEditorMeasureList->currentItem()->text(), QStringLiteral("My angle"));
        {
            CAnalysisData fresh(&m_client);
            const CMeasurement* angle = stored(&fresh, QStringLiteral("My angle"));
            QVERIFY(angle);
            QCOMPARE(angle->getFormulaName(), QStringLiteral("AngleABC"));
            // Each parameter is a pair of kind and value; a landmark goes in with its name, in the
            // order A, B, C.
            QCOMPARE(angle->getFormulaParams(), (QVector<SFormulaParam> {{"landmark", "S"}, {"landmark", "N"}, {"landmark", "A-Point"}}));
            QVERIFY(angle->isUserAdded());
        }

        // Measurements as inputs: a typed value and the patient's age.
        workspace.addItem();
        ui.edtEditorMeasureName->setText(QStringLiteral("My sum"));
        ui.cmbEditorMeasureType->setCurrentIndex(ui.cmbEditorMeasureType->findText(QStringLiteral("SumABC")));
        // The entry for a typed value turns the box into an editable one that starts at "0". What
        // is then typed is the value itself and not the key of an entry.
        chooseData(ui.parameters.at(0), QStringLiteral("inputValue"));
        QVERIFY(ui.parameters.at(0)->isEditable());
        QCOMPARE(ui.parameters.at(0)->currentText(), QStringLiteral("0"));
        ui.parameters.at(0)->setEditText(QStringLiteral("-12.34"));
        chooseData(ui.parameters.at(1), QStringLiteral("patientAge"));
        chooseData(ui.parameters.at(2), QStringLiteral("SNA"));
        ui.btnEditorMeasureSave->click();
        {
            CAnalysisData fresh(&m_client);
            const CMeasurement* sum = stored(&fresh, QStringLiteral("My sum"));
            QVERIFY(sum);
            // The three boxes give three kinds: typed text a constant, the patient's age a
            // calculation, SNA a measurement. The constant is kept as the text typed, so "-12.34"
            // comes back without rounding.
            QCOMPARE(sum->getFormulaParams(), (QVector<SFormulaParam> {{"constant", "-12.34"},
                                                                       {"calculation", "patientAge"},
                                                                       {"measurement", "SNA"}}));
        }
        // Shown again after the save, the constant is in the box's text, while the age is found by
        // its data.
        QCOMPARE(ui.parameters.at(0)->currentText(), QStringLiteral("-12.34"));
        QCOMPARE(ui.parameters.at(1)->currentData().toString(), QStringLiteral("patientAge"));

        // Copy-add proposes " copy"; renaming to another measurement's label is refused.
        QVERIFY(workspace.copyAddItem());
        QCOMPARE(ui.edtEditorMeasureName->text(), QStringLiteral("My sum copy"));
        // The label is already used by the first measurement of this test. The message gives name
        // and label, both "My angle", because a new measurement takes the typed text for both.
        ui.edtEditorMeasureName->setText(QStringLiteral("My angle"));
        driver.expectMessage();
        ui.btnEditorMeasureSave->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("A method with the same name already exists. My angle(My angle)"));
        // The copy is still open after the refused save, so Cancel asks first; the answer has to
        // be armed before the click.
        driver.expectMessage();
        ui.btnEditorMeasureCancel->click();
        QVERIFY(!workspace.isEditing());

        // A program measurement: picture only, deletion refused.
        const QString snaLabel = registry.getMeasurementLabelByName(QStringLiteral("SNA"));
        selectLabel(ui.tbwEditorMeasureList, snaLabel);
        // Unlike a program landmark, a program measurement can be opened, but with its name and
        // type locked. Saving it must leave the label as it was and must not turn it into a user's
        // measurement.
        QVERIFY(workspace.modifyItem());
        QVERIFY(!ui.edtEditorMeasureName->isEnabled() && !ui.cmbEditorMeasureType->isEnabled());
        ui.btnEditorMeasureSave->click();
        {
            CAnalysisData fresh(&m_client);
            const CMeasurement* sna = stored(&fresh, QStringLiteral("SNA"));
            QVERIFY(sna && !sna->isUserAdded());
            QCOMPARE(sna->getLabel(), snaLabel);
        }
        // The delete is refused outright in editing mode 0; the text differs from the question
        // asked for a user's measurement.
        driver.expectMessage();
        workspace.deleteItem();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The provided item cannot be deleted."));

        // A refused save puts the measurement back.
        selectLabel(ui.tbwEditorMeasureList, QStringLiteral("My angle"));
        // The viewer's token lets the edit open and fails only at the save, which is the point
        // where the registry has to take the change back.
        m_client.setBearerToken(m_server.requestUserToken(m_server.viewerUser(), m_server.password()));
        QVERIFY(workspace.modifyItem());
        ui.edtEditorMeasureName->setText(QStringLiteral("Other angle"));
        driver.expectMessage();
        ui.btnEditorMeasureSave->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The measurement could not be saved."));
        // Found by its name, which the edit does not change; the label shows whether the
        // registry's copy was restored.
        QCOMPARE(registry.getMeasurementsByModalityAndName(kCeph, QStringLiteral("My angle"))->getLabel(),
                 QStringLiteral("My angle"));
        // The delete below has to reach the server with a user who may change data.
        m_client.setBearerToken(m_server.requestUserToken());

        // Delete asks; the measurement leaves the list.
        selectLabel(ui.tbwEditorMeasureList, QStringLiteral("My sum"));
        driver.expectMessage();
        workspace.deleteItem();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Do you want to delete ?"));
        QVERIFY(!rows(ui.tbwEditorMeasureList).contains(QStringLiteral("My sum")));
        // Every armed message must have come up by now.
        QVERIFY(!driver.pending());
    }

    // Another workstation changes a measurement's formula after this one read
    // it; this one renames it: the save asks nothing and both changes are
    // stored.
    void storedElsewhereOtherFieldsStay()
    {
        CAnalysisData other(&m_client);
        QCOMPARE(other.loadAllAnalysisDataFromServer(false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!other.getFormulas().isEmpty(), 30000);
        // Declared ahead of the block, so it also covers dialogs of the editor that creates the
        // measurement.
        CModalDriver driver;
        {
            // The other workstation makes the measurement through an editor of its own. The block
            // ends that editor before the registry behind it is changed directly.
            CEditorWorkspaceMeasurement workspace(0, &other);
            const CEditorWorkspaceMeasurement::SForm& ui = workspace.form();
            workspace.setAnalysisType(kCeph);
            workspace.addItem();
            ui.edtEditorMeasureName->setText(QStringLiteral("Shared angle"));
            ui.cmbEditorMeasureType->setCurrentIndex(ui.cmbEditorMeasureType->findText(QStringLiteral("AngleABC")));
            chooseData(ui.parameters.at(0), QStringLiteral("S"));
            chooseData(ui.parameters.at(1), QStringLiteral("N"));
            chooseData(ui.parameters.at(2), QStringLiteral("A-Point"));
            ui.btnEditorMeasureSave->click();
            QVERIFY(!workspace.isEditing());
        }
        // Loaded after the create and before the other's change, so this side knows the
        // measurement with A-Point and will edit an outdated copy.
        CAnalysisData mine(&m_client);
        QCOMPARE(mine.loadAllAnalysisDataFromServer(false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!mine.getFormulas().isEmpty(), 30000);
        // The name is fetched once while the label is still known; both sides and the final check
        // use it because the label is about to change.
        const QString name = mine.getMeasurementNameByLabel(QStringLiteral("Shared angle"));
        QVERIFY(!name.isEmpty());
        {
            CMeasurement* theirs = other.getMeasurementsByModalityAndName(kCeph, name);
            QVERIFY(theirs);
            // Only the third parameter differs, A-Point becoming B-Point, so the two sides change
            // different fields: the formula parameters there, the label here.
            theirs->setFormulaParams({{"landmark", "S"}, {"landmark", "N"}, {"landmark", "B-Point"}});
            QVERIFY(other.updateMeasurement(theirs));
        }
        CEditorWorkspaceMeasurement workspace(0, &mine);
        const CEditorWorkspaceMeasurement::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);
        selectLabel(ui.tbwEditorMeasureList, QStringLiteral("Shared angle"));
        QVERIFY(workspace.modifyItem());
        ui.edtEditorMeasureName->setText(QStringLiteral("Renamed angle"));
        // A message is not expected. If the save did bring one up, it would be answered and its
        // text reported by the check below.
        driver.expectMessage();
        ui.btnEditorMeasureSave->click();
        QVERIFY(!workspace.isEditing());
        QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('|')));
        CAnalysisData fresh(&m_client);
        const CMeasurement* now = stored(&fresh, name);
        QVERIFY(now);
        QCOMPARE(now->getLabel(), QStringLiteral("Renamed angle"));
        // B-Point must survive although this side had read A-Point: the save may send its own
        // changed field only, not its whole outdated copy.
        QCOMPARE(now->getFormulaParams(),
                 (QVector<SFormulaParam> {{"landmark", "S"}, {"landmark", "N"}, {"landmark", "B-Point"}}));
    }

    // The default standard data of a program measurement: edited per key
    // (values typed for one gender kept when the other is shown), saved with
    // the measurement, put back by Cancel, and copied to a race made in the
    // race setting.
    void standardData()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!registry.getFormulas().isEmpty(), 30000);
        CModalDriver driver;
        CEditorWorkspaceMeasurement workspace(0, &registry);
        const CEditorWorkspaceMeasurement::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);
        selectLabel(ui.tbwEditorMeasureList, registry.getMeasurementLabelByName(QStringLiteral("SNB")));
        // The values shown depend on race, age scale and gender together, so all three are set
        // before the fields are looked at.
        ui.cmbEditorRace->setCurrentIndex(ui.cmbEditorRace->findData(QStringLiteral("Caucasian")));
        ui.rdoEditorHellmanAge->click();
        ui.rdoEditorMale->click();
        QVERIFY(ui.hellmanMeans.first()->text().isEmpty()); // no default values yet
        QVERIFY(!ui.hellmanMeans.first()->isEnabled());

        QVERIFY(workspace.modifyItem());
        QVERIFY(ui.hellmanMeans.first()->isEnabled() && ui.chkApplyAllMean->isEnabled());
        // Eight stage fields for the Hellman age. With the box ticked, the first mean fills the
        // others and closes them; unticked, they open again and keep the 80. The SDs are not
        // touched by it, so 2.5 stays in the first field only.
        ui.hellmanMeans.first()->setText(QStringLiteral("80"));
        ui.chkApplyAllMean->setChecked(true);
        QCOMPARE(ui.hellmanMeans.last()->text(), QStringLiteral("80"));
        QVERIFY(!ui.hellmanMeans.last()->isEnabled());
        ui.hellmanSDs.first()->setText(QStringLiteral("2.5"));
        ui.chkApplyAllMean->setChecked(false);
        QVERIFY(ui.hellmanMeans.last()->isEnabled());
        // Changing the gender shows another entry, empty so far, while the male values typed
        // before stay with the edit. The one save that follows has to store both entries.
        ui.rdoEditorFemale->click();
        QVERIFY(ui.hellmanMeans.first()->text().isEmpty());
        ui.hellmanMeans.first()->setText(QStringLiteral("70.5"));
        ui.btnEditorMeasureSave->click();
        QVERIFY(!workspace.isEditing() && !ui.chkApplyAllMean->isChecked());
        {
            CAnalysisData fresh(&m_client);
            const CMeasurement* snb = stored(&fresh, QStringLiteral("SNB"));
            QVERIFY(snb && !snb->isUserAdded());
            // Male has 80 in all eight stages. Female has 70.5 in the first and the "no value"
            // marker in the other seven, so an empty field is stored as empty and not as 0.
            QCOMPARE(snb->findDefaultStandardData("Caucasian", eHellmanAge, eMale).getMeanList(), QVector<float>(8, 80.0f));
            QVector<float> female(8, -999999.0f);
            female[0] = 70.5f;
            QCOMPARE(snb->findDefaultStandardData("Caucasian", eHellmanAge, eFemale).getMeanList(), female);
        }
        ui.rdoEditorMale->click();
        // The typed "80" is now shown from the stored number with two decimals, hence "80.00".
        QCOMPARE(ui.hellmanMeans.at(3)->text(), QStringLiteral("80.00"));
        QCOMPARE(ui.hellmanSDs.first()->text(), QStringLiteral("2.50"));
        QVERIFY(ui.hellmanSDs.at(1)->text().isEmpty());

        // Cancel puts the stored values back.
        QVERIFY(workspace.modifyItem());
        ui.hellmanMeans.first()->setText(QStringLiteral("1.00"));
        // Going to the other gender makes the edit take over the 1.00 before it is cancelled. The
        // return to male then shows whether Cancel dropped the values held for entries not on
        // display, not just the text in the fields.
        ui.rdoEditorFemale->click();
        driver.expectMessage();
        ui.btnEditorMeasureCancel->click();
        ui.rdoEditorMale->click();
        QCOMPARE(ui.hellmanMeans.first()->text(), QStringLiteral("80.00"));

        // The race setting: a copy of Caucasian's values for a new race.
        driver.expect([&driver](QWidget* widget) {
            auto* dialog = qobject_cast<CEditorRaceDialog*>(widget);
            if (!dialog)
                return false;
            // Put off until the event loop runs, because Copy brings up the name dialog inside
            // this one. The handler first returns and the expectation for the inner dialog is in
            // place before the click. The race dialog is accepted after the inner one has closed.
            QTimer::singleShot(0, dialog, [dialog] {
                QTableWidget* table = dialog->form().tbwEditorRaceList;
                table->setCurrentItem(table->findItems(QStringLiteral("Caucasian"), Qt::MatchExactly).first());
                dialog->form().btnEditorRaceCopy->click();
                dialog->accept();
            });
            driver.expect([](QWidget* inner) {
                auto* name = qobject_cast<CEditorNameDialog*>(inner);
                if (!name)
                    return false;
                name->lineEdit()->setText(QStringLiteral("Caucasian two"));
                name->accept();
                return true;
            });
            return true;
        });
        ui.btnEditorMeasureRaceSetting->click();
        QTRY_VERIFY(!driver.pending());
        QVERIFY(ui.cmbEditorRace->findData(QStringLiteral("Caucasian two")) >= 0);
        // The new race is offered, but the choice made before the dialog stays.
        QCOMPARE(ui.cmbEditorRace->currentData().toString(), QStringLiteral("Caucasian"));
        ui.cmbEditorRace->setCurrentIndex(ui.cmbEditorRace->findData(QStringLiteral("Caucasian two")));
        // Male and the Hellman age are still chosen, so the sixth stage shows the copied male mean
        // of 80.
        QCOMPARE(ui.hellmanMeans.at(5)->text(), QStringLiteral("80.00"));
    }

    // The analysis filter, the description picture and a new measurement's
    // short name, as stored.
    // A phone photo chosen as the new measurement's picture shows (and is
    // stored) as it was taken.
    void pictureChosenAsTaken()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        // The folder goes with this object and the photo in it, so it has to live until the
        // picture has been chosen.
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString photo = ktest::phonePhoto(files.path(), QStringLiteral("phone.jpg"));
        QVERIFY(!photo.isEmpty());
        CModalDriver driver;
        CEditorWorkspaceMeasurement workspace(0, &registry);
        workspace.setAnalysisType(kCeph);
        workspace.addItem();
        auto* picture = workspace.findChild<CLabelWithButton*>();
        QVERIFY(picture && picture->button());
        // The file to choose is armed before the click that opens the file dialog.
        driver.expectFile(photo);
        picture->button()->click();
        QVERIFY(!driver.pending());
        const QImage shown = picture->pixmap(Qt::ReturnByValue).toImage();
        // The photo as taken is 40 by 60, upright, and is fitted into the label with its
        // proportions kept. In a label of 200 by 150, for example, it would be 100 by 150. A photo
        // shown lying on its side would have the wrong proportions.
        QVERIFY2(ktest::shownAsTaken(shown, QSize(40, 60).scaled(picture->size(), Qt::KeepAspectRatio)),
                 qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
    }

    void filterPictureAndShortName()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!registry.getFormulas().isEmpty(), 30000);
        CModalDriver driver;
        CEditorWorkspaceMeasurement workspace(0, &registry);
        const CEditorWorkspaceMeasurement::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);

        // Filtered by an analysis, the list holds what that analysis uses.
        const int steiner = ui.cmbEditorAnalysisType->findData(QStringLiteral("Steiner"));
        // Index 0 is the entry for all analyses, so a real analysis has to be behind it. Its text
        // differs from the key "Steiner", which is why it is looked up by data.
        QVERIFY(steiner > 0);
        QVERIFY(ui.cmbEditorAnalysisType->itemText(steiner) != QStringLiteral("Steiner"));
        // The expected labels come from the registry in its own order, and the comparison is
        // exact: a missing, an extra or a moved row fails. The list must not be empty, or the
        // filter would be tested on nothing.
        QStringList used;
        for (const CMeasurement* measurement : registry.getMeasurementsByModality(kCeph)) {
            if (measurement->getUsingAnalysisList().contains(QStringLiteral("Steiner")))
                used << measurement->getLabel();
        }
        QVERIFY(!used.isEmpty());
        ui.cmbEditorAnalysisType->setCurrentIndex(steiner);
        QCOMPARE(rows(ui.tbwEditorMeasureList), used);
        // Back to all analyses, so the rows selected by label below are listed whether or not this
        // analysis uses them.
        ui.cmbEditorAnalysisType->setCurrentIndex(0);

        // A program measurement saved without a new picture keeps what it had.
        CAnalysisData before(&m_client);
        const CMeasurement* anb = stored(&before, QStringLiteral("ANB"));
        QVERIFY(anb);
        const QImage anbPicture = anb->getDescriptionImage();
        selectLabel(ui.tbwEditorMeasureList, registry.getMeasurementLabelByName(QStringLiteral("ANB")));
        QVERIFY(workspace.modifyItem());
        ui.btnEditorMeasureSave->click();
        QVERIFY(!workspace.isEditing());
        {
            CAnalysisData fresh(&m_client);
            const CMeasurement* saved = stored(&fresh, QStringLiteral("ANB"));
            QVERIFY(saved);
            QCOMPARE(saved->getDescriptionImage(), anbPicture);
        }

        // Add while SNA is shown: the picture is there, the name is the new one's.
        selectLabel(ui.tbwEditorMeasureList, registry.getMeasurementLabelByName(QStringLiteral("SNA")));
        workspace.addItem();
        auto* picture = workspace.findChild<CLabelWithButton*>();
        QVERIFY(picture && !picture->pixmap(Qt::ReturnByValue).isNull());
        ui.edtEditorMeasureName->setText(QStringLiteral("MeasX"));
        ui.cmbEditorMeasureType->setCurrentIndex(ui.cmbEditorMeasureType->findText(QStringLiteral("AngleABC")));
        chooseData(ui.parameters.at(0), QStringLiteral("S"));
        chooseData(ui.parameters.at(1), QStringLiteral("N"));
        chooseData(ui.parameters.at(2), QStringLiteral("A-Point"));
        ui.btnEditorMeasureSave->click();
        QVERIFY(!workspace.isEditing());
        {
            CAnalysisData fresh(&m_client);
            const CMeasurement* added = stored(&fresh, QStringLiteral("MeasX"));
            QVERIFY(added);
            // The short name was not typed; it follows the name entered.
            QCOMPARE(added->getShortName(), QStringLiteral("MeasX"));
            QVERIFY(added->getDescriptionImage().isNull());
            // No value was typed: the new measurement has no standard data.
            QCOMPARE(added->getStandardData().size(), 0);
        }
        QVERIFY(!driver.pending());
    }

    // Under an analysis filter the entry of that analysis shows, else the
    // default entry the analysis falls back to; "All" shows the default. The
    // fixture on SNA (in this registry only): Asian Hellman male keeps the
    // demo's Steiner entry and gets a default one, female has only a default.
    void standardDataOfTheFilteredAnalysis_data()
    {
        // An empty analysis in a row stands for "All". The figures come from the fixture: Steiner
        // male 82 and 2, default male 70 and 1, default female 79 and 3. Steiner female is taken
        // out, so that row must fall back to 79.
        QTest::addColumn<QString>("analysis");
        QTest::addColumn<bool>("female");
        QTest::addColumn<QString>("mean");
        QTest::addColumn<QString>("sd");
        const QString steiner = QStringLiteral("Steiner");
        QTest::newRow("own entry before the default") << steiner << false << QStringLiteral("82.00") << QStringLiteral("2.00");
        QTest::newRow("default without an own entry") << steiner << true << QStringLiteral("79.00") << QStringLiteral("3.00");
        QTest::newRow("All, default beside an analysis entry") << QString() << false << QStringLiteral("70.00")
                                                               << QStringLiteral("1.00");
        QTest::newRow("All, default") << QString() << true << QStringLiteral("79.00") << QStringLiteral("3.00");
    }

    void standardDataOfTheFilteredAnalysis()
    {
        QFETCH(QString, analysis);
        QFETCH(bool, female);
        QFETCH(QString, mean);
        QFETCH(QString, sd);
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CMeasurement* sna = registry.getMeasurementsByModalityAndName(kCeph, QStringLiteral("SNA"));
        QVERIFY(sna);
        // The fixture changes this registry only and nothing is sent, so each data row starts
        // again from the server's data.
        withDefaults(sna);
        CEditorWorkspaceMeasurement workspace(0, &registry);
        const CEditorWorkspaceMeasurement::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);
        // The filter is set before the row is selected, because it decides both which rows are
        // listed and which entry is shown.
        ui.cmbEditorAnalysisType->setCurrentIndex(analysis.isEmpty() ? 0 : ui.cmbEditorAnalysisType->findData(analysis));
        selectLabel(ui.tbwEditorMeasureList, sna->getLabel());
        chooseData(ui.cmbEditorRace, QStringLiteral("Asian"));
        ui.rdoEditorHellmanAge->click();
        (female ? ui.rdoEditorFemale : ui.rdoEditorMale)->click();
        // Each stage is checked, since an entry taken from the wrong place could agree in some of
        // them.
        for (int stage = 0; stage < 8; ++stage) {
            QCOMPARE(ui.hellmanMeans.at(stage)->text(), mean);
            QCOMPARE(ui.hellmanSDs.at(stage)->text(), sd);
        }
    }

    // A value changed where a filter shows the default entry is stored in the
    // default entry; the analysis's entries stay as stored.
    void fallbackDefaultEditedUnderTheFilter()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!registry.getFormulas().isEmpty(), 30000);
        CMeasurement* sna = registry.getMeasurementsByModalityAndName(kCeph, QStringLiteral("SNA"));
        QVERIFY(sna);
        // With the fixture in place there is no Steiner entry for female, so the filter shows the
        // default one with 79 in every stage.
        withDefaults(sna);
        CModalDriver driver;
        CEditorWorkspaceMeasurement workspace(0, &registry);
        const CEditorWorkspaceMeasurement::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);
        ui.cmbEditorAnalysisType->setCurrentIndex(ui.cmbEditorAnalysisType->findData(QStringLiteral("Steiner")));
        selectLabel(ui.tbwEditorMeasureList, sna->getLabel());
        chooseData(ui.cmbEditorRace, QStringLiteral("Asian"));
        ui.rdoEditorHellmanAge->click();
        ui.rdoEditorFemale->click();
        QVERIFY(workspace.modifyItem());
        // The last field is stage index 7. Expected is seven times 79 and then 78.25: the other
        // stages of the entry are stored with the changed one.
        ui.hellmanMeans.last()->setText(QStringLiteral("78.25"));
        ui.btnEditorMeasureSave->click();
        QVERIFY(!workspace.isEditing());
        CAnalysisData fresh(&m_client);
        const CMeasurement* saved = stored(&fresh, QStringLiteral("SNA"));
        QVERIFY(saved);
        QVector<float> means(8, 79.0f);
        means[7] = 78.25f;
        QCOMPARE(saved->findDefaultStandardData(QStringLiteral("Asian"), eHellmanAge, eFemale).getMeanList(), means);
        // The fixture dropped this entry from the registry, yet the server must still have it with
        // its 82s: the save stores the edited entry and does not take the registry's list as the
        // full one.
        QCOMPARE(saved->findStandardData(QStringLiteral("Steiner"), QStringLiteral("Asian"), eHellmanAge, eFemale)
                     .getMeanList(), QVector<float>(8, 82.0f));
        QCOMPARE(saved->findStandardData(QStringLiteral("Steiner"), QStringLiteral("Asian"), eHellmanAge, eMale).getMeanList(),
                 QVector<float>(8, 82.0f));
        QVERIFY(!driver.pending());
    }

private:
    // The fixture of the two tests above.
    static void withDefaults(CMeasurement* sna)
    {
        QVector<CStandardData> entries;
        for (const CStandardData& entry : sna->getStandardData())
            if (!(entry.getAnalysisName() == QLatin1String("Steiner") && entry.getRace() == QLatin1String("Asian")
                  && entry.getDentalAgeType() == eHellmanAge && entry.getGender() == eFemale))
                entries << entry;
        // An entry with no analysis name set is a default one. Mean and SD are the same in all
        // eight stages, so a test can expect one text for every field.
        const auto general = [](EGender gender, float mean, float sd) {
            CStandardData entry;
            entry.setMeasurementName(QStringLiteral("SNA"));
            entry.setRace(QStringLiteral("Asian"));
            entry.setDentalAgeType(eHellmanAge);
            entry.setGender(gender);
            entry.setMeanList(QVector<float>(8, mean));
            entry.setSDList(QVector<float>(8, sd));
            return entry;
        };
        entries << general(eMale, 70.0f, 1.0f) << general(eFemale, 79.0f, 3.0f);
        sna->setStandardData(entries);
    }
};

KALVORA_TEST_MAIN(TestFormularyWorkspaceMeasurement)
#include "test_workspacemeasurement.moc"
