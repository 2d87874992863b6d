// The appointment dialog, the clinic-schedule dialog with its series changes,
// and the deletion choice, against the imaging server stand-in with its
// request log and refusal switch.
#include "cimagingserverstandin.h"
#include "cpracticeclinicscheduledialog.h"
#include "cpracticescheduledialog.h"
#include "cwidgetcalendarcanvas.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "recurrence.h"

#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "practice/cpracticeshelper.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

using kalvora::CPracticeClinicScheduleDialog;
using kalvora::CPracticeScheduleDialog;
using kalvora::CPracticesHelper;
using kalvora::ScheduleData;
using SScheduleInfo = kpquellarclient::zezedor::SScheduleInfo;
using SPracticeHours = kpquellarclient::zezedor::SPracticeHours;

namespace {

int g_serverCount = 0;

// One stand-in with its own data and request log, and the hub's client on it.
struct SServer
{
    ktest::CImagingServerStandin standin;
    kprestclient::CHttpClient client;
    // Path of the request log, set by start(). Tests may delete the file after their own setup
    // requests, so that requests() reports just what the dialog sent.
    QString log;

    bool start(const QStringList& extra = {})
    {
        const QString dir = ktest::environment().root() + QStringLiteral("/server%1").arg(++g_serverCount);
        // The log lies beside the data directory, as in "server1-requests.log" next to "server1".
        log = dir + QStringLiteral("-requests.log");
        if (!standin.start(dir, QStringList{QStringLiteral("--request-log"), log} + extra)) {
            qWarning("%s", qPrintable(standin.errorText()));
            return false;
        }
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        QFile::remove(log); // the log-in's requests are not the dialog's
        return true;
    }
    // The logged requests of `method` under "/api/v1/zezedor/", as {path, body}.
    QList<QPair<QString, QJsonObject>> requests(const QString& method) const
    {
        QList<QPair<QString, QJsonObject>> out;
        QFile file(log);
        // A log that isn't there counts as no requests. That is the normal state after start() has
        // removed it and nothing has been sent since, and the isEmpty() checks rely on it.
        if (!file.open(QIODevice::ReadOnly))
            return out;
        // The piece after the last newline is empty and parses to an empty object. Its method is
        // then an empty string, which matches none of the methods asked for, so it needs no test
        // of its own.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QString path = o.value(QStringLiteral("path")).toString();
            if (o.value(QStringLiteral("method")).toString() == method && path.startsWith(QLatin1String("/api/v1/zezedor/")))
                out.append({path, o.value(QStringLiteral("body")).toObject()});
        }
        return out;
    }
    // Every schedule on the server as "type start-end range [doctor]" lines, sorted.
    QStringList held()
    {
        QVector<SScheduleInfo> all;
        // The window from 2000 to 2099 is wide enough for every schedule these tests store. A
        // failed read returns one odd line instead of an empty list, so it can't pass for a server
        // without schedules in a comparison.
        if (CPracticesHelper::getSchedules(&client, QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                           QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)), &all) != 0)
            return {QStringLiteral("read failed")};
        QStringList lines;
        for (const SScheduleInfo& s : all) {
            // The filter goes by the doctor's name, which is why series() gives each schedule "Dr.
            // Test" and why adding tests choose that doctor. A schedule stored without a doctor
            // would not appear here.
            if (s.docName != QLatin1String("Dr. Test"))
                continue; // the demo clinic's own
            // The end loses its first 11 characters, so "2024-03-04T10:00:00" becomes "10:00:00".
            // The line for a Monday morning reads "Weekly 2024-03-04T09:00:00-10:00:00 ...", and
            // the end's date is not compared.
            QString line = kpquellarclient::zezedor::recurrenceTypeName(s.recurrenceType) + QLatin1Char(' ')
                           + s.startTimestamp + QLatin1Char('-') + s.endTimestamp.mid(11);
            // A single appointment has no range to show, so its line stops after the end time.
            if (s.recurrenceType != 0)
                line += QLatin1Char(' ') + s.recurrenceStartTime.left(10) + QStringLiteral("..")
                        + s.recurrenceEndTime.left(10);
            lines << line;
        }
        // The server's order doesn't matter this way, but expected lists have to be written in
        // sorted order too: "NoRecurrence ..." stands before "Weekly ...".
        lines.sort();
        return lines;
    }
    ~SServer() { kalvora::CCommonstore::getInstance().setHttpClient(nullptr); }
};

// Builds a schedule to post directly, without a dialog. Type 0 is a single appointment and takes
// empty strings for the range; 2 is weekly and 3 monthly, as the expected lines of
// clinicSeriesChanges show. The doctor is fixed so that held() and occurrenceOf() find the result.
SScheduleInfo series(const QString& start, const QString& end, int type, const QString& first, const QString& last)
{
    SScheduleInfo info;
    info.startTimestamp = start;
    info.endTimestamp = end;
    info.docName = QStringLiteral("Dr. Test");
    info.recurrenceType = type;
    info.recurrenceStartTime = first;
    info.recurrenceEndTime = last;
    return info;
}

// Finds a widget by its object name at any depth below the dialog. A missing or differently typed
// widget gives null, and the callers use the result at once, so the warning is what tells which
// name was not found.
template <class T>
T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

// Presses OK as a user would. click() emits its signal before it returns, so a message the dialog
// opens for this press runs inside the call, and the modal driver must be armed beforehand. The
// dialogs are not executed, and QDialog's result starts as Rejected, so Rejected after this call
// means that the dialog has not accepted.
void clickOk(QWidget& dialog)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// The list holds pointers, so the two entries are static and outlive every dialog that receives
// them. The combo box puts an empty choice in front of them: index 0 is no doctor, 1 is Dr. Test
// and 2 is Dr. Other.
kalvora::DoctorList doctors()
{
    static kalvora::DoctorSchVisible test{QStringLiteral("Dr. Test"), true};
    static kalvora::DoctorSchVisible other{QStringLiteral("Dr. Other"), true};
    return {&test, &other};
}

// Sets the clinic dialog's date, times and series.
void fillClinic(QWidget& dialog, const QDate& date, const QTime& start, const QTime& end, int type,
                const QDate& first, const QDate& last)
{
    child<QDateEdit>(dialog, "edtScheduleStartDate")->setDate(date);
    child<QTimeEdit>(dialog, "edtScheduleStartTime")->setTime(start);
    child<QTimeEdit>(dialog, "edtScheduleEndTime")->setTime(end);
    // Type 0 leaves the group unchecked, which makes the entry a single appointment. The range
    // dates are still filled in below.
    child<QGroupBox>(dialog, "grbRecurrenceSchedule")->setChecked(type != 0);
    static const char* const buttons[] = {"rdoRecurrenceDaily", "rdoRecurrenceWeekly", "rdoRecurrenceMontly",
                                          "rdoRecurrenceYearly"};
    // Types run from 1 to 4 and the table from 0 to 3, so weekly, type 2, picks buttons[1]. The
    // button is set and not clicked, because a click resets the range to a year from today, as
    // clinicDialogChecks shows.
    if (type != 0)
        child<QRadioButton>(dialog, buttons[type - 1])->setChecked(true);
    // The range comes last, so that nothing the period buttons do can overwrite the dates the test
    // asks for.
    child<QDateEdit>(dialog, "edtRecurrenceStartDate")->setDate(first);
    child<QDateEdit>(dialog, "edtRecurrenceEndDate")->setDate(last);
}

// The occurrence of the server's series `id` on `day`, as the calendar hands it to the dialog.
std::unique_ptr<ScheduleData> occurrenceOf(SServer& server, const QDate& day)
{
    QVector<SScheduleInfo> all;
    // The result code isn't looked at here. A day without a matching schedule ends in a null
    // pointer, and the callers test for that with QVERIFY.
    CPracticesHelper::getSchedules(&server.client, QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59)), &all);
    for (const SScheduleInfo& info : all) {
        if (info.docName != QLatin1String("Dr. Test"))
            continue;
        const ScheduleData s(info);
        // A single appointment needs no expansion and is returned as a copy.
        if (!s.isSeries())
            return std::make_unique<ScheduleData>(s);
        // Expanding from `day` to `day` leaves just what the series has on that date. The pointers
        // returned belong to the caller.
        const QVector<ScheduleData*> found = kalvora::expandRecurrence(day, day, s);
        if (!found.isEmpty()) {
            // The first occurrence goes to the caller through the smart pointer, and the others
            // are deleted here. With a single hit, mid(1) is empty and nothing more is freed.
            std::unique_ptr<ScheduleData> first(found.first());
            qDeleteAll(found.mid(1));
            return first;
        }
    }
    return nullptr;
}

} // namespace

class TestPracticeDialogs : public QObject
{
    Q_OBJECT
    kalvora::CSettingData m_settings{nullptr};
    // The dialogs get a pointer to one of these two. Clock type 0 shows times as "AP hh:mm" and 1
    // as "HH:mm"; as members they live as long as the tests run.
    SPracticeHours m_hours12;
    SPracticeHours m_hours24;

private slots:
    // Runs once before the tests. The settings must be in the store before any dialog is built,
    // and patient masking is switched off so that names appear in full. scheduleDialogStores turns
    // it on for one dialog.
    void initTestCase()
    {
        m_hours12.clockType = 0;
        m_hours24.clockType = 1;
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
        m_settings.getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(false);
    }

    void scheduleDialogShows()
    {
        SServer server;
        QVERIFY(server.start());
        // The first argument is the mode: 0 adds a schedule and 1 edits one, as the two window
        // titles confirm.
        CPracticeScheduleDialog add(0, &m_hours12);
        QCOMPARE(add.windowTitle(), QStringLiteral("ADD SCHEDULE"));
        QCOMPARE(add.width(), 484);
        auto* startTime = child<QTimeEdit>(add, "edtScheduleStartTime");
        QCOMPARE(startTime->displayFormat(), QStringLiteral("AP hh:mm"));
        QCOMPARE(startTime->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
        // The dialog isn't shown, so isVisible() would be false for every child. isHidden() tells
        // whether this widget was itself hidden.
        QVERIFY(child<QDateEdit>(add, "edtScheduleEndDate")->isHidden());
        auto* chairs = child<QComboBox>(add, "cmbScheduleChair");
        QCOMPARE(chairs->itemText(0), QStringLiteral("None"));
        QCOMPARE(chairs->count(), 4); // None and the demo clinic's three chairs
        QCOMPARE(chairs->currentIndex(), 0);
        add.setDoctorList(doctors(), 0);
        auto* doctorCombo = child<QComboBox>(add, "cmbScheduleDoctor");
        // Three entries for two doctors: the empty choice comes first. Index 0 is therefore no
        // doctor, and getDoctorName() gives an empty string.
        QCOMPARE(doctorCombo->count(), 3);
        QCOMPARE(doctorCombo->currentIndex(), 0);
        QCOMPARE(add.getDoctorName(), QString());
        // A selection up to midnight ends at 23:59.
        QDateTime start(QDate(2024, 3, 4), QTime(22, 0));
        QDateTime end(QDate(2024, 3, 5), QTime(0, 0));
        add.setScheduleTime(start, end);
        // With the end date hidden, only the two times are left to compare, and 00:00 would lie
        // before the start at 22:00. Midnight on 5 March is therefore shown as the last minute of
        // 4 March.
        QCOMPARE(child<QTimeEdit>(add, "edtScheduleEndTime")->time(), QTime(23, 59));

        CPracticeScheduleDialog edit(1, &m_hours24);
        QCOMPARE(edit.windowTitle(), QStringLiteral("EDIT SCHEDULE"));
        QCOMPARE(child<QTimeEdit>(edit, "edtScheduleStartTime")->displayFormat(), QStringLiteral("HH:mm"));
        // A PUT would mean that a default chair had been stored, which belongs to a server that
        // has no chairs. chairDefaults covers that case.
        QVERIFY(server.requests(QStringLiteral("PUT")).isEmpty()); // the chairs were there
    }

    // The slot the add dialog proposes from the time it opens, as the day and
    // month views make it: the next half hour for an hour, ending at
    // midnight at the latest; the dialog takes it as it is.
    void proposedSlotAccepted_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::newRow("10:15") << QTime(10, 15) << QTime(10, 30) << QTime(11, 30);
        // The next half hour after 22:40 is 23:00, and an hour later is midnight, so the end is
        // cut to 23:59.
        QTest::newRow("22:40") << QTime(22, 40) << QTime(23, 0) << QTime(23, 59);
        // Here the slot would run from 23:30 to 00:30 and is cut to 23:59, which leaves 29
        // minutes.
        QTest::newRow("23:15") << QTime(23, 15) << QTime(23, 30) << QTime(23, 59);
        // The start itself rolls over to 00:00 on 5 March. The whole hour then lies within one
        // day, so nothing is cut and the end is 01:00.
        QTest::newRow("23:45, the next day") << QTime(23, 45) << QTime(0, 0) << QTime(1, 0);
    }
    void proposedSlotAccepted()
    {
        QFETCH(QTime, now);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        SServer server;
        QVERIFY(server.start());
        CPracticeScheduleDialog add(0, &m_hours24);
        QDateTime from = CWidgetCalendarCanvas::nextScheduleStart(QDateTime(QDate(2024, 3, 4), now));
        // The length is in seconds: 3600 is the hour the table expects wherever midnight doesn't
        // cut it short.
        QDateTime to = CWidgetCalendarCanvas::newScheduleEnd(from, 3600);
        add.setScheduleTime(from, to);
        QCOMPARE(child<QTimeEdit>(add, "edtScheduleStartTime")->time(), start);
        QCOMPARE(child<QTimeEdit>(add, "edtScheduleEndTime")->time(), end);
        // With false the check returns its verdict without opening a message, so no modal driver
        // is needed here.
        QVERIFY(add.validateTime(false));
    }

    // A default chair only on the server's own "none" (its 404); the chairs it
    // holds, an empty list or an unnamed one, are shown as they are.
    void chairDefaults_data()
    {
        QTest::addColumn<bool>("practiceData");
        QTest::addColumn<QString>("firstChair"); // "-" for an empty list
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("puts");
        // The one row where the dialog makes up a chair: it shows "Chair Name 1" and stores it
        // with one PUT. The empty name in the second column isn't used, because no chairs are put
        // on this server.
        QTest::newRow("server has none") << false << QString() << QStringList{"None", "Chair Name 1"} << 1;
        QTest::newRow("empty list") << true << "-" << QStringList{"None"} << 0;
        // An unnamed chair still takes an entry with an empty text. It is a chair the server
        // holds, so no default replaces it.
        QTest::newRow("unnamed first") << true << "" << QStringList{"None", ""} << 0;
    }
    void chairDefaults()
    {
        QFETCH(bool, practiceData);
        QFETCH(QString, firstChair);
        QFETCH(QStringList, shown);
        QFETCH(int, puts);
        SServer server;
        QVERIFY(server.start(practiceData ? QStringList() : QStringList{QStringLiteral("--no-practice")}));
        if (practiceData) {
            QVector<CPracticesHelper::SPracticeChair> chairs;
            if (firstChair != QLatin1String("-"))
                chairs.append({4, firstChair});
            // Puts the row's chairs on the server directly. For "-" the list stays empty, which is
            // different from a server that has never been given one.
            QCOMPARE(CPracticesHelper::putPracticeChairs(&server.client, chairs), 0);
            // The PUT just sent belongs to the setup. Without this the rows expecting no PUT from
            // the dialog would count one.
            QFile::remove(server.log);
        }
        // Building the dialog is enough to read the chairs and to store a default where one is
        // due; OK isn't pressed in this test.
        CPracticeClinicScheduleDialog dialog(0, &m_hours24);
        auto* combo = child<QComboBox>(dialog, "cmbScheduleChair");
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        QCOMPARE(texts, shown);
        QCOMPARE(server.requests(QStringLiteral("PUT")).size(), puts);
    }

    // A chair list that cannot be read (an empty body, {}, wrong types) is
    // told in the chair's place: no chair to choose, no default invented or
    // stored, and an edited schedule keeps the chair it has.
    void unreadableChairs_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"empty-body", "empty-object", "wrong-types"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void unreadableChairs()
    {
        QFETCH(QString, kind);
        SServer server;
        // The switch takes the kind of reply, the method and a path pattern. The pattern ends in
        // "$" and names GET, so the chair list alone is spoiled, and the schedule can still be
        // posted and replaced further down.
        QVERIFY(server.start({QStringLiteral("--hostile-reply"), kind, QStringLiteral("GET"),
                              QStringLiteral("/zezedor/practicechairs$")}));
        const QString words = QStringLiteral("The chairs could not be read from the server.");
        // All of the signs have to hold together: no entries, no selection, a disabled box, and
        // the message both as placeholder and as tool tip. An empty but enabled box would look
        // like a clinic without chairs.
        auto told = [&words](QComboBox* combo) {
            return combo->count() == 0 && combo->currentIndex() == -1 && !combo->isEnabled()
                   && combo->placeholderText() == words && combo->toolTip() == words;
        };
        {
            CPracticeScheduleDialog add(0, &m_hours24);
            QVERIFY(told(child<QComboBox>(add, "cmbScheduleChair")));
            CPracticeClinicScheduleDialog clinic(0, &m_hours24);
            QVERIFY(told(child<QComboBox>(clinic, "cmbScheduleChair")));
        }
        SScheduleInfo stored = series(QStringLiteral("2024-03-05T09:00:00"), QStringLiteral("2024-03-05T09:30:00"), 0,
                                      QString(), QString());
        // The chair is stored with the schedule although the dialog can't list it. After the edit
        // it has to come back from the schedule itself, since the combo box has nothing to offer.
        stored.chairName = QStringLiteral("Chair 2");
        int id = -1;
        QCOMPARE(CPracticesHelper::postSchedule(&server.client, stored, &id), 0);
        // The server's id has to be in place before the ScheduleData is made from the record, so
        // that the edit dialog gets a schedule that exists on the server.
        stored.id = id;
        ScheduleData schedule(stored);
        {
            CPracticeScheduleDialog edit(1, &m_hours24);
            edit.setDoctorList(doctors(), 0);
            edit.setSchedule(&schedule);
            QVERIFY(told(child<QComboBox>(edit, "cmbScheduleChair")));
            // Moves the end from 09:30 to 10:00, so the stored result shows both a real change and
            // the untouched chair.
            child<QTimeEdit>(edit, "edtScheduleEndTime")->setTime(QTime(10, 0));
            clickOk(edit);
            QCOMPARE(edit.result(), int(QDialog::Accepted));
        }
        // Gathers every PUT path since the start, for the two add dialogs as well as the edit. A
        // single schedule path proves that none of the three wrote a chair list.
        QStringList puts;
        for (const auto& put : server.requests(QStringLiteral("PUT")))
            puts << put.first;
        QCOMPARE(puts, QStringList {QStringLiteral("/api/v1/zezedor/schedulesr3")});
        const QJsonObject replaced = server.requests(QStringLiteral("PUT")).first().second.value("newSchedule").toObject();
        QCOMPARE(replaced.value("chairName").toString(), QStringLiteral("Chair 2"));
        QCOMPARE(replaced.value("endTimestamp").toString(), QStringLiteral("2024-03-05T10:00:00"));
    }

    // Adds an appointment through the dialog, first with a refused time and an overlong
    // description, then edits a second one that belongs to another patient. What counts is the
    // JSON in the request log, not just what the dialogs show.
    void scheduleDialogStores()
    {
        SServer server;
        QVERIFY(server.start());
        CModalDriver driver;
        kalvora::CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0002"));
        patient.setFirstName(QStringLiteral("Ben"));
        patient.setLastName(QStringLiteral("Okafor"));
        {
            CPracticeScheduleDialog add(0, &m_hours24);
            add.setDoctorList(doctors(), 0);
            add.setPatient(patient);
            QCOMPARE(child<QLineEdit>(add, "edtSchedulePatient")->text(), QStringLiteral("Okafor Ben"));
            QDateTime start(QDate(2024, 3, 4), QTime(9, 0));
            QDateTime end(QDate(2024, 3, 4), QTime(10, 0));
            add.setScheduleTime(start, end);
            // Equal times are refused and the edits go back to the opened times.
            child<QTimeEdit>(add, "edtScheduleStartTime")->setTime(QTime(11, 0));
            child<QTimeEdit>(add, "edtScheduleEndTime")->setTime(QTime(11, 0));
            // Has to be armed before the click, because the message opens inside clickOk() and has
            // to be closed for that call to return.
            driver.expectMessage();
            clickOk(add);
            QCOMPARE(driver.messages().value(0).title, QStringLiteral("WARNING"));
            QCOMPARE(driver.messages().value(0).text, QStringLiteral("End Time can not be earlier than Start Time."));
            QCOMPARE(child<QTimeEdit>(add, "edtScheduleStartTime")->time(), QTime(9, 0));
            QCOMPARE(child<QTimeEdit>(add, "edtScheduleEndTime")->time(), QTime(10, 0));
            // The refusal comes from the dialog's own check, before anything is sent.
            QVERIFY(server.requests(QStringLiteral("POST")).isEmpty());
            // A long paste keeps its first 512 characters.
            auto* description = child<QPlainTextEdit>(add, "edtScheduleDescription");
            // Two different halves show which end is cut: the first 512 characters are 300 of "a"
            // and 212 of "b", while the last 512 would be 212 of "a" and 300 of "b".
            const QString long600 = QString(300, QLatin1Char('a')) + QString(300, QLatin1Char('b'));
            description->insertPlainText(long600);
            QCOMPARE(description->toPlainText(), long600.left(512));
            // The same dialog is used again after its refusal. The times went back to 09:00 and
            // 10:00, so those are the ones expected in the request below.
            clickOk(add);
            QCOMPARE(add.result(), int(QDialog::Accepted));
        }
        const auto posts = server.requests(QStringLiteral("POST"));
        QCOMPARE(posts.size(), 1);
        const QJsonObject sent = posts.first().second.value(QStringLiteral("schedule")).toObject();
        // The empty doctor choice and the chair entry "None" are both sent as empty strings; the
        // word "None" doesn't reach the server.
        QCOMPARE(sent.value("docName").toString(), QString());
        QCOMPARE(sent.value("chairName").toString(), QString());
        QCOMPARE(sent.value("chartNo").toString(), QStringLiteral("K0002"));
        QCOMPARE(sent.value("patFirstName").toString(), QStringLiteral("Ben"));
        QCOMPARE(sent.value("startTimestamp").toString(), QStringLiteral("2024-03-04T09:00:00"));
        QCOMPARE(sent.value("endTimestamp").toString(), QStringLiteral("2024-03-04T10:00:00"));
        QCOMPARE(sent.value("recurrenceType").toString(), QStringLiteral("NoRecurrence"));

        // Editing sends the edited schedule's patient, whatever patient the tab holds.
        SScheduleInfo stored = series(QStringLiteral("2024-03-05T09:00:00"), QStringLiteral("2024-03-05T09:30:00"), 0,
                                      QString(), QString());
        stored.chartNo = QStringLiteral("K0003");
        stored.patFirstName = QStringLiteral("Chloe");
        stored.patLastName = QStringLiteral("Silva");
        stored.chairName = QStringLiteral("Chair 2");
        int id = -1;
        // Posted directly to have something to edit. `posts` was read before this, so the count of
        // one above isn't affected.
        QCOMPARE(CPracticesHelper::postSchedule(&server.client, stored, &id), 0);
        stored.id = id;
        ScheduleData schedule(stored);
        {
            // Masking is on just while the dialog is built and filled. No check stands between
            // this line and the one that turns it off, because a failing check returns from the
            // test and would leave masking on for those that follow.
            m_settings.getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(true);
            CPracticeScheduleDialog edit(1, &m_hours24);
            edit.setDoctorList(doctors(), 0);
            edit.setPatient(patient);
            edit.setSchedule(&schedule);
            m_settings.getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(false);
            // Silva and Chloe have five letters each, hence five stars twice. The text stays
            // masked after the setting is off again, since it was written while masking was on.
            QCOMPARE(child<QLineEdit>(edit, "edtSchedulePatient")->text(), QStringLiteral("***** *****"));
            QCOMPARE(edit.getDoctorName(), QStringLiteral("Dr. Test"));
            QCOMPARE(child<QComboBox>(edit, "cmbScheduleChair")->currentText(), QStringLiteral("Chair 2"));
            child<QTimeEdit>(edit, "edtScheduleEndTime")->setTime(QTime(10, 0));
            clickOk(edit);
            QCOMPARE(edit.result(), int(QDialog::Accepted));
        }
        const auto puts = server.requests(QStringLiteral("PUT"));
        QCOMPARE(puts.size(), 1);
        // The PUT names the schedule it replaces by the id that the direct post returned.
        QCOMPARE(puts.first().second.value("oldScheduleId").toInt(), id);
        const QJsonObject replaced = puts.first().second.value("newSchedule").toObject();
        QCOMPARE(replaced.value("chartNo").toString(), QStringLiteral("K0003"));
        // The name is sent in full although the field showed stars, so the dialog takes the
        // patient from the schedule and not from the text on screen.
        QCOMPARE(replaced.value("patLastName").toString(), QStringLiteral("Silva"));
        QCOMPARE(replaced.value("endTimestamp").toString(), QStringLiteral("2024-03-05T10:00:00"));
    }

    // Adding and editing name the patient alike, in the order the patient
    // list names patients.
    void scheduleDialogNamesAsTheList_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("shown");
        QTest::newRow("last first") << int(kalvora::eLastNameFirstName) << QStringLiteral("Kim Min-jun");
        QTest::newRow("first last") << int(kalvora::eFirstNameLastName) << QStringLiteral("Min-jun Kim");
        QTest::newRow("last, first") << int(kalvora::eLastNameCommaFirstName) << QStringLiteral("Kim, Min-jun");
        // This option doesn't join the two name parts. A patient with just a first and a last name
        // set is shown by the last name alone.
        QTest::newRow("full name") << int(kalvora::eFullName) << QStringLiteral("Kim");
    }
    void scheduleDialogNamesAsTheList()
    {
        QFETCH(int, option);
        QFETCH(QString, shown);
        auto* environment = m_settings.getSharingSettingData()->getEnvironment();
        const kalvora::EPatientName before = environment->getPatientNameOption();
        // A failing QCOMPARE returns at once, so the guard restores the option on every way out.
        // Otherwise one failed row would change the name order for all later tests.
        const auto back = qScopeGuard([&] { environment->setPatientNameOption(before); });
        environment->setPatientNameOption(static_cast<kalvora::EPatientName>(option));
        kalvora::CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0007"));
        patient.setFirstName(QStringLiteral("Min-jun"));
        patient.setLastName(QStringLiteral("Kim"));
        CPracticeScheduleDialog add(0, &m_hours24);
        add.setPatient(patient);
        QCOMPARE(child<QLineEdit>(add, "edtSchedulePatient")->text(), shown);
        // The same patient now arrives inside a schedule. setSchedule() has to write the name in
        // the same form that setPatient() gave above.
        SScheduleInfo stored = series(QStringLiteral("2024-03-05T09:00:00"), QStringLiteral("2024-03-05T09:30:00"), 0,
                                      QString(), QString());
        stored.chartNo = patient.getChartNo();
        stored.patFirstName = patient.getFirstName();
        stored.patLastName = patient.getLastName();
        ScheduleData schedule(stored);
        CPracticeScheduleDialog edit(1, &m_hours24);
        edit.setPatient(patient);
        edit.setSchedule(&schedule);
        QCOMPARE(child<QLineEdit>(edit, "edtSchedulePatient")->text(), shown);
    }

    // A refused store is told, and the dialog stays open with the user's entries.
    void refusedStore()
    {
        SServer server;
        // Refuses the first POST to the schedule path. The arguments after the switch are the
        // method, the path prefix and which matching request to refuse.
        QVERIFY(server.start({QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                              QStringLiteral("/api/v1/zezedor/schedulesr3"), QStringLiteral("1")}));
        CModalDriver driver;
        CPracticeScheduleDialog add(0, &m_hours24);
        add.setDoctorList(doctors(), 0);
        QDateTime start(QDate(2024, 3, 4), QTime(9, 0));
        QDateTime end(QDate(2024, 3, 4), QTime(10, 0));
        add.setScheduleTime(start, end);
        // Moved off the opened 10:00 so that a reset would show. A failed time check puts the
        // opened times back, but a refused store must leave 10:30 standing.
        child<QTimeEdit>(add, "edtScheduleEndTime")->setTime(QTime(10, 30));
        child<QPlainTextEdit>(add, "edtScheduleDescription")->setPlainText(QStringLiteral("keep me"));
        driver.expectMessage();
        clickOk(add);
        QCOMPARE(driver.messages().value(0).title, QStringLiteral("WARNING"));
        QCOMPARE(driver.messages().value(0).text, QStringLiteral("Failed to save schedule.\n(error code: -1)"));
        QCOMPARE(add.result(), int(QDialog::Rejected));
        QCOMPARE(child<QTimeEdit>(add, "edtScheduleEndTime")->time(), QTime(10, 30));
        QCOMPARE(child<QPlainTextEdit>(add, "edtScheduleDescription")->toPlainText(), QStringLiteral("keep me"));
    }

    // Add schedule → OK with the server's answer lost (it stored the
    // appointment): the press finds it and says so; with the check lost too,
    // it says the appointment may have been stored, the dialog stays, and the
    // second OK finds it. One appointment either way; with the description
    // corrected before the second OK, it holds the correction.
    void lostAnswerStoredOnce_data()
    {
        QTest::addColumn<bool>("checkLost");
        QTest::addColumn<QString>("corrected");
        QTest::newRow("one press after the loss") << false << QString();
        QTest::newRow("check lost too, a second press") << true << QString();
        QTest::newRow("check lost too, an edited second press") << true << QStringLiteral("found answer");
    }
    void lostAnswerStoredOnce()
    {
        QFETCH(bool, checkLost);
        QFETCH(QString, corrected);
        // Unlike a refusal, this lets the server do its work and loses just the answer, so the
        // appointment exists while the dialog can't know it.
        QStringList switches {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                              QStringLiteral("/api/v1/zezedor/schedulesr3"), QStringLiteral("1")};
        if (checkLost)
            switches << QStringLiteral("--drop-reply") << QStringLiteral("GET")
                     << QStringLiteral("/api/v1/zezedor/schedulesr3/") << QStringLiteral("2"); // after the create's own list
        SServer server;
        QVERIFY(server.start(switches));
        CModalDriver driver;
        CPracticeScheduleDialog add(0, &m_hours24);
        add.setDoctorList(doctors(), 0);
        QDateTime start(QDate(2024, 3, 4), QTime(9, 0));
        QDateTime end = start.addSecs(3600);
        add.setScheduleTime(start, end);
        child<QPlainTextEdit>(add, "edtScheduleDescription")->setPlainText(QStringLiteral("lost answer"));
        driver.expectMessage();
        clickOk(add);
        // With the check lost as well, the first press ends in doubt and the dialog stays open.
        // The switches drop one reply each, so the second press gets its answers.
        if (checkLost) {
            QVERIFY2(driver.messages().value(0).text.contains(QStringLiteral("may have been stored")),
                     qPrintable(driver.messages().value(0).text));
            QCOMPARE(add.result(), int(QDialog::Rejected));
            if (!corrected.isEmpty())
                child<QPlainTextEdit>(add, "edtScheduleDescription")->setPlainText(corrected);
            driver.expectMessage();
            clickOk(add);
        }
        // One message per press. The last one tells how the matter ended: the appointment was
        // found and not stored twice, or it was found and brought up to date with the correction.
        QCOMPARE(driver.messages().size(), checkLost ? 2 : 1);
        QVERIFY2(driver.messages().last().text.contains(corrected.isEmpty() ? QStringLiteral("was not stored a second time")
                                                                            : QStringLiteral("applied your latest changes")),
                 qPrintable(driver.messages().last().text));
        QCOMPARE(add.result(), int(QDialog::Accepted));
        // One POST even after two presses. The corrected description therefore reaches the server
        // by some other request than a second create.
        QCOMPARE(server.requests(QStringLiteral("POST")).size(), 1);
        QVector<kpquellarclient::zezedor::SSchedule> stored;
        // Reads from 08:59 to 11:00, which holds the appointment from 09:00 to 10:00 and any
        // double of it.
        QCOMPARE(kalvora::CPracticesHelper::getSchedules(&server.client, start.addSecs(-60), start.addSecs(7200), &stored), 0);
        // `found` counts the text expected in the end and `first` the original one. Without a
        // correction both are 1, as they count the same appointment. With one, `found` is 1 for
        // "found answer" and `first` is 0, so the old text was replaced and not left beside the
        // new one.
        int found = 0;
        int first = 0;
        for (const auto& schedule : stored) {
            found += schedule.description == (corrected.isEmpty() ? QStringLiteral("lost answer") : corrected) ? 1 : 0;
            first += schedule.description == QLatin1String("lost answer") ? 1 : 0;
        }
        QCOMPARE(found, 1);
        QCOMPARE(first, corrected.isEmpty() ? 1 : 0);
    }

    void clinicDialogChecks()
    {
        SServer server;
        QVERIFY(server.start());
        CModalDriver driver;
        CPracticeClinicScheduleDialog add(0, &m_hours12);
        QCOMPARE(add.windowTitle(), QStringLiteral("ADD CLINIC SCHEDULE"));
        QCOMPARE(CPracticeClinicScheduleDialog(1, &m_hours12).windowTitle(), QStringLiteral("EDIT CLINIC SCHEDULE"));
        QCOMPARE(child<QTimeEdit>(add, "edtScheduleEndTime")->displayFormat(), QStringLiteral("AP hh:mm"));
        add.setDoctorList(doctors(), 0);
        QDateTime end(QDate(2024, 3, 4), QTime(10, 0));
        // After the times come the type, here 0 for no series, and the first and last day of the
        // range. The range is given all the same, and it is what the dialog goes back to after a
        // refused OK.
        add.setScheduleTime(QDateTime(QDate(2024, 3, 4), QTime(9, 0)), end, 0, QDateTime(QDate(2024, 3, 4), QTime(9, 0)),
                            QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
        QVERIFY(!child<QGroupBox>(add, "grbRecurrenceSchedule")->isChecked());
        // Weekly is chosen in advance even though the schedule has no series, so checking the box
        // alone gives a valid period.
        QVERIFY(child<QRadioButton>(add, "rdoRecurrenceWeekly")->isChecked());
        // With the box unchecked the series' dates are not checked.
        child<QDateEdit>(add, "edtRecurrenceEndDate")->setDate(QDate(2024, 1, 1));
        QVERIFY(add.validateTime(false));
        child<QGroupBox>(add, "grbRecurrenceSchedule")->setChecked(true);
        // The box now brings the range into the check, and its end on 1 January lies before its
        // start on 4 March. No message has appeared so far, so the list compared after the OK
        // holds one entry.
        QVERIFY(!add.validateTime(false));
        driver.expectMessage();
        clickOk(add);
        QCOMPARE(driver.messageTexts(), QStringList{QStringLiteral("End Date can not be earlier than Start Date.")});
        QCOMPARE(child<QDateEdit>(add, "edtRecurrenceEndDate")->date(), QDate(2025, 3, 4));
        // A click on the checked period still resets the range to a year from today.
        child<QGroupBox>(add, "grbRecurrenceSchedule")->setChecked(true);
        // A click on a radio button that is already checked emits clicked() but not toggled(). The
        // reset has to hang on the click for this to work.
        child<QRadioButton>(add, "rdoRecurrenceWeekly")->click();
        QCOMPARE(child<QDateEdit>(add, "edtRecurrenceStartDate")->date(), QDate::currentDate());
        QCOMPARE(child<QDateEdit>(add, "edtRecurrenceEndDate")->date(), QDate::currentDate().addYears(1));
        // Equal to the start at 09:00. The range is valid again after the reset, so the times are
        // what the next OK refuses.
        child<QTimeEdit>(add, "edtScheduleEndTime")->setTime(QTime(9, 0));
        driver.expectMessage();
        clickOk(add);
        QCOMPARE(driver.messageTexts().value(1), QStringLiteral("End Time can not be earlier than Start Time."));
        QVERIFY(server.requests(QStringLiteral("POST")).isEmpty());
    }

    // What one OK of the clinic dialog leaves on the server.
    void clinicSeriesChanges_data()
    {
        QTest::addColumn<QStringList>("before"); // series posted first: "type start end first last"
        QTest::addColumn<QDate>("edit");         // the occurrence opened, invalid to add
        QTest::addColumn<QStringList>("entry");  // date start end type first last
        QTest::addColumn<QStringList>("after");
        // 15 March 2024 is a Friday and the range runs from Tuesday to Thursday, so a weekly
        // series on Fridays has no day in it. Only the single appointment is stored.
        QTest::newRow("add single outside an empty series")
            << QStringList() << QDate() << QStringList{"2024-03-15", "09:00", "10:00", "2", "2024-03-05", "2024-03-07"}
            << QStringList{"NoRecurrence 2024-03-15T09:00:00-10:00:00"};
        // Monday 4 March lies within the range, so the series covers it and no single appointment
        // is added beside it.
        QTest::newRow("add series holding its own date")
            << QStringList() << QDate() << QStringList{"2024-03-04", "09:00", "10:00", "2", "2024-03-01", "2024-03-31"}
            << QStringList{"Weekly 2024-03-04T09:00:00-10:00:00 2024-03-01..2024-03-31"};
        // The series is cut at the edited Monday: the earlier part ends on 3 March, the day
        // before, and keeps 09:00, while a second series carries the new times from 4 March to the
        // old end.
        QTest::newRow("edit an occurrence of a Monday series")
            << QStringList{"2 2024-01-01T09:00:00 2024-01-01T10:00:00 2024-01-01T09:00:00 2024-12-30T10:00:00"}
            << QDate(2024, 3, 4) << QStringList{"2024-03-04", "11:00", "12:00", "2", "2024-01-01", "2024-12-30"}
            << QStringList{"Weekly 2024-01-01T09:00:00-10:00:00 2024-01-01..2024-03-03",
                           "Weekly 2024-03-04T11:00:00-12:00:00 2024-03-04..2024-12-30"};
        // Nothing lies before the first occurrence, so there is no earlier part and the whole
        // series takes the new times.
        QTest::newRow("edit the first occurrence")
            << QStringList{"2 2024-01-01T09:00:00 2024-01-01T10:00:00 2024-01-01T09:00:00 2024-12-30T10:00:00"}
            << QDate(2024, 1, 1) << QStringList{"2024-01-01", "11:00", "12:00", "2", "2024-01-01", "2024-12-30"}
            << QStringList{"Weekly 2024-01-01T11:00:00-12:00:00 2024-01-01..2024-12-30"};
        // 3 April lies after the range's end on 25 March, so the moved appointment is stored as a
        // single one and the series is kept next to it. No earlier part arises, because the first
        // occurrence was opened.
        QTest::newRow("move an occurrence after the series")
            << QStringList{"2 2024-01-01T09:00:00 2024-01-01T10:00:00 2024-01-01T09:00:00 2024-03-25T10:00:00"}
            << QDate(2024, 1, 1) << QStringList{"2024-04-03", "11:00", "12:00", "2", "2024-01-01", "2024-03-25"}
            << QStringList{"NoRecurrence 2024-04-03T11:00:00-12:00:00",
                           "Weekly 2024-04-03T11:00:00-12:00:00 2024-01-01..2024-03-25"};
        QTest::newRow("move a Monday to the Wednesday")
            << QStringList{"2 2024-01-01T09:00:00 2024-01-01T10:00:00 2024-01-01T09:00:00 2024-12-30T10:00:00"}
            << QDate(2024, 3, 4) << QStringList{"2024-03-06", "09:00", "10:00", "2", "2024-01-01", "2024-12-30"}
            << QStringList{"Weekly 2024-01-01T09:00:00-10:00:00 2024-01-01..2024-03-05",
                           "Weekly 2024-03-06T09:00:00-10:00:00 2024-03-06..2024-12-30"};
        // The earlier part keeps the series' own day of month, not the edited occurrence's.
        QTest::newRow("edit 30 April of a series on the 31st")
            << QStringList{"3 2024-01-31T09:00:00 2024-01-31T10:00:00 2024-01-31T09:00:00 2024-12-31T10:00:00"}
            << QDate(2024, 4, 30) << QStringList{"2024-04-30", "11:00", "12:00", "3", "2024-01-31", "2024-12-31"}
            << QStringList{"Monthly 2024-01-31T09:00:00-10:00:00 2024-01-31..2024-04-29",
                           "Monthly 2024-04-30T11:00:00-12:00:00 2024-04-30..2024-12-31"};
    }
    void clinicSeriesChanges()
    {
        QFETCH(QStringList, before);
        QFETCH(QDate, edit);
        QFETCH(QStringList, entry);
        QFETCH(QStringList, after);
        SServer server;
        QVERIFY(server.start());
        for (const QString& line : before) {
            // The pieces are type, start, end, first and last, in the order series() needs them
            // apart from the type.
            const QStringList f = line.split(QLatin1Char(' '));
            QCOMPARE(CPracticesHelper::postSchedule(&server.client, series(f[1], f[2], f[0].toInt(), f[3], f[4])), 0);
        }
        // Declared before the dialog, which gets a plain pointer to it, so it is still there when
        // the dialog goes. It stays null in the rows that add.
        std::unique_ptr<ScheduleData> occurrence;
        if (edit.isValid()) {
            occurrence = occurrenceOf(server, edit);
            QVERIFY(occurrence);
        }
        CPracticeClinicScheduleDialog dialog(occurrence ? 1 : 0, &m_hours24);
        dialog.setDoctorList(doctors(), 0);
        // An edited schedule brings its own doctor. When adding, Dr. Test has to be chosen by
        // hand, because held() lists no one else's schedules.
        if (occurrence)
            dialog.setSchedule(occurrence.get());
        else
            child<QComboBox>(dialog, "cmbScheduleDoctor")->setCurrentIndex(1);
        fillClinic(dialog, QDate::fromString(entry[0], Qt::ISODate), QTime::fromString(entry[1], "HH:mm"),
                   QTime::fromString(entry[2], "HH:mm"), entry[3].toInt(), QDate::fromString(entry[4], Qt::ISODate),
                   QDate::fromString(entry[5], Qt::ISODate));
        clickOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Compares everything Dr. Test has on the server, so a leftover or doubled part fails the
        // row just as a missing one does.
        QCOMPARE(server.held(), after);
    }

    // The log lines of an added series, the add line's numbering quirk included.
    void clinicLogLines()
    {
        SServer server;
        QVERIFY(server.start());
        // Set up before the press, as the lines are written while OK is handled.
        CLogCapture log({QStringLiteral("Practice")});
        CPracticeClinicScheduleDialog dialog(0, &m_hours24);
        dialog.setDoctorList(doctors(), 1);
        // The same dates as the first row of clinicSeriesChanges. The range edits hold dates
        // without times, and the log joins the first day with the start time and the last day with
        // the end time.
        fillClinic(dialog, QDate(2024, 3, 15), QTime(9, 0), QTime(10, 0), 2, QDate(2024, 3, 5), QDate(2024, 3, 7));
        clickOk(dialog);
        QVERIFY(log.contains(QStringLiteral(
            "add recurrence schedule case. add normal schedule if schedule datetime(2024-03-15T09:00:00-2024-03-15T10:00:00) "
            "is not in recurrence datetime range(2024-03-05T09:00:00-2024-03-07T10:00:00)")));
        // No Friday lies between 5 and 7 March, hence a count of 0.
        QVERIFY(log.contains(QStringLiteral(
            "add recurrence schedule case. recurrence schedule count (2024-03-05T09:00:00-2024-03-07T10:00:00) : 0")));
    }

    // Any refused step of one OK leaves the server as it was, and the dialog open.
    void clinicAllOrNothing_data()
    {
        QTest::addColumn<QStringList>("refuse"); // method, path prefix, nth
        QTest::addColumn<QDate>("edit");
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<bool>("undoRefused");
        // Edits 4 March within the range, which takes two steps: a POST for the earlier part, then
        // a PUT that replaces the old series. The nth POST in a row counts the setup's own as the
        // first, so the earlier part is the second.
        const QStringList example{"2024-03-04", "11:00", "12:00", "2", "2024-01-01", "2024-12-30"};
        // The date of 3 June lies after the range's end on 31 May, so a single appointment is
        // needed too, and its POST comes between the earlier part and the replacement.
        const QStringList outside{"2024-06-03", "11:00", "12:00", "2", "2024-01-01", "2024-05-31"};
        QTest::newRow("earlier part refused") << QStringList{"POST", "/api/v1/zezedor/schedulesr3", "2"}
                                              << QDate(2024, 3, 4) << example << false;
        QTest::newRow("replacement refused") << QStringList{"PUT", "/api/v1/zezedor/schedulesr3", "1"}
                                             << QDate(2024, 3, 4) << example << false;
        QTest::newRow("single refused after the earlier part")
            << QStringList{"POST", "/api/v1/zezedor/schedulesr3", "3"} << QDate(2024, 3, 4) << outside << false;
        // The PUT fails and so does the DELETE that would take the earlier part back. This is the
        // one row in which the server can't be returned to its former state.
        QTest::newRow("replacement and its undo refused")
            << QStringList{"PUT", "/api/v1/zezedor/schedulesr3", "1", "DELETE", "/api/v1/zezedor/schedulesr2", "1"}
            << QDate(2024, 3, 4) << example << true;
        // An add, so there is no earlier part: after the setup's POST, the second stores the
        // single on 4 March, a day before the range begins, and the third, the series, is refused.
        // The single has to be removed again.
        QTest::newRow("added series refused after its single")
            << QStringList{"POST", "/api/v1/zezedor/schedulesr3", "3"} << QDate()
            << QStringList{"2024-03-04", "09:00", "10:00", "2", "2024-03-05", "2024-03-31"} << false;
    }
    void clinicAllOrNothing()
    {
        QFETCH(QStringList, refuse);
        QFETCH(QDate, edit);
        QFETCH(QStringList, entry);
        QFETCH(bool, undoRefused);
        QStringList arguments;
        // Takes the list in groups of three and gives each group its own switch, so a row with six
        // entries refuses two different requests.
        for (int i = 0; i + 2 < refuse.size(); i += 3)
            arguments << QStringLiteral("--refuse-request") << refuse[i] << refuse[i + 1] << refuse[i + 2];
        SServer server;
        QVERIFY(server.start(arguments));
        CLogCapture log({QStringLiteral("Practice")});
        // The series every row starts from; it is the switch's first POST.
        QCOMPARE(CPracticesHelper::postSchedule(&server.client,
                                                series("2024-01-01T09:00:00", "2024-01-01T10:00:00", 2,
                                                       "2024-01-01T09:00:00", "2024-12-30T10:00:00")),
                 0);
        // Taken after the setup and before the dialog, as the state a failed OK has to leave
        // behind.
        const QStringList held = server.held();
        std::unique_ptr<ScheduleData> occurrence;
        if (edit.isValid()) {
            occurrence = occurrenceOf(server, edit);
            QVERIFY(occurrence);
        }
        CModalDriver driver;
        CPracticeClinicScheduleDialog dialog(occurrence ? 1 : 0, &m_hours24);
        // An edit takes its doctor from the schedule. An add needs Dr. Test at index 1, or a
        // leftover single would not show up in held() and the comparison would miss it.
        dialog.setDoctorList(doctors(), occurrence ? 0 : 1);
        if (occurrence)
            dialog.setSchedule(occurrence.get());
        fillClinic(dialog, QDate::fromString(entry[0], Qt::ISODate), QTime::fromString(entry[1], "HH:mm"),
                   QTime::fromString(entry[2], "HH:mm"), entry[3].toInt(), QDate::fromString(entry[4], Qt::ISODate),
                   QDate::fromString(entry[5], Qt::ISODate));
        driver.expectMessage();
        clickOk(dialog);
        // One message for the whole OK, whichever step was refused and whether or not the undo
        // worked.
        QCOMPARE(driver.messageTexts(), QStringList{QStringLiteral("Failed to save schedule.\n(error code: -1)")});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        if (undoRefused) {
            // The part that couldn't be deleted is one schedule more than before. It must not be
            // passed over in silence, so the log has to say that it was left.
            QVERIFY(server.held().size() == held.size() + 1);
            bool named = false;
            for (const QString& line : log.lines())
                named = named || line.contains(QLatin1String("is left on the server"));
            QVERIFY(named);
        } else {
            QCOMPARE(server.held(), held);
        }
    }

    // Two workstations on one weekly series, both showing it as loaded. B
    // moves the 9 January occurrence (and those after) to 10:00-11:00 or
    // writes its description; A, still showing 07:00, adds to the same
    // occurrence's description. Each field only one changed keeps that
    // change, a field both changed is asked about (kept as the other's), and
    // no occurrence is doubled.
    void twoWorkstationsOnOneSeries_data()
    {
        QTest::addColumn<bool>("bMoves");
        QTest::addColumn<QString>("bDescription"); // empty: B leaves it
        QTest::addColumn<QString>("answer");       // to A's question, empty when none may come
        QTest::addColumn<QStringList>("after");    // held lines with their descriptions
        // The same in each row: the series is cut the day before 9 January, and the occurrence on
        // 2 January keeps its time and text whatever the two do later.
        const QString early = QStringLiteral("Weekly 2025-01-02T07:00:00-08:00:00 2025-01-02..2025-01-08 |Recall");
        // The two changed different fields, so the result joins B's time with A's text and A is
        // not asked.
        QTest::newRow("B moves, A writes the description")
            << true << QString() << QString()
            << QStringList{early, QStringLiteral("Weekly 2025-01-09T10:00:00-11:00:00 2025-01-09..2025-02-27 |Recall Aedit")};
        QTest::newRow("both write the description, the other's kept")
            << false << QStringLiteral("Recall Bedit") << QStringLiteral("Keep the Other Schedule")
            << QStringList{early, QStringLiteral("Weekly 2025-01-09T07:00:00-08:00:00 2025-01-09..2025-02-27 |Recall Bedit")};
        // B changed time and text, A the text alone. The question covers the description, and
        // replacing it with A's still leaves B's 10:00, which A never touched.
        QTest::newRow("both write the description, mine kept")
            << true << QStringLiteral("Recall Bedit") << QStringLiteral("Replace with Mine")
            << QStringList{early, QStringLiteral("Weekly 2025-01-09T10:00:00-11:00:00 2025-01-09..2025-02-27 |Recall Aedit")};
    }
    void twoWorkstationsOnOneSeries()
    {
        QFETCH(bool, bMoves);
        QFETCH(QString, bDescription);
        QFETCH(QString, answer);
        QFETCH(QStringList, after);
        SServer server;
        QVERIFY(server.start());
        SScheduleInfo weekly = series("2025-01-02T07:00:00", "2025-01-02T08:00:00", 2, "2025-01-02T07:00:00",
                                      "2025-02-27T08:00:00");
        weekly.description = QStringLiteral("Recall");
        QCOMPARE(CPracticesHelper::postSchedule(&server.client, weekly), 0);
        // The second Thursday of the series, so B's OK has to split it and A then meets a series
        // that no longer looks as it was loaded.
        const QDate day(2025, 1, 9);
        // Both copies are read before either dialog stores anything. This makes A's copy out of
        // date once B has pressed OK.
        std::unique_ptr<ScheduleData> forB = occurrenceOf(server, day);
        std::unique_ptr<ScheduleData> forA = occurrenceOf(server, day);
        QVERIFY(forA && forB);
        CModalDriver driver;
        {
            CPracticeClinicScheduleDialog b(1, &m_hours24);
            b.setDoctorList(doctors(), 0);
            b.setSchedule(forB.get());
            if (bMoves) {
                child<QTimeEdit>(b, "edtScheduleStartTime")->setTime(QTime(10, 0));
                child<QTimeEdit>(b, "edtScheduleEndTime")->setTime(QTime(11, 0));
            }
            if (!bDescription.isEmpty())
                child<QPlainTextEdit>(b, "edtScheduleDescription")->setPlainText(bDescription);
            clickOk(b);
            QCOMPARE(b.result(), int(QDialog::Accepted));
        }
        // B's OK has left the earlier part and the part from 9 January. A's OK must change the
        // second and not add a third.
        QCOMPARE(server.held().size(), 2);
        QStringList asked;
        // Where no question may come, the driver is armed for a message all the same: an
        // unexpected one is then closed and recorded, and the check after the dialog reports it.
        if (!answer.isEmpty())
            driver.expectAnswer(answer, &asked);
        else
            driver.expectMessage();
        {
            CPracticeClinicScheduleDialog a(1, &m_hours24);
            a.setDoctorList(doctors(), 0);
            a.setSchedule(forA.get());
            auto* description = child<QPlainTextEdit>(a, "edtScheduleDescription");
            // Appends to the text A's dialog loaded, which is still "Recall" even where B has
            // since stored "Recall Bedit".
            description->setPlainText(description->toPlainText() + QStringLiteral(" Aedit"));
            clickOk(a);
            // Tries again for a while instead of checking once, so the acceptance may also arrive
            // through the event loop after the click.
            QTRY_COMPARE(a.result(), int(QDialog::Accepted));
        }
        if (answer.isEmpty()) {
            QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('|')));
        } else {
            // Exactly one question, and it has to name both the field in conflict and where the
            // other change came from.
            QVERIFY2(asked.size() == 1 && asked.first().contains(QLatin1String("description"))
                         && asked.first().contains(QLatin1String("another workstation")),
                     qPrintable(asked.join('|')));
        }
        QVector<SScheduleInfo> all;
        QCOMPARE(CPracticesHelper::getSchedules(&server.client, QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                                QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)), &all),
                 0);
        QStringList held;
        QList<QDate> days;
        for (const SScheduleInfo& one : all) {
            if (one.docName != QLatin1String("Dr. Test"))
                continue;
            // Like a line of held() with the description added, which that method leaves out.
            // Passing all values to one arg() call replaces them in a single pass, so a percent
            // sign in a text could not be taken for a place marker.
            held << QStringLiteral("%1 %2-%3 %4..%5 |%6")
                        .arg(kpquellarclient::zezedor::recurrenceTypeName(one.recurrenceType), one.startTimestamp,
                             one.endTimestamp.mid(11), one.recurrenceStartTime.left(10),
                             one.recurrenceEndTime.left(10), one.description);
            // The window reaches to 31 March, past the series' end on 27 February, so that an
            // occurrence too many at the end would be seen as well.
            const QVector<ScheduleData*> occurrences =
                kalvora::expandRecurrence(QDate(2025, 1, 1), QDate(2025, 3, 31), ScheduleData(one));
            for (const ScheduleData* occurrence : occurrences)
                days << occurrence->start.date();
            // The expansion hands over ownership of its occurrences, and only their dates are
            // kept.
            qDeleteAll(occurrences);
        }
        held.sort();
        QCOMPARE(held, after);
        // Every Thursday of the series once.
        std::sort(days.begin(), days.end());
        QList<QDate> weekly_days;
        // Gives the nine Thursdays from 2 January to 27 February. Both lists keep duplicates, so a
        // day held by two schedules fails the comparison as much as a missing one.
        for (QDate d(2025, 1, 2); d <= QDate(2025, 2, 27); d = d.addDays(7))
            weekly_days << d;
        QCOMPARE(days, weekly_days);
    }

    // Checks the texts and the preselected choice, then cancels and accepts the same dialog. No
    // server is needed, since the dialog just reports a choice.
    void deleteChoice()
    {
        CDeleteClinicScheduleDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Delete Clinic Schedule"));
        QCOMPARE(dialog.size(), QSize(500, 100));
        auto* current = child<QRadioButton>(dialog, "rdoCurrent");
        auto* all = child<QRadioButton>(dialog, "rdoAll");
        QCOMPARE(current->text(), QStringLiteral("Delete only current schedule"));
        QCOMPARE(all->text(), QStringLiteral("Delete all future recurrence schedule"));
        QVERIFY(current->isChecked());
        all->setChecked(true);
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The button for all is checked at this point, yet the answer is still the narrower one: a
        // choice takes effect with OK, not by being marked.
        QVERIFY(dialog.isDeleteOnlyCurrent());
        // The marked button has not been touched since the Cancel, so the same choice is now taken
        // over and the answer turns to false.
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isDeleteOnlyCurrent());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// .moc has to be included here, after the class.
KALVORA_TEST_MAIN(TestPracticeDialogs)
#include "test_practicedialogs.moc"
