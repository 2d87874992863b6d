// Creates whose answer is lost on the way, against the imaging server
// stand-in (--drop-reply: the server stores the record and closes the
// connection without its answer). One press after the loss finds the record
// on the server and says so; when the check fails too, the press says the
// record may have been stored, and a second press finds it and stores
// nothing again. Each ends with one record on the server.
#include "standinclinic.h"

#include "ccreatebase.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/zezedor/cgetrecordsets.h"
#include "patient/cpatientdata.h"
#include "patient/x9ds/cpostpatientsr2.h"
#include "transfer/cblockingcall.h"
#include "practice/cpracticeshelper.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/crequestgroup.h"
#include "vtosto/crecordsetvtosto.h"
#include "x9ds/cpostimagesbychartno.h"
#include "zezedor/cgetschedulesr3.h"

#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <QtTest>

using namespace kalvora;
using kpquellarclient::CCreateBase;

namespace {
const QString kChart = QStringLiteral("K0002");
} // namespace

class TestCreateOnce : public QObject
{
    Q_OBJECT

    rstest::CStandinClinic m_clinic;
    kprestclient::CHttpClient& m_client = m_clinic.client;

    // The stand-in's switches losing the answer of the first create of
    // `path`, and with `checkLost` that of the first check `lookup` too (the
    // second request of it: the first is the snapshot before the send).
    static QStringList losing(const QString& path, bool checkLost, const QString& lookup,
                              const QString& lookupMethod = QStringLiteral("GET"))
    {
        QStringList switches {QStringLiteral("--drop-reply"), QStringLiteral("POST"), path, QStringLiteral("1")};
        if (checkLost)
            switches << QStringLiteral("--drop-reply") << lookupMethod << lookup << QStringLiteral("2");
        return switches;
    }

    // The recordsets of K0002 with that description, as the server lists them.
    int storedRecordsets(const QString& description)
    {
        auto* request = new kpquellarclient::zezedor::CGetRecordsets(&m_client);
        request->chartNo = kChart;
        int found = -1;
        CBlockingCall::execute(request, QStringLiteral("CGetRecordsets"), 10000, [&](bool ok, int, int) {
            if (!ok)
                return;
            found = 0;
            for (const auto& info : request->recordsets)
                found += info.description == description ? 1 : 0;
        });
        return found;
    }

    // K0002's recordsets as the hub lists them, read again.
    void openPatient()
    {
        CRecordsetData& data = *m_clinic.data;
        data.setChartNo(QString());
        QCOMPARE(data.setChartNo(kChart), 0);
        QCOMPARE(data.loadRecordsetsFromServer(), 0);
    }

    int storedSchedules(const QDateTime& start, const QString& description)
    {
        QVector<kpquellarclient::zezedor::SSchedule> schedules;
        if (CPracticesHelper::getSchedules(&m_client, start.addSecs(-3600), start.addSecs(3 * 3600), &schedules) != 0)
            return -1;
        int found = 0;
        for (const auto& schedule : schedules)
            found += schedule.description == description ? 1 : 0;
        return found;
    }

    // K0002's images stored with that acquisition time; their names in *names.
    int storedImages(const QString& acqTime, QStringList* names = nullptr)
    {
        auto* request = new kpquellarclient::x9ds::CPostImagesByChartNo(&m_client);
        request->chartNo = kChart;
        request->numItems = 1000;
        int found = -1;
        CBlockingCall::execute(request, QStringLiteral("CPostImagesByChartNo"), 10000, [&](bool ok, int, int) {
            if (!ok)
                return;
            found = 0;
            for (const auto& image : request->imageList) {
                if (image.dtAcqTime != acqTime)
                    continue;
                ++found;
                if (names)
                    *names << image.strImgFileName;
            }
        });
        return found;
    }

    // A create of one kind for one owner, with the first or the changed fields,
    // from a dialog of its own (its identity), and what the server holds of it.
    struct SOwnerCase
    {
        QString createPath;
        QString lookupPath;
        std::function<int(bool changed, const QString& identity, int* outcome)> create;
        std::function<int(bool changed)> stored; // records holding those fields
    };
    SOwnerCase ownerCase(const QString& kind, int row)
    {
        if (kind == QLatin1String("recordset")) {
            const QDate day = QDate(2026, 11, 1).addDays(row);
            auto fields = [day](bool changed) {
                return CRecordset(QStringLiteral("Progress"), SRecordsetKey(day, 1), 40, QStringLiteral("Class I"),
                                  changed ? QStringLiteral("L3REOPEN, changed") : QStringLiteral("L3REOPEN"));
            };
            return {QStringLiteral("/api/v1/zezedor/recordsets"), QStringLiteral("/api/v1/zezedor/recordsets/chartno/"),
                    [this, fields](bool changed, const QString& identity, int* outcome) {
                        return m_clinic.data->addRecordsetToServer(fields(changed), outcome, identity);
                    },
                    [this, fields](bool changed) {
                        const CRecordset sought = fields(changed);
                        auto* request = new kpquellarclient::zezedor::CGetRecordsets(&m_client);
                        request->chartNo = kChart;
                        int found = -1;
                        CBlockingCall::execute(request, QStringLiteral("CGetRecordsets"), 10000, [&](bool ok, int, int) {
                            found = ok ? 0 : -1;
                            for (const auto& info : request->recordsets)
                                found += info.description == sought.getDescription()
                                                 && info.createdDate == sought.getCreatedDate().toString(Qt::ISODate)
                                             ? 1
                                             : 0;
                        });
                        return found;
                    }};
        }
        if (kind == QLatin1String("appointment")) {
            const QDateTime start(QDate(2027, 2, 1).addDays(row), QTime(9, 0));
            auto fields = [start](bool changed) {
                kpquellarclient::zezedor::SSchedule schedule;
                schedule.startTimestamp = start.toString(Qt::ISODate);
                schedule.endTimestamp = start.addSecs(changed ? 2700 : 1800).toString(Qt::ISODate);
                schedule.docName = QStringLiteral("Doctor 1");
                schedule.chairName = QStringLiteral("Chair 1");
                schedule.chartNo = kChart;
                schedule.description = QStringLiteral("Reopened");
                return schedule;
            };
            return {QStringLiteral("/api/v1/zezedor/schedulesr3"), QStringLiteral("/api/v1/zezedor/schedulesr3/"),
                    [this, fields](bool changed, const QString& identity, int* outcome) {
                        return CPracticesHelper::postSchedule(&m_client, fields(changed), nullptr, outcome, identity);
                    },
                    [this, start, fields](bool changed) {
                        QVector<kpquellarclient::zezedor::SSchedule> schedules;
                        if (CPracticesHelper::getSchedules(&m_client, start.addSecs(-3600), start.addSecs(3 * 3600),
                                                           &schedules)
                            != 0)
                            return -1;
                        int found = 0;
                        for (const auto& schedule : schedules)
                            found += schedule.endTimestamp == fields(changed).endTimestamp ? 1 : 0;
                        return found;
                    }};
        }
        const QString chartNo = QStringLiteral("K08%1").arg(row, 2, 10, QLatin1Char('0'));
        auto fields = [chartNo](bool changed) {
            CPatientInfo info;
            info.setChartNo(chartNo);
            info.setFirstName(changed ? QStringLiteral("Ada") : QStringLiteral("Aad"));
            info.setLastName(QStringLiteral("Reopen"));
            info.setDateOfBirth(QDate(2012, 5, 6));
            return info;
        };
        return {QStringLiteral("/api/v1/x9ds/patientsr2"), QStringLiteral("/api/v1/x9ds/patientsbychartnor2/chartno/"),
                [this, fields](bool changed, const QString& identity, int* outcome) {
                    CPatientData patients(&m_client);
                    return patients.addPatientToServer(fields(changed), identity, outcome);
                },
                [this, chartNo, fields](bool changed) {
                    CPatientData stored(&m_client);
                    if (stored.loadPatientFromServer(chartNo) != 0)
                        return 0;
                    return stored.getPatientInfo().getFirstName() == fields(changed).getFirstName() ? 1 : 0;
                }};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_clinic.start(), qPrintable(m_clinic.server.errorText()));
        m_clinic.attach();
    }
    void cleanupTestCase() { m_clinic.detach(); }

    void lostAnswer_data()
    {
        QTest::addColumn<bool>("checkLost");
        QTest::newRow("one press after the loss") << false;
        QTest::newRow("check lost too, a second press") << true;
    }

    // Manage Recordsets → Add Recordset → OK.
    void recordset_data() { lostAnswer_data(); }
    void recordset()
    {
        QFETCH(bool, checkLost);
        // The list as the dialog shows it, read before the server loses anything.
        QVERIFY2(m_clinic.start(), qPrintable(m_clinic.server.errorText()));
        CRecordsetData& data = *m_clinic.data;
        openPatient();
        const int before = data.getRecordsets().size();
        QVERIFY2(m_clinic.start(losing(QStringLiteral("/api/v1/zezedor/recordsets"), checkLost,
                                       QStringLiteral("/api/v1/zezedor/recordsets/chartno/"))),
                 qPrintable(m_clinic.server.errorText()));
        const QString description = QStringLiteral("Lost answer, %1").arg(QTest::currentDataTag());
        const CRecordset recordset(QStringLiteral("Progress"), SRecordsetKey(QDate(2026, 12, 31), 1), 40,
                                   QStringLiteral("Class I"), description);

        int outcome = -1;
        int result = data.addRecordsetToServer(recordset, &outcome);
        if (checkLost) {
            QVERIFY(result != 0);
            QCOMPARE(outcome, int(CCreateBase::eUnchecked));
            QCOMPARE(storedRecordsets(description), 1);
            // The second press looks first and takes the stored one.
            result = data.addRecordsetToServer(recordset, &outcome);
        }
        QCOMPARE(result, 0);
        QCOMPARE(outcome, int(CCreateBase::eFoundFirst));
        QCOMPARE(storedRecordsets(description), 1);
        // The hub lists it once, with the server's number.
        QCOMPARE(data.loadRecordsetsFromServer(), 0);
        QCOMPARE(data.getRecordsets().size(), before + 1);
        // A third press is a new recordset of its own: the first is settled.
        QCOMPARE(data.addRecordsetToServer(recordset, &outcome), 0);
        QCOMPARE(outcome, int(CCreateBase::eCreated));
        QCOMPARE(storedRecordsets(description), 2);
    }

    // A recordset equal to one the list already held is not taken for the lost one.
    void recordsetEqualToAnEarlierOne()
    {
        QVERIFY2(m_clinic.start(), qPrintable(m_clinic.server.errorText()));
        CRecordsetData& data = *m_clinic.data;
        openPatient();
        const QString description = QStringLiteral("Twin");
        const CRecordset recordset(QStringLiteral("Progress"), SRecordsetKey(QDate(2026, 12, 30), 1), 40,
                                   QStringLiteral("Class I"), description);
        int outcome = -1;
        QCOMPARE(data.addRecordsetToServer(recordset, &outcome), 0);
        QCOMPARE(outcome, int(CCreateBase::eCreated));
        QVERIFY2(m_clinic.start(losing(QStringLiteral("/api/v1/zezedor/recordsets"), false, QString())),
                 qPrintable(m_clinic.server.errorText()));
        QCOMPARE(data.addRecordsetToServer(recordset, &outcome), 0);
        QCOMPARE(outcome, int(CCreateBase::eFoundFirst));
        QCOMPARE(storedRecordsets(description), 2);
        // The hub holds both under their own numbers.
        QStringList keys;
        for (const CRecordset& listed : data.getRecordsets())
            keys << listed.getRecordsetKey().createdDate.toString(Qt::ISODate) + QLatin1Char('/')
                        + QString::number(listed.getRecordsetKey().number);
        QCOMPARE(keys.removeDuplicates(), 0);
    }

    // Manage Recordsets → Add Recordset, OK; the answer and the check are
    // lost ("may have been stored"); the user corrects one letter of the
    // description (and with `redated` the date) and presses OK again in the
    // same dialog: one recordset, holding the edit.
    void recordsetEditedSecondPress_data()
    {
        QTest::addColumn<bool>("redated");
        QTest::newRow("description corrected") << false;
        QTest::newRow("description and date corrected") << true;
    }
    void recordsetEditedSecondPress()
    {
        QFETCH(bool, redated);
        QVERIFY2(m_clinic.start(), qPrintable(m_clinic.server.errorText()));
        CRecordsetData& data = *m_clinic.data;
        openPatient();
        const int before = data.getRecordsets().size();
        QVERIFY2(m_clinic.start(losing(QStringLiteral("/api/v1/zezedor/recordsets"), true,
                                       QStringLiteral("/api/v1/zezedor/recordsets/chartno/"))),
                 qPrintable(m_clinic.server.errorText()));
        const QString typed = QStringLiteral("Vist %1").arg(QTest::currentDataTag());
        const QString corrected = QStringLiteral("Visit %1").arg(QTest::currentDataTag());
        const QString identity = CCreateBase::newAttemptId();
        int outcome = -1;
        QVERIFY(data.addRecordsetToServer(CRecordset(QStringLiteral("Progress"), SRecordsetKey(QDate(2026, 12, 29), 1),
                                                     40, QStringLiteral("Class I"), typed),
                                          &outcome, identity)
                != 0);
        QCOMPARE(outcome, int(CCreateBase::eUnchecked));
        QCOMPARE(storedRecordsets(typed), 1);

        const QDate date = redated ? QDate(2026, 12, 28) : QDate(2026, 12, 29);
        QCOMPARE(data.addRecordsetToServer(CRecordset(QStringLiteral("Progress"), SRecordsetKey(date, 1), 40,
                                                      QStringLiteral("Class I"), corrected),
                                           &outcome, identity),
                 0);
        QCOMPARE(outcome, int(CCreateBase::eFoundEarlier));
        QCOMPARE(storedRecordsets(typed), 0);
        QCOMPARE(storedRecordsets(corrected), 1);
        QCOMPARE(data.loadRecordsetsFromServer(), 0);
        QCOMPARE(data.getRecordsets().size(), before + 1);
        int onDate = 0;
        for (const CRecordset& listed : data.getRecordsets())
            onDate += listed.getDescription() == corrected && listed.getCreatedDate() == date ? 1 : 0;
        QCOMPARE(onDate, 1);
    }

    // Practice → add schedule, OK; answer and check lost; the description
    // and the time edited, OK again in the same dialog: one appointment, edited.
    void scheduleEditedSecondPress()
    {
        QVERIFY2(m_clinic.start(losing(QStringLiteral("/api/v1/zezedor/schedulesr3"), true,
                                       QStringLiteral("/api/v1/zezedor/schedulesr3/"))),
                 qPrintable(m_clinic.server.errorText()));
        const QDateTime start(QDate(2027, 1, 5), QTime(9, 0));
        kpquellarclient::zezedor::SSchedule schedule;
        schedule.startTimestamp = start.toString(Qt::ISODate);
        schedule.endTimestamp = start.addSecs(1800).toString(Qt::ISODate);
        schedule.docName = QStringLiteral("Doctor 1");
        schedule.chairName = QStringLiteral("Chair 1");
        schedule.chartNo = kChart;
        schedule.description = QStringLiteral("Chek");
        const QString identity = CCreateBase::newAttemptId();
        int outcome = -1;
        QVERIFY(CPracticesHelper::postSchedule(&m_client, schedule, nullptr, &outcome, identity) != 0);
        QCOMPARE(outcome, int(CCreateBase::eUnchecked));

        schedule.description = QStringLiteral("Check");
        schedule.startTimestamp = start.addSecs(3600).toString(Qt::ISODate);
        schedule.endTimestamp = start.addSecs(5400).toString(Qt::ISODate);
        int id = -1;
        QCOMPARE(CPracticesHelper::postSchedule(&m_client, schedule, &id, &outcome, identity), 0);
        QCOMPARE(outcome, int(CCreateBase::eFoundEarlier));
        QVERIFY(id > 0);
        QCOMPARE(storedSchedules(start, QStringLiteral("Chek")), 0);
        QCOMPARE(storedSchedules(start, QStringLiteral("Check")), 1);
        QVector<kpquellarclient::zezedor::SSchedule> schedules;
        QCOMPARE(CPracticesHelper::getSchedules(&m_client, start, start.addSecs(3 * 3600), &schedules), 0);
        for (const auto& listed : schedules)
            if (listed.description == QLatin1String("Check"))
                QCOMPARE(listed.startTimestamp, schedule.startTimestamp);
    }

    // Patient → New, OK; answer and check lost; the first name corrected and
    // OK again: one patient of that chart number, holding the correction.
    void patientEditedSecondPress()
    {
        const QString chartNo = QStringLiteral("K0903");
        QVERIFY2(m_clinic.start(losing(QStringLiteral("/api/v1/x9ds/patientsr2"), true,
                                       QStringLiteral("/api/v1/x9ds/patientsbychartnor2/chartno/"))),
                 qPrintable(m_clinic.server.errorText()));
        CPatientInfo info;
        info.setChartNo(chartNo);
        info.setFirstName(QStringLiteral("Aad"));
        info.setLastName(QStringLiteral("Lost"));
        info.setDateOfBirth(QDate(2012, 5, 6));
        const QString identity = CCreateBase::newAttemptId();
        CPatientData patients(&m_client);
        int outcome = -1;
        QVERIFY(patients.addPatientToServer(info, identity, &outcome) != 0);
        QCOMPARE(outcome, int(CCreateBase::eUnchecked));
        QVERIFY(kpquellarclient::x9ds::CPostPatientsR2::addIsUnsettled(chartNo, identity));

        info.setFirstName(QStringLiteral("Ada"));
        QCOMPARE(patients.addPatientToServer(info, identity, &outcome), 0);
        QCOMPARE(outcome, int(CCreateBase::eFoundEarlier));
        QVERIFY(!kpquellarclient::x9ds::CPostPatientsR2::addIsUnsettled(chartNo, identity));
        CPatientData stored(&m_client);
        QCOMPARE(stored.loadPatientFromServer(chartNo), 0);
        QCOMPARE(stored.getPatientInfo().getFirstName(), QStringLiteral("Ada"));
    }

    // Practice → add schedule → OK.
    void schedule_data() { lostAnswer_data(); }
    void schedule()
    {
        QFETCH(bool, checkLost);
        QVERIFY2(m_clinic.start(losing(QStringLiteral("/api/v1/zezedor/schedulesr3"), checkLost,
                                       QStringLiteral("/api/v1/zezedor/schedulesr3/"))),
                 qPrintable(m_clinic.server.errorText()));
        const QDateTime start(QDate(2027, 1, 4), QTime(checkLost ? 10 : 14, 0));
        kpquellarclient::zezedor::SSchedule schedule;
        schedule.startTimestamp = start.toString(Qt::ISODate);
        schedule.endTimestamp = start.addSecs(1800).toString(Qt::ISODate);
        schedule.docName = QStringLiteral("Doctor 1");
        schedule.chairName = QStringLiteral("Chair 1");
        schedule.chartNo = kChart;
        schedule.patFirstName = QStringLiteral("Min-jun");
        schedule.patLastName = QStringLiteral("Kim");
        schedule.description = QStringLiteral("Lost answer, %1").arg(QTest::currentDataTag());

        int id = -1;
        int outcome = -1;
        int result = CPracticesHelper::postSchedule(&m_client, schedule, &id, &outcome);
        if (checkLost) {
            QVERIFY(result != 0);
            QCOMPARE(outcome, int(CCreateBase::eUnchecked));
            result = CPracticesHelper::postSchedule(&m_client, schedule, &id, &outcome);
        }
        QCOMPARE(result, 0);
        QCOMPARE(outcome, int(CCreateBase::eFoundFirst));
        QVERIFY(id > 0);
        QCOMPARE(storedSchedules(start, schedule.description), 1);
    }

    // Patient → New → OK: the chart number is the new patient's identity.
    void patient_data() { lostAnswer_data(); }
    void patient()
    {
        QFETCH(bool, checkLost);
        const QString chartNo = checkLost ? QStringLiteral("K0902") : QStringLiteral("K0901");
        QVERIFY2(m_clinic.start(losing(QStringLiteral("/api/v1/x9ds/patientsr2"), checkLost,
                                       QStringLiteral("/api/v1/x9ds/patientsbychartnor2/chartno/"))),
                 qPrintable(m_clinic.server.errorText()));
        CPatientInfo info;
        info.setChartNo(chartNo);
        info.setFirstName(QStringLiteral("Ada"));
        info.setLastName(QStringLiteral("Lost"));
        info.setDateOfBirth(QDate(2012, 5, 6));
        CPatientData patients(&m_client);
        int result = patients.addPatientToServer(info);
        if (checkLost) {
            QVERIFY(result != 0);
            QCOMPARE(patients.getLastErrorCode(), CCreateBase::kMayBeStored);
            // The patient dialog's "chart number exists" check gives way to the add's own look.
            QVERIFY(kpquellarclient::x9ds::CPostPatientsR2::addIsUnsettled(chartNo));
            result = patients.addPatientToServer(info);
        }
        QCOMPARE(result, 0);
        QVERIFY(!kpquellarclient::x9ds::CPostPatientsR2::addIsUnsettled(chartNo));
        CPatientData stored(&m_client);
        QCOMPARE(stored.loadPatientFromServer(chartNo), 0);
        QCOMPARE(stored.getPatientInfo().getLastName(), QStringLiteral("Lost"));
    }

    // Add → OK, the answer and the check lost ("may have been stored"),
    // Cancel; a new dialog of the same record (the same or changed fields,
    // with `restart` after the program was started again) → OK: the first is
    // settled before anything is sent, and the server holds one record with
    // the last fields.
    void newDialogSettlesTheUnsettled_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<int>("row");
        int row = 0;
        for (const char* kind : {"recordset", "appointment", "patient"})
            for (bool changed : {false, true})
                for (bool restart : {false, true})
                    QTest::addRow("%s, %s%s", kind, changed ? "changed" : "same", restart ? ", restarted" : "")
                        << QString::fromLatin1(kind) << changed << restart << row++;
    }
    void newDialogSettlesTheUnsettled()
    {
        QFETCH(QString, kind);
        QFETCH(bool, changed);
        QFETCH(bool, restart);
        QFETCH(int, row);
        QTemporaryDir kept;
        const QString file = kept.filePath(QStringLiteral("Outbox/creates/unsettled.json"));
        CCreateBase::keepUnsettledIn(file);
        const SOwnerCase one = ownerCase(kind, row);
        QVERIFY2(m_clinic.start(), qPrintable(m_clinic.server.errorText()));
        openPatient();
        QVERIFY2(m_clinic.start(losing(one.createPath, true, one.lookupPath)), qPrintable(m_clinic.server.errorText()));
        int outcome = -1;
        QVERIFY(one.create(false, CCreateBase::newAttemptId(), &outcome) != 0);
        QCOMPARE(outcome, int(CCreateBase::eUnchecked));
        QCOMPARE(one.stored(false), 1);
        QCOMPARE(CCreateBase::unsettledOf(CCreateBase::ePost, one.createPath, QString()).size(), 1);
        if (restart) {
            // What this run kept is read again from the file alone.
            CCreateBase::keepUnsettledIn(QString());
            QVERIFY(CCreateBase::unsettledOf(CCreateBase::ePost, one.createPath, QString()).isEmpty());
            CCreateBase::keepUnsettledIn(file);
        }
        QCOMPARE(CCreateBase::unsettledOf(CCreateBase::ePost, one.createPath, QString()).size(), 1);

        QCOMPARE(one.create(changed, CCreateBase::newAttemptId(), &outcome), 0);
        QCOMPARE(outcome, int(changed ? CCreateBase::eFoundEarlier : CCreateBase::eFoundFirst));
        QCOMPARE(one.stored(changed), 1);
        if (changed)
            QCOMPARE(one.stored(false), 0);
        QVERIFY(CCreateBase::unsettledOf(CCreateBase::ePost, one.createPath, QString()).isEmpty());
        CCreateBase::keepUnsettledIn(QString());
    }

    // The recordset whose create may have been stored is one of the
    // patient's (counted by the local checks, shown with "Check again") until
    // a check settles it: "Check again" finds it stored and lists it; it
    // sends no create of its own.
    void checkAgain()
    {
        QTemporaryDir kept;
        CCreateBase::keepUnsettledIn(kept.filePath(QStringLiteral("unsettled.json")));
        QVERIFY2(m_clinic.start(), qPrintable(m_clinic.server.errorText()));
        CRecordsetData& data = *m_clinic.data;
        openPatient();
        const int before = data.getRecordsets().size();
        const QDate day(2026, 10, 1);
        const QString description = QStringLiteral("Check again");
        const QStringList switches = losing(QStringLiteral("/api/v1/zezedor/recordsets"), true,
                                            QStringLiteral("/api/v1/zezedor/recordsets/chartno/"));
        QVERIFY2(m_clinic.start(switches), qPrintable(m_clinic.server.errorText()));
        int outcome = -1;
        QVERIFY(data.addRecordsetToServer(CRecordset(QStringLiteral("Progress"), SRecordsetKey(day, 1), 40,
                                                     QStringLiteral("Class I"), description),
                                          &outcome, CCreateBase::newAttemptId())
                != 0);
        QCOMPARE(outcome, int(CCreateBase::eUnchecked));
        const QVector<CRecordset> unsettled = data.getUnsettledRecordsets();
        QCOMPARE(unsettled.size(), 1);
        QCOMPARE(unsettled.at(0).getDescription(), description);
        QCOMPARE(unsettled.at(0).getCreatedDate(), day);
        QCOMPARE(data.getRecordsets().size(), before);

        QCOMPARE(data.checkUnsettledRecordset(unsettled.at(0), &outcome), 0);
        QCOMPARE(outcome, int(CCreateBase::eFoundFirst));
        QVERIFY(data.getUnsettledRecordsets().isEmpty());
        QCOMPARE(data.getRecordsets().size(), before + 1);
        QCOMPARE(storedRecordsets(description), 1);
        // Settled: a check again finds nothing left to check and sends nothing.
        QCOMPARE(data.checkUnsettledRecordset(unsettled.at(0), &outcome) != 0, true);
        QCOMPARE(outcome, int(CCreateBase::eNotFound));
        QCOMPARE(storedRecordsets(description), 1);
        CCreateBase::keepUnsettledIn(QString());
    }

    // A plan's row (its history is in the tag already) whose answer and
    // check are lost may be stored: it is told so (the tag keeps the
    // history), and saving the plan again under its name, from a new save,
    // finds it: listed once.
    void planRowMayBeStored()
    {
        QTemporaryDir kept;
        CCreateBase::keepUnsettledIn(kept.filePath(QStringLiteral("unsettled.json")));
        QVERIFY2(m_clinic.start(), qPrintable(m_clinic.server.errorText()));
        CRecordsetData& data = *m_clinic.data;
        openPatient();
        QVERIFY(!data.getRecordsets().isEmpty());
        const SRecordsetKey key = data.getRecordsets().first().getRecordsetKey();
        QCOMPARE(data.loadRecordsetVTOSTODataListFromServer(key), 0);
        const int before = data.getRecordsetVTOSTODataList(key).size();
        QVERIFY2(m_clinic.start(losing(QStringLiteral("/api/v1/zezedor/vtostodata"), true,
                                       QStringLiteral("/api/v1/zezedor/vtostodata/chartno/"))),
                 qPrintable(m_clinic.server.errorText()));
        const QDateTime created(key.createdDate, QTime(0, 0));
        const CRecordsetVTOSTO plan(QStringLiteral("Plan reopened"), created, created);
        QVERIFY(data.addRecordsetVTOSTODataToServer(key, plan) != 0);
        QVERIFY(data.isVTOSTOCreateUnsettled(key, plan.getName()));

        QCOMPARE(data.addRecordsetVTOSTODataToServer(key, plan), 0);
        QVERIFY(!data.isVTOSTOCreateUnsettled(key, plan.getName()));
        QCOMPARE(data.loadRecordsetVTOSTODataListFromServer(key), 0);
        int listed = 0;
        for (const CRecordsetVTOSTO& entry : data.getRecordsetVTOSTODataList(key))
            listed += entry.getName() == plan.getName() ? 1 : 0;
        QCOMPARE(listed, 1);
        QCOMPARE(data.getRecordsetVTOSTODataList(key).size(), before + 1);
        CCreateBase::keepUnsettledIn(QString());
    }

    // Manage Recordsets → a photo dropped → Save: the upload of the import
    // carries the import's time; its answer lost, the image is found by it,
    // and not uploaded a second time as an image in no recordset.
    void imageUpload_data() { lostAnswer_data(); }
    void imageUpload()
    {
        QFETCH(bool, checkLost);
        QVERIFY2(m_clinic.start(losing(QStringLiteral("/api/v1/fs/filesbychartnor2"), false, QString())
                                + (checkLost ? QStringList {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                                                            QStringLiteral("/api/v1/x9ds/imagesbychartno"),
                                                            QStringLiteral("2")}
                                             : QStringList())),
                 qPrintable(m_clinic.server.errorText()));
        QTemporaryDir folder;
        const QString photo = folder.filePath(QStringLiteral("smile.jpg"));
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(checkLost ? Qt::darkGreen : Qt::darkBlue);
        QVERIFY(picture.save(photo));
        const QString acqTime =
            QDateTime(QDate(2026, 12, 31), QTime(9, 30, 15, checkLost ? 125 : 250)).toString(Qt::ISODateWithMs);

        // As the import's Save sends it, in a request group.
        auto save = [&](QString* serverName) {
            CRequestGroup group;
            int result = -2;
            const int sent = CFileTransferHelper::startImageUpload(
                &m_client, kChart, 1, photo, QString(), acqTime, &group,
                [&](int done, const QString& name) {
                    result = done;
                    *serverName = name;
                });
            if (sent < 0)
                return -3;
            group.wait(30000);
            return result;
        };
        QString serverName;
        int result = save(&serverName);
        if (checkLost) {
            QVERIFY(result != 0);
            QCOMPARE(storedImages(acqTime), 1);
            result = save(&serverName);
        }
        QCOMPARE(result, 0);
        QStringList names;
        QCOMPARE(storedImages(acqTime, &names), 1);
        QCOMPARE(serverName, names.value(0));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestCreateOnce)

#include "test_createonce.moc"
