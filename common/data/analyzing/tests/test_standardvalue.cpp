// The standard value of a measurement for the current patient.

#include "analysistestdata.h"
#include "standardvalue.h"
#include "ctestenvironment.h"

#include "analysis/canalysisdata.h"
#include "analysis/cmeasurement.h"
#include "hub/ccommonstore.h"
#include "logcapture.h"
#include "patient/cpatientdata.h"

#include <QtTest>

#include <memory>

using kalvora::CStandardData;

namespace {

// The modality under which the fixture registers the measurement. The same text must go to
// findStandardValue, which looks the measurement up by modality and name.
const QString kCeph = QStringLiteral("Cephalo_Lateral");

// Ten age indexes; the value at index i is base + i (SD: base / 10 + i).
CStandardData entry(const QString& race, int gender, int ageType, const QString& analysis, float base)
{
    CStandardData data;
    data.setRace(race);
    // Gender and age type are passed as plain numbers so that a row can use any value, such as
    // gender 7, without needing an enum name for it.
    data.setGender(kalvora::EGender(gender));
    data.setDentalAgeType(kalvora::EDentalAgeType(ageType));
    data.setAnalysisName(analysis);
    QVector<float> means, sds;
    for (int i = 0; i < 10; ++i) {
        // The index can be read off the result: with base 80, index 5 has the mean 85 and the SD 8
        // + 5 = 13.
        means << base + i;
        sds << base / 10 + i;
    }
    data.setMeanList(means);
    data.setSDList(sds);
    return data;
}

} // namespace

// QtTest stores column values by their metatype, so this type must be declared before
// lookup_data() can use it as a column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QVector<CStandardData>)

class TestStandardValue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lookup_data();
    void lookup();
    void badListsSkipped();
    void unknownMeasurement();

private:
    void setAgeSetting(int setting);
    // Owns the registry. The hub is only handed the raw pointer, so the registry must live as long
    // as tests use the hub. The same holds for m_patient, whose address the common store gets.
    std::unique_ptr<kalvora::CAnalysisData> m_registry;
    kalvora::CPatientData m_patient {nullptr};
};

void TestStandardValue::initTestCase()
{
    // The registry must exist before installHub() gets its pointer, and the patient is set after
    // that. findStandardValue has no patient parameter, so it depends on the patient placed in the
    // hub here.
    m_registry.reset(analyzingtest::fixtureRegistry());
    analyzingtest::installHub(m_registry.get(), 100, 2);
    kalvora::CCommonstore::getInstance().setPatientData(&m_patient);
    // lookup() and badListsSkipped() use this pointer without checking it, so a fixture without
    // the measurement has to stop the run here.
    QVERIFY(m_registry->getMeasurementsByModalityAndName(kCeph, QStringLiteral("AngP")));
}

void TestStandardValue::setAgeSetting(int setting)
{
    // The rows of lookup_data() show the two values in use: 0 goes by the chronological age and 1
    // by the Hellman age.
    analyzingtest::setDentalAgeSetting(setting);
}

void TestStandardValue::lookup_data()
{
    QTest::addColumn<QVector<CStandardData>>("entries");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<int>("ageSetting");
    QTest::addColumn<bool>("found");
    QTest::addColumn<float>("mean");

    // The patient is 14 at the recordset's date: chronological index 5.
    const QString steiner = QStringLiteral("Steiner");
    QTest::newRow("race ignoring case") << QVector<CStandardData> {entry("ASIAN", 1, 0, QString(), 80)} << "F" << 0
                                        << true << 85.0f;
    QTest::newRow("other race") << QVector<CStandardData> {entry("Caucasian", 1, 0, QString(), 80)} << "F" << 0
                                << false << 0.0f;
    // Only the first letter of the patient's gender counts, so "male" matches entries with gender
    // 0. "F" matches gender 1.
    QTest::newRow("gender by first letter") << QVector<CStandardData> {entry("Asian", 0, 0, QString(), 80)}
                                            << "male" << 0 << true << 85.0f;
    QTest::newRow("gender mismatch") << QVector<CStandardData> {entry("Asian", 0, 0, QString(), 80)} << "F" << 0
                                     << false << 0.0f;
    QTest::newRow("other gender") << QVector<CStandardData> {entry("Asian", 2, 0, QString(), 80)} << "Other" << 0
                                  << true << 85.0f;
    QTest::newRow("any gender value") << QVector<CStandardData> {entry("Asian", 7, 0, QString(), 80)} << "M" << 0
                                      << true << 85.0f;
    // An entry for the requested analysis beats a general one wherever it stands in the list, as
    // this row and the next show with both orders. The name is compared without regard to case:
    // "steiner" serves "Steiner", and 60 + 5 = 65.
    QTest::newRow("analysis entry after") << QVector<CStandardData> {entry("Asian", 1, 0, QString(), 80),
                                                                     entry("Asian", 1, 0, "steiner", 60)}
                                          << "F" << 0 << true << 65.0f;
    QTest::newRow("analysis entry before") << QVector<CStandardData> {entry("Asian", 1, 0, steiner, 60),
                                                                      entry("Asian", 1, 0, QString(), 80)}
                                           << "F" << 0 << true << 65.0f;
    // Among entries without an analysis name the last one wins, so the result is 40 + 5 = 45 and
    // not 85.
    QTest::newRow("last without analysis") << QVector<CStandardData> {entry("Asian", 1, 0, QString(), 80),
                                                                      entry("Asian", 1, 0, QString(), 40)}
                                           << "F" << 0 << true << 45.0f;
    QTest::newRow("other analysis only") << QVector<CStandardData> {entry("Asian", 1, 0, "Ricketts", 60)} << "F"
                                         << 0 << false << 0.0f;
    // An entry for another analysis is skipped altogether and is no fallback either. The general
    // entry supplies 80 + 5 = 85.
    QTest::newRow("other analysis never used") << QVector<CStandardData> {entry("Asian", 1, 0, "Ricketts", 60),
                                                                          entry("Asian", 1, 0, QString(), 80)}
                                               << "F" << 0 << true << 85.0f;
    // The age type of an entry must fit the setting. With setting 0 an entry of type 1 isn't used,
    // even though nothing else is available.
    QTest::newRow("chronological setting, Hellman entry")
        << QVector<CStandardData> {entry("Asian", 1, 1, QString(), 80)} << "F" << 0 << false << 0.0f;
    // The recordset's stored age 12 gives the Hellman index of 12.
    QTest::newRow("Hellman setting") << QVector<CStandardData> {entry("Asian", 1, 0, QString(), 80),
                                                                entry("Asian", 1, 1, QString(), 20)}
                                     << "F" << 1 << true << 20.0f + kalvora::CRecordset::getHellmanAgeIndex(12);
}

void TestStandardValue::lookup()
{
    QFETCH(QVector<CStandardData>, entries);
    QFETCH(QString, gender);
    QFETCH(int, ageSetting);
    QFETCH(bool, found);
    QFETCH(float, mean);
    kalvora::CPatientInfo info;
    info.setRace(QStringLiteral("Asian"));
    info.setGender(gender);
    // From March 2010 to the recordset date in June 2024 the patient is 14 whole years old. The
    // chronological rows depend on both dates.
    info.setDateOfBirth(QDate(2010, 3, 1));
    m_patient.setPatientInfo(info);
    setAgeSetting(ageSetting);
    // This replaces the whole list of the shared measurement, so entries from an earlier row can't
    // affect the current one.
    m_registry->getMeasurementsByModalityAndName(kCeph, QStringLiteral("AngP"))->setStandardData(entries);
    kalvora::CRecordset recordset;
    recordset.setRecordsetKey(kalvora::SRecordsetKey(QDate(2024, 6, 1), 1));
    recordset.setDentalAge(12);

    // Both outputs start at -1, a value that entry() never produces. The checks below then show
    // that a successful lookup writes them and that a failed one leaves the mean alone.
    float sd = -1;
    float m = -1;
    QCOMPARE(kalvora::findStandardValue(QStringLiteral("AngP"), kCeph, QStringLiteral("Steiner"), &sd, &m, recordset),
             found);
    if (found) {
        QCOMPARE(m, mean);
        QVERIFY(sd >= 0);
    } else {
        QCOMPARE(m, -1.0f);
    }
}

void TestStandardValue::badListsSkipped()
{
    kalvora::CPatientInfo info;
    info.setRace(QStringLiteral("Asian"));
    info.setGender(QStringLiteral("F"));
    info.setDateOfBirth(QDate(2010, 3, 1));
    m_patient.setPatientInfo(info);
    setAgeSetting(0);
    CStandardData uneven = entry("Asian", 1, 0, QString(), 10);
    // Ten means now face a single SD. Such an entry must be skipped as a whole, because an index
    // valid for one list could lie beyond the end of the other.
    uneven.setSDList({1.0f});
    CStandardData empty = entry("Asian", 1, 0, QString(), 20);
    empty.setMeanList({});
    empty.setSDList({});
    m_registry->getMeasurementsByModalityAndName(kCeph, QStringLiteral("AngP"))
        ->setStandardData({uneven, empty, entry("Asian", 1, 0, QString(), 30)});
    kalvora::CRecordset recordset;
    recordset.setRecordsetKey(kalvora::SRecordsetKey(QDate(2024, 6, 1), 1));
    // The capture has to exist before the lookup, since it is meant to record what the lookup
    // logs. Both unusable entries must be reported even though a good one is found.
    CLogCapture log({QStringLiteral("Analysis")});
    float sd = 0;
    float mean = 0;
    QVERIFY(kalvora::findStandardValue(QStringLiteral("AngP"), kCeph, QStringLiteral("Steiner"), &sd, &mean, recordset));
    // Only the last entry is usable, and its mean at index 5 is 30 + 5 = 35.
    QCOMPARE(mean, 35.0f);
    QVERIFY(log.contains(QStringLiteral("StandardData's Mean list size differ SD List Size")));
    QVERIFY(log.contains(QStringLiteral("StandardData's Mean list is empty")));
}

void TestStandardValue::unknownMeasurement()
{
    float sd = 0;
    float mean = 0;
    // An unknown name must end in false even with a default recordset, which was given neither a
    // key nor an age.
    QVERIFY(!kalvora::findStandardValue(QStringLiteral("NoSuch"), kCeph, QStringLiteral("Steiner"), &sd, &mean,
                                        kalvora::CRecordset()));
}

KALVORA_TEST_MAIN(TestStandardValue)
#include "test_standardvalue.moc"
