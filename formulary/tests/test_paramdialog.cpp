// The parameter setting dialog offscreen on the imaging server stand-in: the
// landmark lists, the warnings that stop Apply, Apply read back from the
// server, and a refused Apply that shows the stored setting again.
#include "canalysis.h"
#include "canalysisdata.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "cparametersettingdialog.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "displayparameters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace kalvora;

namespace {

const QString kCeph = QStringLiteral("Cephalo_Lateral");
// Every dialog and lookup below uses this one analysis, so the measurement names used in the slots
// have to exist in it.
const QString kSteiner = QStringLiteral("Steiner");

// Searches recursively because measurements sit below the group rows of the tree. Gives null when
// no row has exactly this text, and the first hit when several do.
QTreeWidgetItem* measurementItem(QTreeWidget* tree, const QString& name)
{
    const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Reads the registry's copy in memory and sends no request. To check what the server holds, load a
// new CAnalysisData first and pass that. An empty object can mean a missing analysis, an unknown
// measurement or a stored {}.
QJsonObject storedDisplay(CAnalysisData& registry, const QString& measurement)
{
    CAnalysis* analysis = registry.getAnalysisByModalityAndName(kCeph, kSteiner);
    if (!analysis)
        return {};
    for (const auto& group : analysis->getMeasurementGroupEntries())
        for (const auto& entry : group.measurements)
            if (entry.name == measurement)
                return entry.displayInfo;
    return {};
}

// Answers every message box that opens and keeps its text.
class CMessageWatcher : public QObject
{
public:
    // Apply blocks inside the modal box, so the box is answered from a timer that keeps firing in
    // the box's own event loop. The watcher must therefore exist before the click that may open a
    // box.
    CMessageWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget())) {
                texts.append(box->textLabel()->text());
                for (QAbstractButton* button : box->buttonBox()->buttons())
                    if (!answer.isEmpty() && button->text() == answer) {
                        // The click is queued, so this timer callback has returned before the box
                        // reacts to it. With the button as context, the click is dropped if the
                        // button is deleted first.
                        QTimer::singleShot(0, button, [button] { button->click(); });
                        // Leaving here keeps done(1) below from closing the box before the queued
                        // click has chosen the answer.
                        return;
                    }
                // Reached when no answer is set, and also when no button carries the wanted text.
                box->done(1);
            }
        });
        m_timer.start(20);
    }
    QStringList texts;
    // The button clicked by its text; none: the box is closed as accepted.
    QString answer;

private:
    QTimer m_timer;
};

} // namespace

class TestFormularyParamDialog : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"), {}),
                 qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
    }

    void formAndLandmarkLists()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CParameterSettingDialog dialog(kCeph, kSteiner, &registry);
        const auto& f = dialog.form();
        QCOMPARE(dialog.size(), QSize(840, 654));
        QCOMPARE(f.trdMeasurement->topLevelItemCount(), 3);
        QCOMPARE(f.trdMeasurement->topLevelItem(0)->text(0), QStringLiteral("Skeletal"));
        QCOMPARE(f.cmbType->count(), 5);
        QCOMPARE(f.cmbLandmarkA->itemText(0), QStringLiteral("None"));
        // Index 0 is "None" and findData gives -1 for a missing entry, so "> 0" means a real
        // landmark was found.
        QVERIFY(f.cmbLandmarkA->findData(QStringLiteral("Scl")) > 0); // constructed landmarks too
        QVERIFY(!f.btnApply->isEnabled());

        f.trdMeasurement->setCurrentItem(measurementItem(f.trdMeasurement, QStringLiteral("SNA")));
        QVERIFY(f.btnApply->isEnabled());
        QVERIFY(f.lblUseLandmark->text().contains(QStringLiteral("Sella")));
        f.cmbType->setCurrentIndex(f.cmbType->findData(ePlacementMiddle));
        QVERIFY(f.cmbLandmarkB->isEnabled());
        // Choosing a landmark sets the Move value back to 0, here from 5. This is why the other
        // slots choose their landmarks first and set the Move values afterwards.
        f.spbX->setValue(5);
        f.cmbLandmarkA->setCurrentIndex(f.cmbLandmarkA->findData(QStringLiteral("S")));
        QCOMPARE(f.spbX->value(), 0);
        // A landmark chosen in A is taken out of B's list, so both boxes can't name the same one.
        // Setting A back to "None" returns it.
        QCOMPARE(f.cmbLandmarkB->findData(QStringLiteral("S")), -1);
        f.cmbLandmarkA->setCurrentIndex(0);
        QVERIFY(f.cmbLandmarkB->findData(QStringLiteral("S")) > 0);

        // Either box left at "None" stops Apply with its warning.
        CMessageWatcher watcher;
        // Both boxes are at "None" now, yet only A's warning comes: A is checked first and stops
        // Apply. With A set to N, the second click gets as far as B.
        f.btnApply->click();
        f.cmbLandmarkA->setCurrentIndex(f.cmbLandmarkA->findData(QStringLiteral("N")));
        f.btnApply->click();
        QCOMPARE(watcher.texts,
                 QStringList({QStringLiteral("Landmark A cannot be 'None'."), QStringLiteral("Landmark B cannot be 'None'.")}));

        // A group row disables the parameter controls.
        f.trdMeasurement->setCurrentItem(f.trdMeasurement->topLevelItem(1));
        QVERIFY(!f.btnApply->isEnabled());
        QVERIFY(!f.cmbType->isEnabled());
        QVERIFY(f.lblUseLandmark->text().isEmpty());
    }

    void applyReachesTheServer()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        {
            // The dialog lives only in this block, so the checks after it can't draw on its state.
            CParameterSettingDialog dialog(kCeph, kSteiner, &registry);
            const auto& f = dialog.form();
            f.trdMeasurement->setCurrentItem(measurementItem(f.trdMeasurement, QStringLiteral("SNB")));
            f.cmbType->setCurrentIndex(f.cmbType->findData(ePlacementOneLandmark));
            QVERIFY(!f.cmbLandmarkB->isEnabled());
            f.cmbLandmarkA->setCurrentIndex(f.cmbLandmarkA->findData(QStringLiteral("S")));
            f.spbX->setValue(10);
            f.btnApply->click();
            // A Move step counts as 3 in the stored offset: the 10 entered in the box becomes
            // offsetX 30. Showing the setting again has to divide by the same factor.
            QCOMPARE(dialog.displayParameters().value(QStringLiteral("SNB")).offsetX, 30.0f);

            f.trdMeasurement->setCurrentItem(measurementItem(f.trdMeasurement, QStringLiteral("ANB")));
            f.cmbType->setCurrentIndex(f.cmbType->findData(ePlacementThirdToB));
            f.cmbLandmarkA->setCurrentIndex(f.cmbLandmarkA->findData(QStringLiteral("A-Point")));
            f.cmbLandmarkB->setCurrentIndex(f.cmbLandmarkB->findData(QStringLiteral("B-Point")));
            f.spbX->setValue(10);
            f.spbY->setValue(-10);
            f.chkShowMeasurementName->setChecked(true);
            f.btnApply->click();
        }

        // A second registry filled from the server; the first one would only show what this
        // process has in memory.
        CAnalysisData reread(&m_client);
        QCOMPARE(reread.loadAllAnalysisDataFromServer(false), 0);
        QCOMPARE(storedDisplay(reread, QStringLiteral("SNB")),
                 QJsonObject({{"landmarks", QJsonArray{"S"}}, {"ratio", 0}, {"offsetX", 30}, {"offsetY", 0},
                              {"display", 1}})); // the stored entry had the name shown
        // The ratio passes through a float: 0.67f widened to double is 0.6700000166893005.
        // Comparing with a plain 0.67 would fail, as QCOMPARE's tolerance for doubles is far
        // smaller than that difference.
        QCOMPARE(storedDisplay(reread, QStringLiteral("ANB")).value(QStringLiteral("ratio")).toDouble(),
                 0.6700000166893005);

        // Shown again: type, landmarks and Move values from the stored object.
        CParameterSettingDialog again(kCeph, kSteiner, &reread);
        const auto& f = again.form();
        f.trdMeasurement->setCurrentItem(measurementItem(f.trdMeasurement, QStringLiteral("ANB")));
        QCOMPARE(f.cmbType->currentData().toInt(), int(ePlacementThirdToB));
        QCOMPARE(f.cmbLandmarkA->currentData().toString(), QStringLiteral("A-Point"));
        QCOMPARE(f.cmbLandmarkB->currentData().toString(), QStringLiteral("B-Point"));
        QCOMPARE(f.spbX->value(), 10);
        QCOMPARE(f.spbY->value(), -10);
        QVERIFY(f.chkShowMeasurementName->isChecked());

        // None stores {} and leaves the dialog's map.
        f.cmbType->setCurrentIndex(f.cmbType->findData(ePlacementNone));
        f.btnApply->click();
        QVERIFY(!again.displayParameters().contains(QStringLiteral("ANB")));
        QCOMPARE(storedDisplay(reread, QStringLiteral("ANB")), QJsonObject());
        // Going to another measurement and back makes the dialog fill its controls anew. Without
        // it, the type box would merely still show the value set above.
        f.trdMeasurement->setCurrentItem(measurementItem(f.trdMeasurement, QStringLiteral("SNB")));
        f.trdMeasurement->setCurrentItem(measurementItem(f.trdMeasurement, QStringLiteral("ANB")));
        QCOMPARE(f.cmbType->currentData().toInt(), int(ePlacementNone));
        QCOMPARE(f.cmbLandmarkA->currentIndex(), 0);
    }

    // A user without the right to change definitions: the server refuses.
    void refusedApplyShowsTheStoredSetting()
    {
        // Declared before the registry that points to it, so it is destroyed after it.
        kprestclient::CHttpClient viewer;
        viewer.setBaseUrl(m_server.baseUrl());
        viewer.setBearerToken(m_server.requestUserToken(m_server.viewerUser(), m_server.password()));
        CAnalysisData registry(&viewer);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        // Taken before the dialog exists, as the reference for the registry's copy after the
        // refusal.
        const QJsonObject before = storedDisplay(registry, QStringLiteral("SN-OP"));

        CParameterSettingDialog dialog(kCeph, kSteiner, &registry);
        const auto mapBefore = dialog.displayParameters().value(QStringLiteral("SN-OP"));
        const auto& f = dialog.form();
        f.trdMeasurement->setCurrentItem(measurementItem(f.trdMeasurement, QStringLiteral("SN-OP")));
        // The type chosen next has to be undone by the refusal, so the shown one is noted first.
        const int typeBefore = f.cmbType->currentData().toInt();
        f.cmbType->setCurrentIndex(f.cmbType->findData(ePlacementOneLandmark));
        f.cmbLandmarkA->setCurrentIndex(f.cmbLandmarkA->findData(QStringLiteral("Go")));
        f.spbY->setValue(7);

        CMessageWatcher watcher;
        f.btnApply->click();
        // One message reports the refusal. After it, the registry, the dialog's map and the
        // controls must all be back at the earlier setting; the three are checked separately
        // because each holds its own copy.
        QCOMPARE(watcher.texts.size(), 1);
        QCOMPARE(storedDisplay(registry, QStringLiteral("SN-OP")), before);
        QCOMPARE(dialog.displayParameters().value(QStringLiteral("SN-OP")).landmarks, mapBefore.landmarks);
        QCOMPARE(f.cmbType->currentData().toInt(), typeBefore);
        // The box shows Move steps while the map holds offsets, so the comparison goes through
        // moveY().
        QCOMPARE(f.spbY->value(), mapBefore.moveY());
    }

    // Another workstation places a measurement after this dialog opened;
    // this one places one: only that placement goes onto the server's
    // analysis, and where both placed the same one the user is asked and
    // the answer is stored.
    void placementStoredElsewhere_data()
    {
        // An empty answer means that no question is expected. When both place the same
        // measurement, the landmark N stands for the other workstation's placement and Go for this
        // one's.
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("stored"); // the landmark stored for "mine"
        QTest::newRow("other measurement") << "SNA" << "SNB" << "" << "Go";
        QTest::newRow("same, kept") << "ANB" << "ANB" << "Keep the Other Analysis" << "N";
        QTest::newRow("same, replaced") << "SNB" << "SNB" << "Replace with Mine" << "Go";
    }

    void placementStoredElsewhere()
    {
        QFETCH(QString, theirs);
        QFETCH(QString, mine);
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        // The order matters: this registry and its dialog must be loaded before the other one
        // saves, so that Apply starts from an outdated analysis.
        CAnalysisData here(&m_client);
        QCOMPARE(here.loadAllAnalysisDataFromServer(false), 0);
        CParameterSettingDialog dialog(kCeph, kSteiner, &here);
        const auto& f = dialog.form();

        CAnalysisData other(&m_client);
        QCOMPARE(other.loadAllAnalysisDataFromServer(false), 0);
        CAnalysis* analysis = other.getAnalysisByModalityAndName(kCeph, kSteiner);
        QVERIFY(analysis);
        // The groups are copied, changed and set back as a whole, so the other measurements keep
        // their entries.
        QVector<SMeasurementsGroup> entries = analysis->getMeasurementGroupEntries();
        bool placed = false;
        for (auto& group : entries)
            for (auto& entry : group.measurements)
                if (entry.name == theirs) {
                    entry.displayInfo = SDisplayParameters::toJson(ePlacementOneLandmark, QStringLiteral("N"), QString(), 5, 0, false);
                    entry.readDisplayInfo(entry.displayInfo);
                    placed = true;
                }
        // Without this check, a misspelt name would save the analysis unchanged and the dialog
        // would meet no foreign placement.
        QVERIFY(placed);
        analysis->setMeasurementGroupEntries(entries);
        QVERIFY(other.updateAnalysis(analysis, true));

        CMessageWatcher watcher;
        watcher.answer = answer;
        f.trdMeasurement->setCurrentItem(measurementItem(f.trdMeasurement, mine));
        f.cmbType->setCurrentIndex(f.cmbType->findData(ePlacementOneLandmark));
        f.cmbLandmarkA->setCurrentIndex(f.cmbLandmarkA->findData(QStringLiteral("Go")));
        f.spbX->setValue(4);
        f.btnApply->click();
        // One box is expected exactly when the row has an answer. The count doesn't show which
        // button was used; the stored landmark below does.
        QVERIFY2(watcher.texts.size() == (answer.isEmpty() ? 0 : 1), qPrintable(watcher.texts.join(QLatin1Char('|'))));

        CAnalysisData reread(&m_client);
        QCOMPARE(reread.loadAllAnalysisDataFromServer(false), 0);
        QCOMPARE(storedDisplay(reread, mine).value(QStringLiteral("landmarks")).toArray(), QJsonArray {stored});
        // Where the two measurements differ, the other placement must have survived this Apply.
        // Writing back the whole outdated analysis would have lost its N.
        if (theirs != mine)
            QCOMPARE(storedDisplay(reread, theirs).value(QStringLiteral("landmarks")).toArray(), QJsonArray {"N"});
    }
};

KALVORA_TEST_MAIN(TestFormularyParamDialog)
#include "test_paramdialog.moc"
