// The Standard Data page of the measurement-group tab offscreen on the
// imaging server stand-in: values shown by race, type and gender, value
// editing with "apply to all", the save that reaches the server at once,
// clearing back to the defaults, a refused save that puts back what the
// server holds, and a save merged value by value onto what another
// workstation stored since the page showed the values.
#include "canalysisdata.h"
#include "cuifxmessagedialog.h"
#include "ceditorworktabmeasure.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "modaldriver.h"
#include "standardvalue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace kalvora;

namespace {

// The race is the key used in the standard data and also the item data of the race box, so the
// same constant finds the entry in the registry and the row in the box.
const QString kCeph = QStringLiteral("Cephalo_Lateral");
const QString kSteiner = QStringLiteral("Steiner");
const QString kRace = QStringLiteral("Caucasian");

// Reads a row in field order so that one compare checks it whole. Texts are compared and not
// numbers, which keeps an empty field apart from one that shows 0.00.
QStringList texts(const QVector<QLineEdit*>& fields)
{
    QStringList out;
    for (const QLineEdit* edit : fields)
        out << edit->text();
    return out;
}

// Builds the row that texts() is compared with. repeated(QString(), 8) stands for eight empty
// fields, since Qt treats a null and an empty string as equal.
QStringList repeated(const QString& text, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << text;
    return out;
}

// Selects by label as the tree shows it. The QVERIFY returns from this helper and not from the
// calling test, which goes on with the failure already recorded.
void selectMeasurement(const CEditorWorkTabMeasure& tab, const QString& label)
{
    QTreeWidget* tree = tab.form().trwEditorAnalysisMeasure;
    // The recursive flag is needed because a plain search looks at top-level items only, and a
    // measurement may sit below a group.
    const QList<QTreeWidgetItem*> found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    tree->setCurrentItem(found.first());
    emit tree->itemClicked(found.first(), 0); // as the user's click does
}

// The entry the server holds now.
CStandardData stored(kprestclient::CHttpClient* client, const QString& analysis, EDentalAgeType type, EGender gender)
{
    // A registry of its own is loaded, so the result comes from the server and not from the
    // registry that the page changes in memory.
    CAnalysisData fresh(client);
    if (fresh.loadAllAnalysisDataFromServer(false) != 0)
        return CStandardData();
    const CMeasurement* sna = fresh.getMeasurementsByModalityAndName(kCeph, QStringLiteral("SNA"));
    // A missing measurement gives an empty entry, whose lists differ from the filled ones the
    // tests expect, so the compare fails instead of a null pointer being read.
    return sna ? sna->findStandardData(analysis, kRace, type, gender) : CStandardData();
}

} // namespace

// The slots share one server and one client and run in the order of their declaration, so what one
// stores is there for the next. Each slot that needs a registry loads its own, and the later ones
// that check stored values first store the entry they start from.
class TestFormularyStandardData : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Carries the token that decides whether the server takes a save. A slot that changes the
    // token has to put the first one back for the slots after it.
    kprestclient::CHttpClient m_client;
    QString m_requestLog;

    // The measurement updates the stand-in was sent since the log was emptied.
    int measurementPuts() const
    {
        // Counts over the whole log, setup saves included, so the caller removes the log just
        // before the step it wants to measure.
        return ktest::countLoggedRequests(m_requestLog, QStringLiteral("PUT"), QStringLiteral("/api/v1/zezedor/measurements"));
    }

private slots:
    // The server starts first because both the address and the token come from it. A failure here
    // makes Qt Test skip the test slots.
    void initTestCase()
    {
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.log");
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
    }

    void valueHelper()
    {
        QLineEdit edit;
        const struct { float value = 0.0f; const char* text = nullptr; } cases[] = {
            {3.0f, "3.00"}, {12.5f, "12.50"}, {-4.256f, "-4.26"}, {formulary::kNoStandardValue, ""}};
        for (const auto& c : cases) {
            // The text put in beforehand shows that the helper writes in every case: without it, a
            // field left alone for the no-value marker would be empty anyway and pass. The case
            // -4.256 giving -4.26 shows rounding and not cutting off.
            edit.setText(QStringLiteral("x"));
            formulary::setValueText(&edit, c.value);
            QCOMPARE(edit.text(), QLatin1String(c.text));
        }
    }

    // One long run on a single page: each part starts from the selection and the stored values
    // that the part before it left, so the parts cannot be reordered freely.
    void editsAndSaves()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CMeasurement* sna = registry.getMeasurementsByModalityAndName(kCeph, QStringLiteral("SNA"));
        QVERIFY(sna);
        // Defaults for women only.
        CStandardData defaults;
        // No analysis name is set on this entry, which is what makes it a default and not the
        // values of one analysis.
        defaults.setMeasurementName(sna->getLabel());
        defaults.setRace(kRace);
        defaults.setDentalAgeType(eHellmanAge);
        defaults.setGender(eFemale);
        // The Hellman row has eight fields. 81.5 and 3.0 differ from the 82 and 2 that Steiner
        // holds itself, so the shown text tells which of the two entries the page took.
        defaults.setMeanList(QVector<float>(8, 81.5f));
        defaults.setSDList(QVector<float>(8, 3.0f));
        sna->storeStandardData(defaults);
        // storeStandardData changes the registry in memory; this call sends the measurement to the
        // server, where the later check with a fresh registry finds it.
        QVERIFY(registry.modifyMeasurement(sna));

        CModalDriver driver;
        CEditorWorkTabMeasure tab;
        const CEditorWorkTabMeasure::SForm& ui = tab.form();
        // The order matters for the steps below: the registry fills the race box, the analysis
        // comes next, and then the measurement is picked from the tree.
        tab.setAnalysisData(kCeph, &registry);
        QCOMPARE(ui.cmbEditorRace->count(), registry.getRaces().size());
        tab.setAnalysis(kSteiner, QStringLiteral("Steiner Analysis"));
        selectMeasurement(tab, sna->getLabel());
        QCOMPARE(ui.edtEditorMeasureNameData->text(), sna->getLabel());
        ui.cmbEditorRace->setCurrentIndex(ui.cmbEditorRace->findData(kRace));
        // The starting state the next steps build on: defaults, Hellman age, male. Page 1 of the
        // stack holds the Hellman fields and page 0 the chronological ones.
        QVERIFY(ui.rdoSDTypeDefault->isChecked() && ui.rdoEditorHellmanAge->isChecked() && ui.rdoEditorMale->isChecked());
        QCOMPARE(ui.stwEditorStandardData->currentIndex(), 1);
        // Default values are shown here but not edited, so the button stays off until the
        // analysis's own values are chosen.
        QVERIFY(!ui.btnEditorAnalysisMeasureSpecificEdit->isEnabled());

        // No default for men; the women's default; the analysis's own.
        QCOMPARE(texts(ui.hellmanMeans), repeated(QString(), 8));
        // The defaults were stored for women, so changing the gender alone must turn eight empty
        // fields into eight times 81.50.
        ui.rdoEditorFemale->click();
        QCOMPARE(texts(ui.hellmanMeans), repeated(QStringLiteral("81.50"), 8));
        ui.rdoSDTypeSpecific->click();
        QCOMPARE(texts(ui.hellmanMeans), repeated(QStringLiteral("82.00"), 8));
        QCOMPARE(texts(ui.hellmanSDs), repeated(QStringLiteral("2.00"), 8));
        QVERIFY(ui.btnEditorAnalysisMeasureSpecificEdit->isEnabled());
        // Being allowed to edit does not open the fields: they stay locked until the Edit button
        // is clicked.
        QVERIFY(!ui.hellmanMeans.first()->isEnabled());
        // A candidate of the table is not edited; the tree's measurement again is.
        ui.tbwEditorAnalysisMeasureAll->setCurrentCell(0, 0);
        QVERIFY(!ui.btnEditorAnalysisMeasureSpecificEdit->isEnabled());
        selectMeasurement(tab, sna->getLabel());
        QVERIFY(ui.btnEditorAnalysisMeasureSpecificEdit->isEnabled());
        QCOMPARE(texts(ui.hellmanMeans), repeated(QStringLiteral("82.00"), 8));

        // Editing locks the selectors and tells the workspace.
        QSignalSpy editing(&tab, &CEditorWorkTabMeasure::signalSetSepcificEdit);
        // takeLast() removes the signal it reads, so the check after the save below needs a new
        // signal and cannot pass on this one.
        ui.btnEditorAnalysisMeasureSpecificEdit->click();
        QCOMPARE(editing.takeLast().at(0).toBool(), true);
        QVERIFY(ui.hellmanMeans.last()->isEnabled() && ui.btnEditorAnalysisMeasureSave->isEnabled());
        // The tree, the race and the gender choose which entry the fields stand for. They are
        // locked while typing so that the values cannot end up under another entry.
        QVERIFY(!ui.trwEditorAnalysisMeasure->isEnabled() && !ui.cmbEditorRace->isEnabled());
        QVERIFY(!ui.rdoEditorMale->isEnabled() && !ui.btnEditorAnalysisMeasureSpecificEdit->isEnabled());

        // Apply the mean to all: copied and locked, typing follows, unchecking keeps the copies.
        ui.hellmanMeans.first()->setText(QStringLiteral("3.5"));
        ui.chkApplyAllMean->setChecked(true);
        QCOMPARE(texts(ui.hellmanMeans), repeated(QStringLiteral("3.5"), 8));
        QVERIFY(!ui.hellmanMeans.at(1)->isEnabled());
        // While the box is checked the first field leads: 4.25 typed there has to replace the
        // earlier 3.5 in the other seven.
        ui.hellmanMeans.first()->setText(QStringLiteral("4.25"));
        QCOMPARE(texts(ui.hellmanMeans), repeated(QStringLiteral("4.25"), 8));
        ui.chkApplyAllMean->setChecked(false);
        QVERIFY(ui.hellmanMeans.at(1)->isEnabled());
        QCOMPARE(ui.hellmanMeans.at(7)->text(), QStringLiteral("4.25"));
        // A field left empty among filled ones is stored as no value.
        ui.hellmanSDs.at(2)->clear();
        ui.btnEditorAnalysisMeasureSave->click();
        QCOMPARE(editing.takeLast().at(0).toBool(), false);
        // The box is unchecked and locked when editing ends, so the next edit does not start by
        // copying the first value over the others.
        QVERIFY(!ui.chkApplyAllMean->isEnabled() && !ui.chkApplyAllMean->isChecked());
        CStandardData saved = stored(&m_client, kSteiner, eHellmanAge, eFemale);
        QCOMPARE(saved.getMeanList(), QVector<float>(8, 4.25f));
        QVector<float> sds(8, 2.0f);
        // The field cleared was at index 2, so the marker is expected there and 2.0 in the other
        // seven. The cleared place keeps its position in the list instead of shortening it.
        sds[2] = formulary::kNoStandardValue;
        QCOMPARE(saved.getSDList(), sds);
        QVERIFY(saved.isUserUpdated());
        QCOMPARE(ui.hellmanSDs.at(2)->text(), QString());
        QCOMPARE(ui.hellmanSDs.at(3)->text(), QStringLiteral("2.00"));

        // Every field cleared: the analysis's values become the defaults.
        ui.btnEditorAnalysisMeasureSpecificEdit->click();
        // Both rows have to be emptied, sixteen fields in all. With a single field left filled the
        // save would store empty ones as no value, as the SD at index 2 above shows.
        for (QLineEdit* edit : ui.hellmanMeans + ui.hellmanSDs)
            edit->clear();
        ui.btnEditorAnalysisMeasureSave->click();
        saved = stored(&m_client, kSteiner, eHellmanAge, eFemale);
        // The values are copied from the women's default into Steiner's own entry: 4.25 becomes
        // 81.5 and the SDs go back to 3.0, both read from the server.
        QCOMPARE(saved.getMeanList(), QVector<float>(8, 81.5f));
        QCOMPARE(saved.getSDList(), QVector<float>(8, 3.0f));
        QCOMPARE(texts(ui.hellmanMeans), repeated(QStringLiteral("81.50"), 8));
        // Without defaults (men) clearing stores nothing.
        ui.rdoEditorMale->click();
        // Read before the clearing, so the check afterwards compares the server with itself and
        // shows that the entry was left as it was.
        const CStandardData men = stored(&m_client, kSteiner, eHellmanAge, eMale);
        ui.btnEditorAnalysisMeasureSpecificEdit->click();
        for (QLineEdit* edit : ui.hellmanMeans + ui.hellmanSDs)
            edit->clear();
        ui.btnEditorAnalysisMeasureSave->click();
        QCOMPARE(stored(&m_client, kSteiner, eHellmanAge, eMale).getMeanList(), men.getMeanList());
        // The page must not keep the emptied fields after a save that changed nothing, but show
        // the 82.00 still stored.
        QCOMPARE(texts(ui.hellmanMeans), repeated(QStringLiteral("82.00"), 8));

        // Cancel shows the stored values again.
        ui.btnEditorAnalysisMeasureSpecificEdit->click();
        ui.hellmanMeans.at(4)->setText(QStringLiteral("1.5"));
        ui.btnEditorAnalysisMeasureCancel->click();
        QCOMPARE(ui.hellmanMeans.at(4)->text(), QStringLiteral("82.00"));
        QVERIFY(!ui.hellmanMeans.at(4)->isEnabled());

        // A refused save warns and puts back what the server holds.
        m_client.setBearerToken(m_server.requestUserToken(m_server.viewerUser(), m_server.password()));
        // A copy of the list, which later changes to the measurement do not reach. It is compared
        // by size to show that the refused save neither added nor dropped an entry.
        const QVector<CStandardData> before = sna->getStandardData();
        ui.btnEditorAnalysisMeasureSpecificEdit->click();
        ui.hellmanMeans.first()->setText(QStringLiteral("7.00"));
        // Armed before the click so that the warning finds an answer waiting and does not hold up
        // the test.
        driver.expectMessage();
        ui.btnEditorAnalysisMeasureSave->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The standard data could not be saved."));
        QCOMPARE(sna->getStandardData().size(), before.size());
        // The registry is checked as well as the field: if the 7.00 stayed in memory, a later save
        // of this measurement could send it after all.
        QCOMPARE(sna->findStandardData(kSteiner, kRace, eHellmanAge, eMale).getMeanList(), QVector<float>(8, 82.0f));
        QCOMPARE(ui.hellmanMeans.first()->text(), QStringLiteral("82.00"));
        // The client is shared by the whole class, so the later slots depend on this token to be
        // able to save.
        m_client.setBearerToken(m_server.requestUserToken());
        QCOMPARE(stored(&m_client, kSteiner, eHellmanAge, eMale).getMeanList(), QVector<float>(8, 82.0f));

        // A chronological list too short for its row leaves the row empty.
        CStandardData shortList;
        shortList.setAnalysisName(kSteiner);
        shortList.setRace(kRace);
        shortList.setDentalAgeType(eChronologicAge);
        shortList.setGender(eMale);
        // The chronological row has ten fields and this list nine values. Which age is missing
        // cannot be told, so none of the nine is shown; the SD list has the full ten and is shown
        // with its one gap.
        shortList.setMeanList(QVector<float>(9, 1.0f));
        QVector<float> chronologicSDs(10, 3.0f);
        chronologicSDs[1] = formulary::kNoStandardValue;
        shortList.setSDList(chronologicSDs);
        // Stored in the registry alone and not sent, so the server does not receive the short list
        // from here.
        sna->storeStandardData(shortList);
        // The page still stands on Steiner and male, so changing the age type is enough to make it
        // read the entry just stored.
        ui.rdoEditorChrolonologic->click();
        QCOMPARE(ui.stwEditorStandardData->currentIndex(), 0);
        QCOMPARE(texts(ui.chronologicMeans), repeated(QString(), 10));
        QCOMPARE(ui.chronologicSDs.at(0)->text(), QStringLiteral("3.00"));
        QCOMPARE(ui.chronologicSDs.at(1)->text(), QString());
    }

    // A value is shown with two decimals: the values the user did not touch
    // are stored as they were, not as the page rounds them.
    void untouchedValuesKeepTheirDecimals()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CMeasurement* sna = registry.getMeasurementsByModalityAndName(kCeph, QStringLiteral("SNA"));
        QVERIFY(sna);
        CStandardData fine;
        fine.setAnalysisName(kSteiner);
        fine.setMeasurementName(sna->getLabel());
        fine.setRace(kRace);
        fine.setDentalAgeType(eChronologicAge);
        fine.setGender(eFemale);
        // Both values have more decimals than the page shows and are exact as floats, so they can
        // be compared without rounding trouble. If the page saved its own texts, the SD 1.0625
        // would come back with two decimals.
        fine.setMeanList(QVector<float>(10, 82.125f));
        fine.setSDList(QVector<float>(10, 1.0625f));
        fine.setUserUpdated(true);
        sna->storeStandardData(fine);
        QVERIFY(registry.modifyMeasurement(sna));

        CModalDriver driver;
        CEditorWorkTabMeasure tab;
        const CEditorWorkTabMeasure::SForm& ui = tab.form();
        tab.setAnalysisData(kCeph, &registry);
        tab.setAnalysis(kSteiner, QStringLiteral("Steiner Analysis"));
        selectMeasurement(tab, sna->getLabel());
        ui.cmbEditorRace->setCurrentIndex(ui.cmbEditorRace->findData(kRace));
        // A new page starts on Hellman, male and defaults, so all three selectors have to be moved
        // to reach the entry stored above.
        ui.rdoEditorChrolonologic->click();
        ui.rdoEditorFemale->click();
        ui.rdoSDTypeSpecific->click();
        // The expected text comes from the same helper the page's format is checked with, so the
        // rounding of 1.0625 is not written down a second time.
        QCOMPARE(ui.chronologicSDs.at(3)->text(), formulary::valueText(1.0625f));
        ui.btnEditorAnalysisMeasureSpecificEdit->click();
        ui.chronologicMeans.at(2)->setText(QStringLiteral("70.5"));
        ui.btnEditorAnalysisMeasureSave->click();
        QVERIFY(!driver.pending());
        // Just index 2 was typed, so 70.5 is expected there and the exact 82.125 in the other nine
        // places.
        QVector<float> means(10, 82.125f);
        means[2] = 70.5f;
        const CStandardData saved = stored(&m_client, kSteiner, eChronologicAge, eFemale);
        QCOMPARE(saved.getMeanList(), means);
        QCOMPARE(saved.getSDList(), QVector<float>(10, 1.0625f));
    }

    // Another workstation stores SNA's description and values of the entry
    // this page shows after it showed them; this page changes values and
    // saves. Only the values each changed are stored, the other's
    // description stays; a value both changed asks, and Return keeps the
    // other's; a save the server holds already sends nothing.
    void storedElsewhere_data()
    {
        // Each row starts from means of 80 and SDs of 2, so a column left empty means that this
        // value stays at 80.00 or 2.00 unless the other side changes it.
        QTest::addColumn<QString>("theirMean"); // at age 9; empty: not changed
        QTest::addColumn<QString>("theirSD");   // at age 9
        QTest::addColumn<QString>("myMean");    // at age 9
        QTest::addColumn<QString>("myLater");   // the mean at age 12
        QTest::addColumn<QString>("answer");    // empty: not asked
        QTest::addColumn<QStringList>("stored"); // mean and SD at 9, mean at 12
        QTest::addColumn<int>("puts");
        // Their SD goes from 2.00 to 2.50 and my mean from 80.00 to 81.00. No value was changed by
        // both, so the two are merged without a question and sent in one update.
        QTest::newRow("other values") << "" << "2.50" << "81.00" << "" << "" << QStringList {"81.00", "2.50", "80.00"}
                                      << 1;
        // The mean at 9 clashes, 79 against 81, and Return keeps 79. My 85 at age 12 does not
        // clash and is still stored, which is why one update is sent.
        QTest::newRow("both, Return keeps theirs") << "79.00" << "" << "81.00" << "85.00" << "Return"
                                                   << QStringList {"79.00", "2.00", "85.00"} << 1;
        // My one change gives way to theirs, so nothing is left to send and no update is counted.
        QTest::newRow("both, kept") << "79.00" << "" << "81.00" << "" << "Keep the Other Standard Data"
                                    << QStringList {"79.00", "2.00", "80.00"} << 0;
        QTest::newRow("both, replaced") << "79.00" << "" << "81.00" << "" << "Replace with Mine"
                                        << QStringList {"81.00", "2.00", "80.00"} << 1;
        // Both typed 81.00, so the values agree: there is nothing to ask, and the server already
        // holds the result.
        QTest::newRow("same change") << "81.00" << "" << "81.00" << "" << "" << QStringList {"81.00", "2.00", "80.00"}
                                     << 0;
    }

    void storedElsewhere()
    {
        QFETCH(QString, theirMean);
        QFETCH(QString, theirSD);
        QFETCH(QString, myMean);
        QFETCH(QString, myLater);
        QFETCH(QString, answer);
        QFETCH(QStringList, stored);
        QFETCH(int, puts);
        // The row's name makes the description differ from row to row, so one left over from an
        // earlier row cannot pass the check at the end.
        const QString description = QStringLiteral("theirs ") + QString::fromLatin1(QTest::currentDataTag());
        const auto entry = [](const CMeasurement& m) {
            return m.findStandardData(kSteiner, kRace, eChronologicAge, eMale);
        };
        // Both start from one stored entry.
        CAnalysisData other(&m_client);
        QCOMPARE(other.loadAllAnalysisDataFromServer(false), 0);
        CMeasurement* theirs = other.getMeasurementsByModalityAndName(kCeph, QStringLiteral("SNA"));
        QVERIFY(theirs);
        CStandardData start;
        start.setAnalysisName(kSteiner);
        start.setRace(kRace);
        start.setDentalAgeType(eChronologicAge);
        start.setGender(eMale);
        start.setMeanList(QVector<float>(10, 80.0f));
        start.setSDList(QVector<float>(10, 2.0f));
        start.setUserUpdated(true);
        theirs->storeStandardData(start);
        // Puts the entry back to 80 and 2 on the server, whatever the row before left there.
        QVERIFY(other.modifyMeasurement(theirs));

        // Loaded after the common start and before the other side's change. This order is what
        // makes the page's copy out of date when it saves.
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CModalDriver driver;
        CEditorWorkTabMeasure tab;
        const CEditorWorkTabMeasure::SForm& ui = tab.form();
        tab.setAnalysisData(kCeph, &registry);
        tab.setAnalysis(kSteiner, QStringLiteral("Steiner Analysis"));
        selectMeasurement(tab, theirs->getLabel());
        ui.cmbEditorRace->setCurrentIndex(ui.cmbEditorRace->findData(kRace));
        ui.rdoSDTypeSpecific->click();
        ui.rdoEditorChrolonologic->click();
        ui.rdoEditorMale->click();
        QCOMPARE(ui.chronologicMeans.first()->text(), QStringLiteral("80.00"));

        // The other workstation stores its changes.
        theirs->setDescription(description);
        CStandardData changed = entry(*theirs);
        QVector<float> means = changed.getMeanList();
        QVector<float> sds = changed.getSDList();
        // An empty column has to be skipped, as toFloat() would turn it into 0 and count as a
        // change.
        if (!theirMean.isEmpty())
            means[0] = theirMean.toFloat();
        if (!theirSD.isEmpty())
            sds[0] = theirSD.toFloat();
        changed.setMeanList(means);
        changed.setSDList(sds);
        theirs->storeStandardData(changed);
        // From here on the server is ahead of the page, which still shows 80.00 and 2.00.
        QVERIFY(other.modifyMeasurement(theirs));

        // This page's edit.
        ui.btnEditorAnalysisMeasureSpecificEdit->click();
        ui.chronologicMeans.first()->setText(myMean);
        if (!myLater.isEmpty())
            ui.chronologicMeans.at(3)->setText(myLater);
        QStringList asked;
        // Return is a key and not a button text, so this case presses it on the box itself to show
        // which answer is the default.
        if (answer == QLatin1String("Return")) {
            driver.expect([&asked](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!box)
                    return false;
                asked << box->textLabel()->text();
                // The key is sent from a zero timer so that it arrives once this handler has
                // returned and the event loop runs again. With the box as context the call is
                // dropped if the box is gone by then.
                QTimer::singleShot(0, box, [box] { QTest::keyClick(box, Qt::Key_Return); });
                return true;
            });
        } else if (!answer.isEmpty()) {
            driver.expectAnswer(answer, &asked);
        }
        // Any other box is closed and told below, never left open.
        driver.expectMessage();
        // Setting up sent two updates of its own. Removing the log here leaves just those of the
        // page's save to be counted.
        QFile::remove(m_requestLog);
        ui.btnEditorAnalysisMeasureSave->click();
        QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('|')));
        QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
        if (!asked.isEmpty())
            QVERIFY2(asked.first().contains(QLatin1String("mean at 9")) && !asked.first().contains(QLatin1String("SD")),
                     qPrintable(asked.first()));
        QCOMPARE(measurementPuts(), puts);

        CAnalysisData fresh(&m_client);
        QCOMPARE(fresh.loadAllAnalysisDataFromServer(false), 0);
        const CMeasurement* now = fresh.getMeasurementsByModalityAndName(kCeph, QStringLiteral("SNA"));
        QVERIFY(now);
        // The page knew the older description, so finding theirs shows that the save was built on
        // the server's measurement and not on the page's copy.
        QCOMPARE(now->getDescription(), description);
        const CStandardData kept = entry(*now);
        // Index 0 is age 9 and index 3 age 12. value() gives 0 for a list that is too short, which
        // fails the compare instead of stopping the program. The outer parentheses keep the macro
        // from splitting at the commas in the braces.
        QCOMPARE((QStringList {formulary::valueText(kept.getMeanList().value(0)),
                               formulary::valueText(kept.getSDList().value(0)),
                               formulary::valueText(kept.getMeanList().value(3))}),
                 stored);
        // The page shows what is stored.
        QVERIFY(!ui.chronologicMeans.first()->isEnabled());
        // The page must take in the other side's values too: in the first row its SD changes to
        // 2.50 although nobody typed it here.
        QCOMPARE((QStringList {ui.chronologicMeans.first()->text(), ui.chronologicSDs.first()->text(),
                               ui.chronologicMeans.at(3)->text()}),
                 stored);
    }

    // Values are typed as up to four digits with one or two decimals; Return
    // moves on, from the last SD field to Save.
    void inputAndReturn()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CEditorWorkTabMeasure tab;
        const CEditorWorkTabMeasure::SForm& ui = tab.form();
        tab.setAnalysisData(kCeph, &registry);
        tab.setAnalysis(kSteiner, QStringLiteral("Steiner Analysis"));
        QLineEdit* first = ui.hellmanMeans.first();
        const QValidator* validator = first->validator();
        QVERIFY(validator);
        QCOMPARE(ui.edtEditorModelMean->validator(), nullptr);
        // 12 is unfinished rather than wrong, as a decimal has to follow, so typing may go on.
        // Five digits, three decimals or a letter cannot become valid by typing more and are
        // refused at the key.
        const struct { const char* text = nullptr; QValidator::State state {}; } cases[] = {
            {"12.5", QValidator::Acceptable}, {"-1234.56", QValidator::Acceptable}, {"12", QValidator::Intermediate},
            {"12345.1", QValidator::Invalid},  {"1.234", QValidator::Invalid},      {"a", QValidator::Invalid}};
        for (const auto& c : cases) {
            // validate() takes the text and the position by reference and may change them, so both
            // have to be variables.
            QString text = QLatin1String(c.text);
            int position = text.size();
            QCOMPARE(validator->validate(text, position), c.state);
        }

        ui.rdoSDTypeSpecific->click();
        ui.tabWidget->setCurrentIndex(1);
        // Focus is checked below, and a hidden widget or an inactive window does not get it. The
        // page is therefore shown and made active first.
        tab.show();
        QApplication::setActiveWindow(&tab);
        QVERIFY(QTest::qWaitForWindowActive(&tab));
        ui.btnEditorAnalysisMeasureSpecificEdit->click();
        QTRY_COMPARE(QApplication::focusWidget(), first);
        first->setText(QStringLiteral("1.00"));
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui.hellmanMeans.at(1));
        ui.hellmanSDs.last()->setText(QStringLiteral("1.00"));
        ui.hellmanSDs.last()->setFocus();
        // The last SD field has no next field, so Return goes to Save and the whole entry can be
        // typed and stored from the keyboard.
        QTest::keyClick(ui.hellmanSDs.last(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui.btnEditorAnalysisMeasureSave);
        // Ends the edit without saving, so the 1.00 values typed for the focus checks do not reach
        // the server.
        ui.btnEditorAnalysisMeasureCancel->click();
    }
};

// The Q_OBJECT class is declared in this source file and not in a header, so its moc output has to
// be included here, after the class.
KALVORA_TEST_MAIN(TestFormularyStandardData)
#include "test_standarddata.moc"
