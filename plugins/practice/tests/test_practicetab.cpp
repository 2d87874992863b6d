// The practice tab as the host drives it, against the imaging server stand-in:
// the plug-in object, the range it loads, colours and visibility by doctor,
// the doctor list, the tab frame's navigation, the add, edit and delete
// flows (series split and their refused steps) and printing.
#include "buttonpicture.h"
#include "ccontrolitemcalendar.h"
#include "ccontrolitemdoctorlist.h"
#include "cimagingserverstandin.h"
#include "cpracticetabframe.h"
#include "cpracticeuicore.h"
#include "crosterly.h"
#include "ctestenvironment.h"
#include "cwidgetcalendarcanvas.h"
#include "datetimetext.h"
#include "spatientdisplayinfo.h"
#include "cuifxmainmenu.h"
#include "cuifxtabpage.h"
#include "cwidgetschedulegroup.h"
#include "uifxtypes.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "recurrence.h"
#include "practice/cpracticeshelper.h"
#include "ccreatebase.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QListWidget>
#include <QPluginLoader>
#include <QPrinter>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace kalvora;
using SScheduleInfo = kpquellarclient::zezedor::SScheduleInfo;

namespace {

int g_serverCount = 0;

// The range read continues this prefix with the start time, "/endtimestamp/" and the end time. The
// same prefix serves as the filter when loads are counted in the log.
const QString kSchedulesPath = QStringLiteral("/api/v1/zezedor/schedulesr3/starttimestamp/");

// One stand-in with its own data and request log, and the hub on it.
struct SServer
{
    ktest::CImagingServerStandin standin;
    // Path of the request log, which holds one JSON object per line.
    QString log;
    std::unique_ptr<CHubFixture> hub;
    // The hub and the raw reads in record() sign in with this same token.
    QString token;

    bool start(const QStringList& extra = {})
    {
        // The counter is raised before use, so the first server gets "server1" and a server
        // started inside a test gets a fresh folder with no records from the shared one.
        const QString dir = ktest::environment().root() + QStringLiteral("/server%1").arg(++g_serverCount);
        log = dir + QStringLiteral("-requests.log");
        if (!standin.start(dir, QStringList{QStringLiteral("--request-log"), log} + extra)) {
            qWarning("%s", qPrintable(standin.errorText()));
            return false;
        }
        token = standin.requestUserToken();
        hub = std::make_unique<CHubFixture>(standin.baseUrl(), token);
        // Drops the requests made while setting up, so that the first count in a test starts from
        // zero.
        clearLog();
        return true;
    }
    // Removing the file is enough to restart a count, because paths() reads a missing log as no
    // requests.
    void clearLog() { QFile::remove(log); }
    kprestclient::CHttpClient* client() { return &hub->client(); }
    // The paths of the logged requests of `method` that start with `prefix`.
    QStringList paths(const QString& method, const QString& prefix) const
    {
        QStringList out;
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        // Each line is parsed on its own. The empty piece after the last line break gives an empty
        // object, whose method matches nothing.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QString path = o.value(QStringLiteral("path")).toString();
            if (o.value(QStringLiteral("method")).toString() == method && path.startsWith(prefix))
                out << path;
        }
        return out;
    }
    // The schedule `id` as the server sends it, read in the months from … to.
    QJsonObject record(int id, const QDate& from, const QDate& to) const
    {
        // The stamp becomes part of the URL path, so its colons are escaped: 1 November 2025 at
        // midnight goes as 2025-11-01T00%3A00%3A00.
        auto stamp = [](const QDate& day, const char* time) {
            return QString::fromLatin1(QUrl::toPercentEncoding(day.toString(Qt::ISODate) + QLatin1String(time)));
        };
        // Reads the raw JSON and not an SScheduleInfo, so that a comparison of two records covers
        // each key the server sends.
        const QJsonObject reply = standin.getJson(token, kSchedulesPath + stamp(from, "T00:00:00")
                                                             + QStringLiteral("/endtimestamp/") + stamp(to, "T23:59:59"));
        for (const QJsonValue& value : reply.value(QStringLiteral("schedules")).toArray()) {
            if (value.toObject().value(QStringLiteral("id")).toInt() == id)
                return value.toObject();
        }
        // An empty object means the id was not in the range; callers test for it with isEmpty().
        return {};
    }
    // Returns the new schedule's id, or -1 when the create failed, which is why callers check for
    // a value above 0.
    int post(const SScheduleInfo& schedule)
    {
        int id = -1;
        return CPracticesHelper::postSchedule(client(), schedule, &id) == 0 ? id : -1;
    }
    // The schedules of `doctor` on the server as "start-end [range]" lines, sorted.
    QStringList held(const QString& doctor)
    {
        QVector<SScheduleInfo> all;
        // A failed read returns a marker line instead of an empty list; otherwise it could pass
        // for a server without schedules.
        if (CPracticesHelper::getSchedules(client(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                           QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)), &all) != 0)
            return {QStringLiteral("read failed")};
        QStringList lines;
        for (const SScheduleInfo& s : all) {
            if (s.docName != doctor)
                continue;
            // mid(11) cuts the date and the "T" from the end, giving lines such as
            // "2025-06-04T10:00:00-11:00:00".
            QString line = s.startTimestamp + QLatin1Char('-') + s.endTimestamp.mid(11);
            // A series also shows its first and last day, such as "2025-06-02..2025-06-30", so a
            // shortened or split series changes the text even when its pattern stays.
            if (s.recurrenceType != 0)
                line += QLatin1Char(' ') + s.recurrenceStartTime.left(10) + QStringLiteral("..")
                        + s.recurrenceEndTime.left(10);
            lines << line;
        }
        // Sorted, so that comparing two snapshots does not depend on the order of the server's
        // reply.
        lines.sort();
        return lines;
    }
    // Every occurrence date of `doctor`'s schedules on the server within from … to.
    QStringList dates(const QString& doctor, const QDate& from, const QDate& to)
    {
        QVector<SScheduleInfo> all;
        CPracticesHelper::getSchedules(client(), QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59)), &all);
        QStringList out;
        for (const SScheduleInfo& s : all) {
            if (s.docName != doctor)
                continue;
            // Built from the server's record and expanded here, so the dates do not depend on what
            // the tab has loaded.
            const ScheduleData data(s);
            if (data.recurrenceType == 0) {
                out << data.start.date().toString(Qt::ISODate);
                continue;
            }
            for (ScheduleData* occurrence : expandRecurrence(from, to, data)) {
                out << occurrence->start.date().toString(Qt::ISODate);
                // The expansion hands over ownership of its records, so each one is deleted after
                // its date is read.
                delete occurrence;
            }
        }
        // Puts the dates of a split series back into one run. Duplicates are kept, so two halves
        // that overlap would show a date twice.
        out.sort();
        return out;
    }
};

// Fills in a patient and a chair and leaves the recurrence fields at their defaults, which makes a
// single patient appointment.
SScheduleInfo appointment(const QString& start, const QString& end, const QString& doctor,
                          const QString& chartNo = QStringLiteral("K0002"))
{
    SScheduleInfo info;
    info.startTimestamp = start;
    info.endTimestamp = end;
    info.docName = doctor;
    info.chartNo = chartNo;
    info.patFirstName = QStringLiteral("Min-jun");
    info.patLastName = QStringLiteral("Kim");
    info.chairName = QStringLiteral("Chair 1");
    return info;
}

// Sets no chart number, patient or chair: this is a doctor's clinic schedule, which the tab edits
// in another dialog than an appointment. `start` and `end` are the pattern, `first` and `last` the
// bounds of the recurrence.
SScheduleInfo series(const QString& start, const QString& end, int type, const QString& first, const QString& last,
                     const QString& doctor)
{
    SScheduleInfo info;
    info.startTimestamp = start;
    info.endTimestamp = end;
    info.docName = doctor;
    info.recurrenceType = type;
    info.recurrenceStartTime = first;
    info.recurrenceEndTime = last;
    return info;
}

// The plug-in as the host loads it, shown, on the hub of the server.
struct STab
{
    // Declared before the plug-in, which is given its address, so it is destroyed after it.
    CJobRecorder jobs;
    CRosterly plugin;
    // Keeps the host's order: job manager, initialize(), page shown, then activate(). The hub of a
    // started SServer has to exist by now, since the plug-in loads through it.
    STab()
    {
        plugin.setJobManager(&jobs);
        plugin.initialize();
        // Some tests read positions and grabs of the widgets, so the page gets a fixed size before
        // it is first shown.
        page()->resize(1400, 900);
        page()->show();
        plugin.activate();
    }
    // The page is hidden while the plug-in that provides it is still alive.
    ~STab() { page()->hide(); }
    QWidget* page() { return plugin.getTabPage(); }
    CPracticeUICore* core() { return plugin.getUICore(); }
    CPracticeTabFrame* frame() { return core()->getTabFrame(); }
    // Shows the date in the month view and waits for the doctors.
    void showMonth(const QDate& date)
    {
        // On a timeout this macro leaves only showMonth(); the calling test goes on and fails at
        // its next check. The wait matters because schedule colours and visibility follow the
        // doctors.
        QTRY_VERIFY(!core()->doctors().isEmpty());
        frame()->setCalendarType(eCalendarMonth);
        // Setting the date loads the range again, so records posted before this call are in the
        // view afterwards.
        frame()->setDate(QDateTime(date, QTime(9, 0)), false);
    }
    // Searches the current view only and returns the first match or null. A reload or a change of
    // view replaces the items, so a pointer from here must be looked up again after either.
    CWidgetScheduleItem* item(const std::function<bool(const ScheduleData&)>& match)
    {
        CWidgetCalendar* view = frame()->currentCalendar();
        for (CWidgetScheduleGroup* group : view->groups()) {
            for (CWidgetScheduleItem* it : group->items()) {
                // An item may have no schedule, so that is tested before the match function gets a
                // reference.
                if (it->schedule() && match(*it->schedule()))
                    return it;
            }
        }
        return nullptr;
    }
    // Selects the item of the schedule starting at `start` (ISO text).
    bool select(const QString& start)
    {
        // The start time alone decides. If two schedules start together, the first item in the
        // view's order is taken, so tests choose times of their own.
        CWidgetScheduleItem* it =
            item([&](const ScheduleData& s) { return scheduleTimeText(s.start) == start; });
        if (!it)
            return false;
        // Reports the selection straight to the core instead of clicking, so it does not depend on
        // where the item lies in the view.
        core()->slotScheduleSelectChange(it);
        return true;
    }
};

// Accepts the deletion choice with "only current" or "all future".
void chooseDeletion(CModalDriver& driver, bool onlyCurrent)
{
    // Must be called before removeSchedule(), which does not return until its dialog is answered.
    // The choice is captured by value because the function runs later, and false passes over any
    // window that is not the deletion dialog.
    driver.expect([onlyCurrent](QWidget* widget) {
        if (widget->objectName() != QLatin1String("CDeleteClinicScheduleDialog"))
            return false;
        widget->findChild<QRadioButton*>(QLatin1String(onlyCurrent ? "rdoCurrent" : "rdoAll"))->setChecked(true);
        widget->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return true;
    });
}

const QString kDoctor = QStringLiteral("Dr. Alvarez");

} // namespace

// Qt Test runs the slots in the order they are declared, and they share m_server. What a slot
// leaves behind, such as records, stored settings or a current patient, is seen by the slots after
// it.
class TestPracticeTab : public QObject
{
    Q_OBJECT
    SServer m_server;

private slots:
    // A failure here makes Qt Test skip the remaining slots, so they can rely on a running server.
    // The resources come first, before any widget is built.
    void initTestCase()
    {
        kalvoraInitUifxResources();
        QVERIFY(m_server.start());
    }

    // Loads the built library the way a host finds it, not the class linked into this test. The
    // metadata is read before instance(), which QPluginLoader allows without creating the plug-in
    // object.
    void pluginObject()
    {
        QPluginLoader loader(ktest::CTestEnvironment::buildDir() + QStringLiteral("/plugin/libPracticePlugin.so"));
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("com.velmora.kalvora.IPlugin"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("CRosterly"));
        QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
        QObject* first = loader.instance();
        QVERIFY2(first, qPrintable(loader.errorString()));
        // A loader gives the same root object on repeated calls, so a host that asks twice does
        // not get a second plug-in.
        QCOMPARE(loader.instance(), first);
        // The cast goes through the interface id, so it fails if the plug-in and this test
        // disagree about that id.
        auto* plugin = qobject_cast<IPlugin*>(first);
        QVERIFY(plugin);
        QCOMPARE(plugin->getName(), QStringLiteral("Practice"));
        QVERIFY(first->qt_metacast("kalvora::CRosterly"));
    }

    // Opening the tab loads the month grid of today in every view; under the
    // test's faketime run, today is 15 February 2024.
    void openingLoadsTheMonthGrid()
    {
        m_server.clearLog();
        STab tab;
        QTRY_COMPARE(m_server.paths(QStringLiteral("GET"), kSchedulesPath).size(), 1);
        // One request, also once the doctors have replied.
        QTRY_VERIFY(!tab.core()->doctors().isEmpty());
        // Lets events already waiting run, so that a second load set off by the doctors' reply
        // would be in the log before it is counted again.
        QCoreApplication::processEvents();
        QCOMPARE(m_server.paths(QStringLiteral("GET"), kSchedulesPath).size(), 1);
        const QDate today = QDate::currentDate();
        QDate first = QDate(today.year(), today.month(), 1);
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, and % 7 turns Sunday into 0. 1
        // February 2024 is a Thursday, 4, so the grid starts four days earlier, on 28 January.
        first = first.addDays(-(first.dayOfWeek() % 7));
        QDate last = QDate(today.year(), today.month(), today.daysInMonth());
        // The same rule forwards to Saturday: 29 February 2024 is a Thursday, so two days are
        // added, giving 2 March.
        last = last.addDays(6 - last.dayOfWeek() % 7);
        const QString expected = kSchedulesPath + first.toString(Qt::ISODate) + QStringLiteral("T00:00:00/endtimestamp/")
                                 + last.toString(Qt::ISODate) + QStringLiteral("T23:59:59");
        // On this date the computed text is also held against a written one, so a mistake in the
        // arithmetic above cannot hide a wrong range.
        if (today == QDate(2024, 2, 15))
            QCOMPARE(expected, kSchedulesPath + "2024-01-28T00:00:00/endtimestamp/2024-03-02T23:59:59");
        // The log holds the path as it was sent, with escaped colons, so it is decoded before
        // comparing.
        QCOMPARE(QUrl::fromPercentEncoding(m_server.paths(QStringLiteral("GET"), kSchedulesPath).first().toUtf8()),
                 expected);
        // The week view by default; the other views load the same range.
        QCOMPARE(tab.frame()->calendarType(), int(eCalendarWeek));
        // Each click changes the view and loads once, which brings the total from one request to
        // three, all for the same month grid.
        for (const char* name : {"btnCalendarFilterDay", "btnCalendarFilterMonth"})
            tab.frame()->findChild<QPushButton*>(QLatin1String(name))->click();
        const QStringList all = m_server.paths(QStringLiteral("GET"), kSchedulesPath);
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(1), all.at(0));
        QCOMPARE(all.at(2), all.at(0));
        // The month calendars show the months before and after today's.
        using C = kalvora::CControlitemCalendar;
        QCOMPARE(tab.core()->getMonthCalendar(C::eMonthBefore)->calendarWidget()->selectedDate(), today.addMonths(-1));
        QCOMPARE(tab.page()->findChildren<kalvora::CControlitemCalendar*>().size(), 2);
        QCOMPARE(tab.core()->getMonthCalendar(C::eMonthAfter)->calendarWidget()->selectedDate(), today.addMonths(1));
        // Runs only when the clock says 28 December 2026, where both neighbours cross something:
        // November lies in the old year and January in the next. It checks the page shown, which
        // is separate from the selected date.
        if (today == QDate(2026, 12, 28)) {
            const std::pair<C::EMode, QDate> shown[] = {
                {C::eMonthBefore, {2026, 11, 1}}, {C::eMonthAfter, {2027, 1, 1}}};
            for (const auto& [mode, month] : shown) {
                const QCalendarWidget* calendar = tab.core()->getMonthCalendar(mode)->calendarWidget();
                QCOMPARE(QDate(calendar->yearShown(), calendar->monthShown(), 1), month);
            }
        }
        // Deactivated and activated again, the tab reloads.
        tab.plugin.deactivate();
        // The fourth load; the check after it shows that an invalid date adds no fifth.
        tab.plugin.activate();
        QCOMPARE(m_server.paths(QStringLiteral("GET"), kSchedulesPath).size(), 4);
        // A report before the first show has no date and loads nothing.
        QDate none;
        // Only the first date is invalid; the bounds are good ones, so the missing load must come
        // from that date.
        tab.core()->slotSetDate(none, first, last);
        QCOMPARE(m_server.paths(QStringLiteral("GET"), kSchedulesPath).size(), 4);
    }

    // The program opens the tab for the first time with a patient chosen: the
    // patient change it was told of while closed asks for no second range.
    void firstOpeningWithAPatientAsksOnce()
    {
        // STab is not used because its constructor shows the page at once, and this test needs the
        // patient notice to arrive while the page is still closed.
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        m_server.hub->patients()->setPatientInfo(patient);
        CJobRecorder jobs;
        CRosterly plugin;
        plugin.setJobManager(&jobs);
        plugin.initialize();
        plugin.onDataNotify(CPlugin::ePendingPatient, QStringLiteral("K0001"), SRecordsetKey(), QString());
        // The doctors must have arrived before the log is cleared, or their reply could mix with
        // the requests of the opening.
        QTRY_VERIFY(!plugin.getUICore()->doctors().isEmpty());
        m_server.clearLog();
        // As the host switches to it: the page shown, then the plug-in activated.
        plugin.getTabPage()->resize(1400, 900);
        plugin.getTabPage()->show();
        plugin.activate();
        QTRY_COMPARE(m_server.paths(QStringLiteral("GET"), kSchedulesPath).size(), 1);
        // A second request would come a little later, so the test gives it time before checking
        // that the count is still one.
        QTest::qWait(200);
        QCOMPARE(m_server.paths(QStringLiteral("GET"), kSchedulesPath).size(), 1);
        // Another patient chosen while it is open loads again.
        patient.setChartNo(QStringLiteral("K0002"));
        m_server.hub->patients()->setPatientInfo(patient);
        plugin.onDataNotify(CPlugin::ePendingPatient, QStringLiteral("K0002"), SRecordsetKey(), QString());
        // The new patient's load is awaited only after this call, the way a host follows up a
        // pending notice.
        plugin.requestBackgroundProcessing();
        QTRY_COMPARE(m_server.paths(QStringLiteral("GET"), kSchedulesPath).size(), 2);
        // Clean-up that STab would otherwise do, plus clearing the patient in the shared hub; a
        // later test expects that no patient is chosen.
        plugin.getTabPage()->hide();
        m_server.hub->patients()->setPatientInfo(CPatientInfo());
    }

    // The before/next buttons have no text: their pictures come from the skin, in every state.
    void calendarStepButtonsShowPictures()
    {
        const QString skin = ktest::naturalSkin();
        QVERIFY(!skin.isEmpty());
        STab tab;
        tab.page()->setStyleSheet(skin);
        ktest::SButtonPicture before;
        ktest::SButtonPicture next;
        for (auto [name, normal] : {std::pair{"btnCalendarBefore", &before}, std::pair{"btnCalendarNext", &next}}) {
            auto* button = tab.frame()->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY2(button && button->text().isEmpty(), name);
            // The helper returns a text that names the fault, or an empty one when the picture is
            // right in each state, and stores the normal look for the comparison below.
            const QString fault = ktest::pictureFaultInStates(button, 16 * 16 / 24, normal);
            QVERIFY2(fault.isEmpty(), qPrintable(QLatin1String(name) + QStringLiteral(": ") + fault));
        }
        // Both buttons could pass on their own while showing the same picture, so the two grabs
        // must also differ in at least 4 percent.
        QVERIFY(ktest::differingShare(before.grab, next.grab) >= 0.04);
    }

    // One frame is walked through its views in sequence. Each step starts from the date and view
    // the previous one left, so the order of the blocks matters.
    void frameNavigationAndStoredView()
    {
        STab tab;
        CPracticeTabFrame* frame = tab.frame();
        CLocalSettingData* local = m_server.hub->settings()->getLocalSettingData();
        // A known word is stored first, so the later checks can tell whether a switch of view has
        // overwritten it.
        local->setLastSelectedCalendarType(QStringLiteral("weekly"));
        frame->setCalendarType(eCalendarMonth);
        frame->setDate(QDateTime(QDate(2024, 1, 31), QTime(9, 0)), false);
        auto* next = frame->findChild<QPushButton*>(QStringLiteral("btnCalendarNext"));
        next->click();
        // Moving by month clamps to the month's end and goes on from the clamped date: 31 January,
        // 29 February, then 29 March and not 31 March. Recurring series differ; they return to
        // their pattern's day.
        QCOMPARE(frame->currentDate().date(), QDate(2024, 2, 29));
        next->click();
        QCOMPARE(frame->currentDate().date(), QDate(2024, 3, 29));
        QCOMPARE(frame->findChild<QLabel*>(QStringLiteral("lblCalendarCurrent"))->text(), QStringLiteral("2024-03"));
        // March 2024 begins on a Friday, so its grid starts five days earlier, on 25 February; it
        // ends on a Sunday, so six more days follow, up to 6 April.
        QCOMPARE(tab.core()->firstShownDate(), QDate(2024, 2, 25));
        QCOMPARE(tab.core()->lastShownDate(), QDate(2024, 4, 6));
        // Programmatic switches never store the word; the buttons do.
        QCOMPARE(local->getLastSelectedCalendarType(), QStringLiteral("weekly"));
        frame->findChild<QPushButton*>(QStringLiteral("btnCalendarFilterMonth"))->click();
        QCOMPARE(local->getLastSelectedCalendarType(), QStringLiteral("monthly"));
        // A double click in the month view opens that day at midnight and stores "daily".
        QDate clicked(2024, 3, 12);
        emit frame->monthView()->signalDblClickDate(clicked);
        QCOMPARE(frame->calendarType(), int(eCalendarDay));
        // The time is compared too: the frame stood at 09:00 before, and the double click resets
        // it to midnight.
        QCOMPARE(frame->currentDate(), QDateTime(QDate(2024, 3, 12), QTime(0, 0)));
        QCOMPARE(local->getLastSelectedCalendarType(), QStringLiteral("daily"));
        QVERIFY(frame->findChild<QPushButton*>(QStringLiteral("btnCalendarFilterDay"))->isChecked());
        // Week titles run Sunday to Saturday, also from a Sunday or a Saturday.
        frame->setCalendarType(eCalendarWeek);
        // The title is built with the date format in use, so the test asks the same helper and
        // does not write the dates out.
        const QString format = kalvora::getDateFormat();
        // 10 March 2024 is a Sunday and the 16th a Saturday, the two ends of one week. Both must
        // give the same title; a week counted from Monday would move the Sunday into the week
        // before.
        for (const QDate& day : {QDate(2024, 3, 10), QDate(2024, 3, 16)}) {
            frame->setDate(QDateTime(day, QTime(9, 0)), false);
            QCOMPARE(frame->findChild<QLabel*>(QStringLiteral("lblCalendarCurrent"))->text(),
                     kalvora::dateToString(QDate(2024, 3, 10), format) + QStringLiteral(" ~ ")
                         + kalvora::dateToString(QDate(2024, 3, 16), format));
        }
        // Today keeps the view and marks today in the month view only.
        frame->findChild<QPushButton*>(QStringLiteral("btnCalendarToday"))->click();
        QCOMPARE(frame->calendarType(), int(eCalendarWeek));
        QCOMPARE(frame->currentDate().date(), QDate::currentDate());
        // Read from the month view's canvas although the week view is open, because the mark is
        // set there without a change of view.
        QCOMPARE(static_cast<CWidgetCalendarCanvasMonth*>(frame->monthView()->canvas())->selectedDate(),
                 QDate::currentDate());
        frame->setCalendarType(eCalendarDay);
        frame->setDate(QDateTime(QDate(2024, 3, 12), QTime(0, 0)), false);
        // A double click in the day view does nothing in the frame.
        emit frame->dayView()->signalDblClickDate(clicked = QDate(2024, 3, 20));
        QCOMPARE(frame->currentDate().date(), QDate(2024, 3, 12));
    }

    // "empty" and "unknown" are the fallback rows: a word that names no view opens the week view.
    void firstShowReadsTheStoredView_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("type");
        QTest::newRow("daily") << "daily" << int(eCalendarDay);
        QTest::newRow("weekly") << "weekly" << int(eCalendarWeek);
        QTest::newRow("monthly") << "monthly" << int(eCalendarMonth);
        QTest::newRow("empty") << "" << int(eCalendarWeek);
        QTest::newRow("unknown") << "yearly" << int(eCalendarWeek);
    }
    void firstShowReadsTheStoredView()
    {
        QFETCH(QString, word);
        QFETCH(int, type);
        CLocalSettingData* local = m_server.hub->settings()->getLocalSettingData();
        // Has to be stored before STab is built, because the word is read when the page is first
        // shown.
        local->setLastSelectedCalendarType(word);
        STab tab;
        QCOMPARE(tab.frame()->calendarType(), type);
        // Opening must not write the setting back, not even for an unknown word: "yearly" stays
        // "yearly" while the week view is shown.
        QCOMPARE(local->getLastSelectedCalendarType(), word);
    }

    // The records cover each colour case: two listed doctors, one the list does not know, one
    // empty name and a series. The second half then follows the doctor list's rows, whose state
    // carries over from block to block.
    void loadingColoursAndVisibility()
    {
        // Doctors: Dr. Alvarez (0) and Dr. Berg (1); one unknown doctor and one without.
        const int a = m_server.post(appointment("2025-03-05T09:00:00", "2025-03-05T10:00:00", kDoctor));
        // Starts at the same time as the appointment above but ends earlier, so the expected order
        // shows that equal starts are not sorted by their end.
        const int b = m_server.post(appointment("2025-03-05T09:00:00", "2025-03-05T09:30:00", QStringLiteral("Dr. Berg")));
        m_server.post(appointment("2025-03-06T09:00:00", "2025-03-06T10:00:00", QStringLiteral("Dr. Nobody")));
        m_server.post(appointment("2025-03-07T09:00:00", "2025-03-07T10:00:00", QString()));
        // 3 March 2025 is a Monday, so the weekly series gives the 3rd, 10th, 17th and 24th.
        m_server.post(series("2025-03-03T13:00:00", "2025-03-03T14:00:00", 2, "2025-03-03T13:00:00",
                             "2025-03-24T14:00:00", QStringLiteral("Dr. Berg")));
        SScheduleInfo unknownWord = series("2025-03-04T13:00:00", "2025-03-04T14:00:00", 2, "2025-03-04T13:00:00",
                                           "2025-03-25T14:00:00", kDoctor);
        unknownWord.recurrenceType = -1; // goes as an empty word and is refused, or listed and never shown
        m_server.post(unknownWord);

        STab tab;
        tab.showMonth(QDate(2025, 3, 10));
        const QVector<ScheduleData*>& shown = tab.core()->schedules();
        QStringList lines;
        for (const ScheduleData* s : shown) {
            // The month grid also holds days of February and April, so only March is compared.
            // mid(5, 11) shortens "2025-03-05T09:00:00" to "03-05T09:00".
            if (s->start.date().year() == 2025 && s->start.date().month() == 3)
                lines << scheduleTimeText(s->start).mid(5, 11) + QLatin1Char(' ') + s->docName + QLatin1Char(' ')
                             + s->color.name();
        }
        // Equal starts keep the server's order; the series shows its four Mondays.
        QCOMPARE(lines, (QStringList{"03-03T13:00 Dr. Berg #e6d69c", "03-05T09:00 Dr. Alvarez #debdbd",
                                     "03-05T09:00 Dr. Berg #e6d69c", "03-06T09:00 Dr. Nobody #a8a7a7",
                                     "03-07T09:00  #a8a7a7", "03-10T13:00 Dr. Berg #e6d69c",
                                     "03-17T13:00 Dr. Berg #e6d69c", "03-24T13:00 Dr. Berg #e6d69c"}));
        QVERIFY(a > 0 && b > 0);
        // The view left behind drops the items it built for the records a reload replaces.
        QVERIFY(!tab.frame()->monthView()->groups().isEmpty());
        // Leaving a view must empty its groups; items kept there would point at schedule records
        // that the load for the new view has replaced.
        tab.frame()->setCalendarType(eCalendarWeek);
        QVERIFY(!tab.frame()->weekView()->groups().isEmpty());
        QVERIFY(tab.frame()->monthView()->groups().isEmpty());
        tab.frame()->setCalendarType(eCalendarMonth);
        QVERIFY(tab.frame()->weekView()->groups().isEmpty());

        // Doctor list: the grey "None" row, then the doctors in their colours.
        CControlitemDoctorList* list = tab.core()->getDoctorList();
        QCOMPARE(list->listWidget()->count(), 3);
        QCOMPARE(list->row(0)->doctorName(), QStringLiteral("None"));
        QCOMPARE(list->row(0)->color(), QColor(0xA8A7A7));
        QCOMPARE(list->row(1)->color(), QColor(0xDEBDBD));
        QCOMPARE(list->row(2)->color(), QColor(0xE6D69C));

        // Unchecking a doctor hides their schedules, never the unknown doctor's
        // nor (until "None" is clicked) those without a doctor.
        list->row(1)->checkBox()->click();
        // One hidden doctor is enough to clear the overall box and to disable the button that adds
        // a clinic schedule.
        QVERIFY(!list->scheduleCheckBox()->isChecked());
        QVERIFY(!list->addClinicButton()->isEnabled());
        for (const ScheduleData* s : tab.core()->schedules())
            QCOMPARE(s->visible, s->docName != kDoctor);
        // This also clears "None", so schedules without a doctor are hidden now. Only the doctor
        // missing from the list stays visible, since no row controls that name.
        list->slotCheckedDoctorAll(false);
        for (const ScheduleData* s : tab.core()->schedules())
            QCOMPARE(s->visible, s->docName == QLatin1String("Dr. Nobody"));
        list->row(1)->checkBox()->click();
        list->row(2)->checkBox()->click();
        // Both doctors are back, but "None" is still unchecked, so the overall box stays clear
        // until that row is clicked as well.
        QVERIFY(!list->scheduleCheckBox()->isChecked());
        list->row(0)->checkBox()->click();
        QVERIFY(list->scheduleCheckBox()->isChecked());
        QVERIFY(list->addClinicButton()->isEnabled());
        for (const ScheduleData* s : tab.core()->schedules())
            QVERIFY(s->visible);

        // A settings change shows every doctor again, also while the doctors
        // reply is still on its way (the list keeps its old records until then).
        list->row(2)->checkBox()->click();
        emit tab.plugin.signalSettingChanged();
        QVERIFY(list->scheduleCheckBox()->isChecked());
        for (const DoctorSchVisible* d : list->doctors())
            QVERIFY(d->visible);
        // Waits until list and core hold the same records again. Before that, the list still shows
        // the old ones.
        QTRY_VERIFY(list->doctors() == tab.core()->doctors() && list->listWidget()->count() == 3);
        // "Check all" while a doctors request is on its way works on the old
        // records, which live until the reply replaces them.
        const QVector<DoctorSchVisible*> before = tab.core()->doctors();
        // Starts the request without waiting, so the next lines run on the old records, before the
        // reply is processed.
        tab.core()->fetchDoctors();
        list->slotCheckedDoctorAll(false);
        QCOMPARE(list->doctors(), before);
        for (const DoctorSchVisible* d : before)
            QVERIFY(!d->visible);
        // From here on only the pointers in `before` are compared, never followed, because the
        // reply has replaced those records.
        QTRY_VERIFY(tab.core()->doctors() != before);
        QCOMPARE(list->doctors(), tab.core()->doctors());
        QCOMPARE(list->listWidget()->count(), 3);
    }

    // Uses the list on its own, with no server or plug-in, so the number of doctors and a repeated
    // name can be chosen freely.
    void doctorListRows()
    {
        CControlitemDoctorList list;
        QCOMPARE(list.listWidget()->count(), 1);
        QCOMPARE(list.row(0)->color(), QColor(0xA8A7A7));
        // The list is handed bare pointers, so this vector keeps the records alive while the test
        // uses them.
        std::vector<std::unique_ptr<DoctorSchVisible>> owned;
        QVector<DoctorSchVisible*> doctors;
        for (int i = 0; i < 11; ++i) {
            // i % 10 gives the eleventh record the name "Dr. 0" again, the duplicate that the
            // click below relies on.
            owned.push_back(std::make_unique<DoctorSchVisible>(DoctorSchVisible{QStringLiteral("Dr. %1").arg(i % 10), true}));
            doctors.append(owned.back().get());
        }
        list.setDoctors(doctors);
        QCOMPARE(list.listWidget()->count(), 12);
        QCOMPARE(list.row(11)->color(), list.row(1)->color()); // the eleventh doctor repeats the first
        QSignalSpy checked(&list, &CControlitemDoctorList::signalCheckedDoctor);
        list.row(1)->checkBox()->click(); // "Dr. 0" twice: both follow
        // The box sits in one row, but the signal comes once for each record of that name, and
        // both records change together.
        QCOMPARE(checked.count(), 2);
        QVERIFY(!doctors.at(0)->visible && !doctors.at(10)->visible);
        QCOMPARE(list.noneDoctor()->name, QStringLiteral("None"));
        list.showDoctor(QStringLiteral("Dr. 0"));
        QVERIFY(doctors.at(0)->visible && list.row(1)->checkBox()->isChecked());
        list.showDoctor(QString());
        // An empty name stands for the "None" record, which now carries the same empty name as the
        // schedules without a doctor.
        QVERIFY(list.noneDoctor()->name.isEmpty());
    }

    // Jobs arrive as a name with a JSON text. The second job is not valid JSON, and it must leave
    // the patient list and the chosen doctor as the first one set them.
    void jobs()
    {
        STab tab;
        // The job picks a doctor by name, so the box has to be filled before it is sent.
        QTRY_VERIFY(tab.core()->getDoctorItem()->getComboBox()->count() > 2);
        const QString json = QStringLiteral(R"({"patient_list":[{"chart_no":"K0003","last_name":"Rossi",)"
                                            R"("first_name":"Sofia","dob":"2012-01-15"}],"doctor_name":"Dr. Berg",)"
                                            R"("doctor_type":"eDoctorAccountName"})");
        tab.plugin.slotJobRequested(SJobItem(QStringLiteral("Practice"), QStringLiteral("refresh_doctor_and_patient_list"), json));
        QCOMPARE(tab.core()->getPatientList().size(), 1);
        QCOMPARE(tab.core()->getPatientListItem()->getTable()->rowCount(), 1);
        QCOMPARE(tab.core()->getDoctorItem()->getComboBox()->currentText(), QStringLiteral("Dr. Berg"));
        tab.plugin.slotJobRequested(SJobItem(QStringLiteral("Practice"), QStringLiteral("refresh_doctor_and_patient_list"),
                                             QStringLiteral("{not json")));
        QCOMPARE(tab.core()->getPatientList().size(), 1);
        QCOMPARE(tab.core()->getDoctorItem()->getComboBox()->currentText(), QStringLiteral("Dr. Berg"));
        // Its own list change goes to the patient tab.
        tab.jobs.actions.clear();
        tab.core()->updatePatientList({});
        QVERIFY(tab.jobs.names().contains(QStringLiteral("add:Patient:refresh_doctor_and_patient_list")));
        // The main menu never offers image export or file information.
        QVERIFY(tab.plugin.showMainMenu(tab.page()));
        // Fetches the menu that showMainMenu() has just opened, to read the state of its actions;
        // it is hidden again so no pop-up outlives the test.
        CUIFXMainMenu* menu = tab.plugin.getMainMenu(tab.page());
        QVERIFY(!menu->findAction(CUIFXMainMenu::eExportImage)->isEnabled());
        QVERIFY(!menu->findAction(CUIFXMainMenu::eFileInformation)->isEnabled());
        menu->hide();
    }

    // Follows one appointment from selection to deletion: the refused add, Cancel, then OK. The
    // buttons for edit and delete mirror the selection, so they are checked before it, with it and
    // after it.
    void addEditAndDeleteSingle()
    {
        STab tab;
        tab.showMonth(QDate(2025, 5, 14));
        auto* toolBar = tab.core()->getToolBar();
        QVERIFY(!toolBar->isButtonEnabled(CPatientPracticeToolBar::eScheduleEdit));
        QVERIFY(!toolBar->isButtonEnabled(CPatientPracticeToolBar::eScheduleDelete));
        // No current patient: adding says so.
        {
            // Relies on the shared hub having no current patient, so tests that set one must clear
            // it again.
            CModalDriver driver;
            driver.expectMessage();
            tab.core()->onToolBarItemChanged(nullptr, 0, CPatientPracticeToolBar::eScheduleAdd, false);
            QCOMPARE(driver.messageTexts(), QStringList{QStringLiteral("Select a patient to add a schedule.")});
        }
        const int id = m_server.post(appointment("2025-05-14T10:00:00", "2025-05-14T11:00:00", kDoctor));
        QVERIFY(id > 0);
        tab.frame()->setDate(QDateTime(QDate(2025, 5, 14), QTime(9, 0)), false);
        QVERIFY(tab.select(QStringLiteral("2025-05-14T10:00:00")));
        QVERIFY(toolBar->isButtonEnabled(CPatientPracticeToolBar::eScheduleEdit));
        // Cancel keeps it; OK deletes it and reloads, which clears the selection.
        {
            // The title and the text of the question are kept as one string, so a single
            // comparison covers both. reject() stands for Cancel.
            CModalDriver driver;
            QString question;
            driver.expect([&question](QWidget* w) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(w);
                if (!box)
                    return false;
                question = box->windowTitle() + QLatin1Char('|') + box->textLabel()->text();
                box->reject();
                return true;
            });
            tab.core()->removeSchedule();
            QVERIFY(!driver.pending());
            QCOMPARE(question, QStringLiteral("NOTICE|Are you sure you want to delete the selected schedule?"));
        }
        // Filtered by day, because the shared server may hold this doctor's schedules from other
        // tests.
        QCOMPARE(m_server.held(kDoctor).filter(QStringLiteral("2025-05-14")).size(), 1);
        // In the week view the pointer over the selected schedule shows its detail pop-up.
        tab.frame()->setCalendarType(eCalendarWeek);
        // The change of view has replaced the month view's items, so the appointment is looked up
        // again in the week view.
        CWidgetScheduleItem* selected = nullptr;
        QTRY_VERIFY((selected = tab.item([](const ScheduleData& s) {
                         return scheduleTimeText(s.start) == QLatin1String("2025-05-14T10:00:00");
                     })));
        QTest::mouseClick(selected, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(selected->isSelected());
        QCOMPARE(tab.core()->selectedItem(), selected);
        // The move is sent straight to the item, so the pop-up does not depend on where the real
        // pointer is.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(selected, &move);
        // Counts the detail widgets that are not hidden, because one may exist without being
        // shown. It looks them up anew on each call, since the deletion may destroy the one
        // counted before.
        auto shownDetails = [&] {
            int shown = 0;
            for (CWidgetScheduleItemDetail* detail : tab.page()->findChildren<CWidgetScheduleItemDetail*>())
                shown += detail->isHidden() ? 0 : 1;
            return shown;
        };
        QCOMPARE(shownDetails(), 1);
        {
            CModalDriver driver;
            driver.expectMessage();
            tab.core()->removeSchedule();
        }
        QCOMPARE(m_server.held(kDoctor).filter(QStringLiteral("2025-05-14")).size(), 0);
        // The pop-up of the deleted schedule goes with it, without a pointer move.
        QCOMPARE(shownDetails(), 0);
        // The reload after the deletion has replaced the items, so the buttons go off together
        // with the selection.
        QVERIFY(!toolBar->isButtonEnabled(CPatientPracticeToolBar::eScheduleDelete));
        QVERIFY(!tab.core()->selectedItem());
    }

    // Schedules before, after and across the practice hours' rows (08:00 to
    // 18:00 on the demo's hours) lie at the edge they pass, half an hour high,
    // and a click there selects them; one inside keeps its own rows.
    void weekViewSchedulesOutsideTheHours()
    {
        struct SRow { const char* start = nullptr; const char* end = nullptr; int edge = 0; }; // edge: -1 top, 1 bottom, 0 none
        // Each schedule has its own weekday, Monday 9 to Friday 13 June 2025, so none shares a
        // column with another. The two across an edge have only ten minutes inside the hours, too
        // little for the half hour of height they must get.
        const SRow rows[] = {
            {"2025-06-09T06:00:00", "2025-06-09T07:00:00", -1},
            {"2025-06-10T19:00:00", "2025-06-10T20:00:00", 1},
            {"2025-06-11T07:30:00", "2025-06-11T08:10:00", -1},
            {"2025-06-12T17:50:00", "2025-06-12T18:30:00", 1},
            {"2025-06-13T10:00:00", "2025-06-13T11:00:00", 0},
        };
        for (const SRow& row : rows)
            QVERIFY(m_server.post(appointment(QString::fromLatin1(row.start), QString::fromLatin1(row.end), kDoctor)) > 0);
        STab tab;
        tab.showMonth(QDate(2025, 6, 11));
        tab.frame()->setCalendarType(eCalendarWeek);
        tab.frame()->setDate(QDateTime(QDate(2025, 6, 11), QTime(9, 0)), false);
        CWidgetCalendarCanvas* canvas = tab.frame()->weekView()->canvas();
        QCOMPARE(canvas->firstHour(), 8);
        const int height = canvas->contentHeight();
        // The hours from 8 to 18 make ten rows of 64 pixels, 640 in all. The positions below are
        // worked out from that.
        QCOMPARE(height, 10 * 64);
        for (const SRow& row : rows) {
            const QString start = QString::fromLatin1(row.start);
            CWidgetScheduleItem* item = nullptr;
            QTRY_VERIFY2((item = tab.item([&](const ScheduleData& s) { return scheduleTimeText(s.start) == start; })),
                         row.start);
            QVERIFY2(item->isVisibleTo(canvas), row.start);
            const QRect place = item->canvasRect();
            // Half an hour is 32 pixels, so 30 leaves room for a border. The whole item must also
            // lie on the canvas; a part beyond the edge could not be clicked.
            QVERIFY2(place.height() >= 30 && place.top() >= 0 && place.bottom() <= height + 1,
                     qPrintable(start + QStringLiteral(" at %1,%2 %3x%4").arg(place.x()).arg(place.y())
                                           .arg(place.width()).arg(place.height())));
            // The inside case has exact numbers: 10:00 is two hours below the first row, so its
            // top is at 128, and one hour makes it 64 high, each within 2 pixels.
            if (row.edge < 0)
                QVERIFY2(place.top() <= 1, row.start);
            else if (row.edge > 0)
                QVERIFY2(place.bottom() >= height - 2, row.start);
            else
                QVERIFY2(qAbs(place.top() - 2 * 64) <= 2 && qAbs(place.height() - 64) <= 2, row.start);
            // What lies under the item's middle on the canvas is the item.
            QWidget* hit = canvas->childAt(place.center());
            // childAt() returns the topmost child, which may be a label inside the item, so a
            // descendant counts as a hit too. Another widget lying over the item would fail here.
            QVERIFY2(hit && (hit == item || item->isAncestorOf(hit)), row.start);
            QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
            QVERIFY2(item->isSelected(), row.start);
            QCOMPARE(tab.core()->selectedItem(), item);
        }
    }

    // Editing picks the dialog by the schedule's kind; an accepted appointment
    // shows its doctor again; printing needs the export right.
    void flowsPickTheirDialogs()
    {
        QVERIFY(m_server.post(appointment("2025-10-08T10:00:00", "2025-10-08T11:00:00", kDoctor)) > 0);
        // Mondays from 6 to 27 October. The occurrence opened below is the second one, the 13th.
        QVERIFY(m_server.post(series("2025-10-06T13:00:00", "2025-10-06T14:00:00", 2, "2025-10-06T13:00:00",
                                     "2025-10-27T14:00:00", kDoctor)) > 0);
        STab tab;
        tab.showMonth(QDate(2025, 10, 15));
        // Selects the schedule, opens the editor and rejects whatever window comes, returning its
        // object name. "no item" keeps a failed selection apart from a wrong dialog.
        auto openedBy = [&](const QString& start) {
            if (!tab.select(start))
                return QStringLiteral("no item");
            QString name;
            CModalDriver driver;
            driver.expect([&name](QWidget* w) {
                name = w->objectName();
                qobject_cast<QDialog*>(w)->reject();
                return true;
            });
            tab.core()->editSchedule();
            return name;
        };
        QCOMPARE(openedBy(QStringLiteral("2025-10-13T13:00:00")), QStringLiteral("CPracticeClinicScheduleDialog"));
        QCOMPARE(openedBy(QStringLiteral("2025-10-08T10:00:00")), QStringLiteral("CPracticeScheduleDialog"));

        // With a current patient the appointment dialog stores on OK; its doctor is shown again.
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0003"));
        patient.setFirstName(QStringLiteral("Sofia"));
        patient.setLastName(QStringLiteral("Rossi"));
        m_server.hub->patients()->setPatientInfo(patient);
        CControlitemDoctorList* list = tab.core()->getDoctorList();
        // Hidden first, so that the check at the end shows the add itself made this doctor visible
        // again.
        list->row(2)->checkBox()->click(); // Dr. Berg hidden
        QVERIFY(tab.select(QStringLiteral("2025-10-08T10:00:00"))); // the times come from it
        m_server.clearLog();
        {
            CModalDriver driver;
            driver.expect([](QWidget* w) {
                if (w->objectName() != QLatin1String("CPracticeScheduleDialog"))
                    return false;
                auto* doctor = w->findChild<QComboBox*>(QStringLiteral("cmbScheduleDoctor"));
                // The selected appointment belongs to another doctor; the choice is changed so
                // that the new record falls on the hidden one.
                doctor->setCurrentIndex(doctor->findText(QStringLiteral("Dr. Berg")));
                // If OK does not close the dialog, addSchedule() would never return. The dialog is
                // the timer's context object, so nothing fires once it is gone.
                QTimer::singleShot(5000, w, [w] { qobject_cast<QDialog*>(w)->reject(); }); // never left open
                w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                return true;
            });
            tab.core()->addSchedule();
        }
        QCOMPARE(m_server.paths(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/schedulesr3")).size(), 1);
        // Collects the matching records, so the comparison below fails both when the new
        // appointment is missing and when it is listed twice.
        QStringList added;
        for (const ScheduleData* s : tab.core()->schedules()) {
            if (s->chartNo == QLatin1String("K0003") && s->docName == QLatin1String("Dr. Berg")
                && s->start == QDateTime(QDate(2025, 10, 8), QTime(10, 0)))
                added << (s->visible ? QStringLiteral("visible") : QStringLiteral("hidden"));
        }
        QCOMPARE(added, QStringList{QStringLiteral("visible")});
        QVERIFY(list->row(2)->checkBox()->isChecked());
        // The hub is shared, so the patient is cleared for the tests that follow.
        m_server.hub->patients()->setPatientInfo(CPatientInfo());

        // Printing without the export right warns and prints nothing.
        m_server.hub->account()->setExportData(false);
        bool asked = false;
        // The comma makes this note the call and then return false, which stands for a cancelled
        // print dialog.
        CPracticeTabFrame::setPrintDialogRunner([&asked](QPrinter&, QWidget*) { return asked = true, false; });
        {
            CModalDriver driver;
            driver.expectMessage();
            QVERIFY(!tab.core()->printSchedules());
            QCOMPARE(driver.messageTexts().size(), 1);
            QVERIFY(driver.messageTexts().first().contains(QStringLiteral("has not been enabled")));
        }
        // The dialog was not reached, so the right is checked before the user is asked for a
        // printer.
        QVERIFY(!asked);
        m_server.hub->account()->setExportData(true);
        QVERIFY(tab.core()->printSchedules()); // the print dialog cancelled is no failure
        QVERIFY(asked);
        // The runner is static and captures a local variable by reference, so it must be reset
        // before this method ends.
        CPracticeTabFrame::setPrintDialogRunner(nullptr);
    }

    // Edit, change one field, OK: the server's record differs by that field
    // only; the type, the patient and a doctor or chair the lists lack stay as
    // stored, and an OK with nothing changed stores nothing.
    void editStoresOnlyTheChange_data()
    {
        // Kept as JSON, because a row has to set the type and the recurrence word just as the
        // server would send them.
        QTest::addColumn<QString>("stored"); // the record as posted, JSON
        QTest::addColumn<QString>("change"); // "description", "end" or "nothing"
        QTest::addColumn<QStringList>("changed");
        // Type 1 with a patient, so this row also reaches the check of the private title at the
        // end of the test.
        const QString privateOne = QStringLiteral(
            R"({"startTimestamp": "2025-11-03T10:00:00", "endTimestamp": "2025-11-03T10:30:00", "type": 1,
                "docName": "Dr. Alvarez", "chartNo": "K0001", "patFirstName": "Anna", "patLastName": "Meyer",
                "chairName": "Chair 1", "description": "Progress check", "recurrenceType": "NoRecurrence"})");
        QTest::newRow("private appointment, description") << privateOne << "description" << QStringList{"description"};
        QTest::newRow("private appointment, end") << privateOne << "end" << QStringList{"endTimestamp"};
        QTest::newRow("private appointment, nothing") << privateOne << "nothing" << QStringList();
        // Neither Dr. Former nor Chair 9 is in the dialog's lists, and the end falls on the next
        // day at 00:00. An edit of the description must not replace any of these with a listed or
        // same-day value.
        QTest::newRow("appointment of an unlisted doctor and chair up to midnight")
            << QStringLiteral(
                   R"({"startTimestamp": "2025-11-05T23:00:00", "endTimestamp": "2025-11-06T00:00:00", "type": 0,
                       "docName": "Dr. Former", "chartNo": "K0002", "patFirstName": "Ben", "patLastName": "Okafor",
                       "chairName": "Chair 9", "description": "Late check", "recurrenceType": "NoRecurrence"})")
            << "description" << QStringList{"description"};
        QTest::newRow("private clinic schedule")
            << QStringLiteral(
                   R"({"startTimestamp": "2025-11-07T12:00:00", "endTimestamp": "2025-11-07T13:00:00", "type": 1,
                       "docName": "Dr. Berg", "chairName": "Chair 2", "description": "Lunch",
                       "recurrenceType": "NoRecurrence"})")
            << "description" << QStringList{"description"};
        // 12 November 2025 is a Wednesday and both the pattern's day and the first day, so the
        // item selected by the pattern's start is the first occurrence.
        QTest::newRow("doctor's weekly series from its first day")
            << QStringLiteral(
                   R"({"startTimestamp": "2025-11-12T13:00:00", "endTimestamp": "2025-11-12T14:00:00", "type": 0,
                       "docName": "Dr. Berg", "description": "Clinic hour", "recurrenceType": "Weekly",
                       "recurrenceStartTime": "2025-11-12T13:00:00", "recurrenceEndTime": "2025-12-31T14:00:00"})")
            << "description" << QStringList{"description"};
    }
    void editStoresOnlyTheChange()
    {
        QFETCH(QString, stored);
        QFETCH(QString, change);
        QFETCH(QStringList, changed);
        const SScheduleInfo info = SScheduleInfo::fromJson(QJsonDocument::fromJson(stored.toUtf8()).object());
        const int id = m_server.post(info);
        QVERIFY(id > 0);
        // Runs on each way out, including a failed check, so one row's record cannot show up in
        // the next row's calendar.
        const auto remove = qScopeGuard([&] { CPracticesHelper::deleteSchedule(m_server.client(), id); });
        const QDate first(2025, 11, 1);
        const QDate last(2025, 12, 31);
        // Read back instead of using the posted values, so that anything the server itself adds or
        // rewrites does not count as a change.
        const QJsonObject before = m_server.record(id, first, last);
        QVERIFY(!before.isEmpty());
        STab tab;
        tab.showMonth(QDate(2025, 11, 14));
        QVERIFY(tab.select(info.startTimestamp));
        // Cleared after loading and selecting, so that the counts below belong to the edit alone.
        m_server.clearLog();
        {
            CModalDriver driver;
            driver.expect([&change](QWidget* w) {
                // Matches the appointment dialog and the clinic schedule dialog, since the rows
                // open both kinds.
                if (!w->objectName().contains(QLatin1String("ScheduleDialog")))
                    return false;
                if (change == QLatin1String("description")) {
                    auto* description = w->findChild<QPlainTextEdit*>(QStringLiteral("edtScheduleDescription"));
                    // Typed at the end as key presses, so the old text stays in front and the
                    // field changes as it would for a user.
                    description->moveCursor(QTextCursor::End);
                    QTest::keyClicks(description, QStringLiteral(", moved"));
                } else if (change == QLatin1String("end")) {
                    auto* end = w->findChild<QTimeEdit*>(QStringLiteral("edtScheduleEndTime"));
                    // Half an hour later, 10:30 becoming 11:00, which stays within the same day.
                    end->setTime(end->time().addSecs(30 * 60));
                }
                QTimer::singleShot(5000, w, [w] { qobject_cast<QDialog*>(w)->reject(); }); // never left open
                w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                return true;
            });
            tab.core()->editSchedule();
            QVERIFY(!driver.pending());
        }
        const QJsonObject after = m_server.record(id, first, last);
        // The list of differing keys is the real test: a field the dialog dropped or reset would
        // appear here beside the wanted one.
        QCOMPARE(ktest::changedKeys(before, after), changed);
        if (changed.contains(QLatin1String("description")))
            QCOMPARE(after.value(QStringLiteral("description")).toString(), info.description + QStringLiteral(", moved"));
        // One PUT for a change and none for an OK without one; with the two checks below, the edit
        // also cannot pass as a delete followed by a new create.
        QCOMPARE(m_server.paths(QStringLiteral("PUT"), QStringLiteral("/api/v1/zezedor/")).size(),
                 changed.isEmpty() ? 0 : 1);
        QVERIFY(m_server.paths(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/schedulesr3")).isEmpty());
        QVERIFY(m_server.paths(QStringLiteral("DELETE"), QStringLiteral("/api/v1/zezedor/")).isEmpty());
        // The calendar shows a private entry as private again.
        if (info.type == 1 && !info.chartNo.isEmpty()) {
            CWidgetScheduleItem* item = nullptr;
            // Found by id after the reload, since the item edited above no longer exists.
            QTRY_VERIFY((item = tab.item([&](const ScheduleData& s) { return s.id == id; })));
            // The month's narrow cell may cut it with an ellipsis.
            const QString shown = item->findChild<QLabel*>(QStringLiteral("lblScheduleTitle"))->text();
            // Removes a closing ellipsis (U+2026), so that what remains can be compared as the
            // beginning of the full title.
            const QString cut = shown.endsWith(QChar(0x2026)) ? shown.chopped(1) : shown;
            // "Private Schedule" has 16 characters. A text with an ellipsis must be shorter than
            // that, while one without it passes as a beginning of the title.
            QVERIFY2(!cut.isEmpty() && QStringLiteral("Private Schedule").startsWith(cut)
                         && (cut == shown || cut.size() < 16),
                     qPrintable(shown));
        }
    }

    // "Delete only current schedule" and "Delete all future recurrence
    // schedule" on a weekly series of five Mondays, each occurrence.
    void deleteFromSeries_data()
    {
        QTest::addColumn<bool>("onlyCurrent");
        QTest::addColumn<QString>("occurrence");
        QTest::addColumn<QStringList>("left");
        // The five Mondays of June 2025. The expected lists are cut from this one, so mid(1) drops
        // the first and mid(0, 4) the last.
        const QStringList all{"2025-06-02", "2025-06-09", "2025-06-16", "2025-06-23", "2025-06-30"};
        QTest::newRow("only the first") << true << "2025-06-02" << QStringList(all.mid(1));
        // The one case that needs two records: a part up to 9 June and another from 23 June.
        QTest::newRow("only a middle one") << true << "2025-06-16"
                                           << QStringList{"2025-06-02", "2025-06-09", "2025-06-23", "2025-06-30"};
        QTest::newRow("only the last") << true << "2025-06-30" << QStringList(all.mid(0, 4));
        // Deleting from the first occurrence onwards leaves no date, so nothing of the series may
        // remain.
        QTest::newRow("future from the first") << false << "2025-06-02" << QStringList();
        QTest::newRow("future from a middle one") << false << "2025-06-16" << QStringList(all.mid(0, 2));
    }
    void deleteFromSeries()
    {
        QFETCH(bool, onlyCurrent);
        QFETCH(QString, occurrence);
        QFETCH(QStringList, left);
        const QString doctor = QStringLiteral("Dr. Series");
        QVector<SScheduleInfo> before; // what the rows before left
        CPracticesHelper::getSchedules(m_server.client(), QDateTime(QDate(2025, 5, 1), QTime(0, 0)),
                                       QDateTime(QDate(2025, 8, 31), QTime(0, 0)), &before);
        // The rows share one server and one doctor, so each row starts by removing what the
        // previous one left; otherwise the dates would add up.
        for (const SScheduleInfo& s : before) {
            if (s.docName == doctor)
                CPracticesHelper::deleteSchedule(m_server.client(), s.id);
        }
        QVERIFY(m_server.post(series("2025-06-02T13:00:00", "2025-06-02T14:00:00", 2, "2025-06-02T13:00:00",
                                     "2025-06-30T14:00:00", doctor)) > 0);
        STab tab;
        tab.showMonth(QDate(2025, 6, 10));
        QVERIFY(tab.select(occurrence + QStringLiteral("T13:00:00")));
        CModalDriver driver;
        chooseDeletion(driver, onlyCurrent);
        tab.core()->removeSchedule();
        QVERIFY(!driver.pending());
        // The range is wider than the series by a month and more on either side, so a part that
        // ran past its old bounds would show.
        QCOMPARE(m_server.dates(doctor, QDate(2025, 5, 1), QDate(2025, 8, 31)), left);
        // Deleting one occurrence may split the series in two, but must not turn it into single
        // schedules, which would give the same dates with more records.
        QVERIFY(m_server.held(doctor).size() <= 2);
        QVERIFY(!tab.core()->selectedItem());
    }

    // Deleting the 30 April occurrence of a monthly series on the 31st keeps
    // the others on the 31st and on month ends.
    void splitKeepsTheSeriesPattern()
    {
        const QString doctor = QStringLiteral("Dr. Month");
        // The pattern stands on the 31st, so February, April and June are clamped to their last
        // day.
        QVERIFY(m_server.post(series("2024-01-31T08:00:00", "2024-01-31T08:30:00", 3, "2024-01-31T08:00:00",
                                     "2024-08-31T08:30:00", doctor)) > 0);
        STab tab;
        tab.showMonth(QDate(2024, 4, 15));
        // Selects a clamped occurrence. If the later part took its day from here, it would go on
        // with 30 May instead of 31 May.
        QVERIFY(tab.select(QStringLiteral("2024-04-30T08:00:00")));
        CModalDriver driver;
        chooseDeletion(driver, true);
        tab.core()->removeSchedule();
        // The dates after the gap prove the pattern: 31 May and 31 July are back on the 31st, with
        // 30 June clamped between them.
        QCOMPARE(m_server.dates(doctor, QDate(2024, 1, 1), QDate(2024, 12, 31)),
                 (QStringList{"2024-01-31", "2024-02-29", "2024-03-31", "2024-05-31", "2024-06-30", "2024-07-31",
                              "2024-08-31"}));
    }

    void printsOnePageWithTheSchedules()
    {
        m_server.post(appointment("2025-09-10T09:00:00", "2025-09-10T17:00:00", kDoctor));
        STab tab;
        tab.showMonth(QDate(2025, 9, 10));
        const QString file = ktest::environment().root() + QStringLiteral("/calendar.pdf");
        int resolution = 0;
        // Takes the place of the print dialog. It notes the resolution the frame has set, sends
        // the output to a PDF file, and true stands for the user's OK.
        CPracticeTabFrame::setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
            resolution = printer.resolution();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
        QVERIFY(tab.frame()->print());
        QCOMPARE(resolution, 1200);
        QProcess info;
        // pdfinfo, and pdftoppm below, are Poppler's command-line tools; both must be installed
        // where the test runs.
        info.start(QStringLiteral("pdfinfo"), {file});
        QVERIFY(info.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        QProcess render;
        const QString png = ktest::environment().root() + QStringLiteral("/calendar");
        // With -singlefile the picture is named calendar.png without a page number, and 40 dpi
        // keeps it small enough to search pixel by pixel.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), file, png});
        QVERIFY(render.waitForFinished(60000));
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        bool found = false;
        // Looks for one pixel of the first doctor's colour, #debdbd, and stops at the first hit. A
        // difference of 3 per channel allows for rounding when the page is rendered.
        for (int y = 0; y < page.height() && !found; ++y) {
            for (int x = 0; x < page.width() && !found; ++x) {
                const QColor c = page.pixelColor(x, y);
                found = qAbs(c.red() - 0xDE) <= 3 && qAbs(c.green() - 0xBD) <= 3 && qAbs(c.blue() - 0xBD) <= 3;
            }
        }
        QVERIFY2(found, "the schedule's colour is on the page");

        // A printer that takes no painting is reported, not printed.
        CPracticeTabFrame::setPrintDialogRunner([](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QStringLiteral("/nonexistent-folder/calendar.pdf"));
            return true;
        });
        CModalDriver driver;
        driver.expectMessage();
        QVERIFY(!tab.frame()->print());
        QCOMPARE(driver.messageTexts(), QStringList{QStringLiteral("Failed to print.")});
        // Restores the static runner, so that later prints do not use this test's function.
        CPracticeTabFrame::setPrintDialogRunner(nullptr);
    }

    // Every refused step leaves the server as it was, with the warning.
    void refusedStepsChangeNothing()
    {
        // Needs a server of its own, because the refusals are counted from that server's first
        // request. The posts of this test therefore have fixed numbers.
        SServer server;
        // DELETE 1 (a single schedule), PUT 1 (shortening the original after the
        // later part was posted: POST 3) and POST 4 (the later part) are refused.
        QVERIFY(server.start({"--refuse-request", "DELETE", "/api/v1/zezedor/schedulesr2", "1", "--refuse-request",
                              "PUT", "/api/v1/zezedor/schedulesr3", "1", "--refuse-request", "POST",
                              "/api/v1/zezedor/schedulesr3", "4"}));
        // This is POST 1 and the series below is POST 2, so the numbers in the start arguments
        // hold only while these two remain the only records posted.
        QVERIFY(server.post(appointment("2025-06-04T10:00:00", "2025-06-04T11:00:00", kDoctor)) > 0);
        QVERIFY(server.post(series("2025-06-02T13:00:00", "2025-06-02T14:00:00", 2, "2025-06-02T13:00:00",
                                   "2025-06-30T14:00:00", kDoctor)) > 0);
        // The reference for each refused step: the doctor's schedules as text, including the
        // bounds of the series.
        const QStringList held = server.held(kDoctor);
        STab tab;
        tab.showMonth(QDate(2025, 6, 10));
        const QString failed = QStringLiteral("Failed to delete schedule.");
        {
            QVERIFY(tab.select(QStringLiteral("2025-06-04T10:00:00")));
            CModalDriver driver;
            driver.expectMessage(); // the question
            driver.expectMessage(); // the warning
            tab.core()->removeSchedule();
            // Message 0 is the question and 1 the warning. value() gives an empty string if the
            // warning did not come, so the check fails without going out of range.
            QCOMPARE(driver.messageTexts().value(1), failed);
            QCOMPARE(server.held(kDoctor), held);
        }
        // First round: POST 3 stores the later part, PUT 1 is refused, and DELETE 2 removes the
        // part again. Second round: POST 4 is refused, so there is nothing to take back.
        for (int attempt = 0; attempt < 2; ++attempt) { // PUT refused, then POST refused
            QVERIFY(tab.select(QStringLiteral("2025-06-16T13:00:00")));
            CModalDriver driver;
            chooseDeletion(driver, true);
            driver.expectMessage();
            tab.core()->removeSchedule();
            // The choice dialog was answered by the function passed to expect(), so the warning is
            // the only text recorded here.
            QCOMPARE(driver.messageTexts(), QStringList{failed});
            QCOMPARE(server.held(kDoctor), held);
        }
        // The DELETE that took back the posted part went through.
        QCOMPARE(server.paths(QStringLiteral("DELETE"), QStringLiteral("/api/v1/zezedor/schedulesr2")).size(), 2);
    }

    // An appointment whose create's answer and check were lost is shown
    // above the calendar of its day and week as "may have been stored",
    // not in another period; its "Check again" finds it (sending nothing),
    // says so, and the day then lists it once with the strip gone.
    void unsettledAppointmentShownOnItsDay()
    {
        // The record of unsettled creates goes into a temporary folder, which is removed with
        // everything in it when the test ends.
        QTemporaryDir kept;
        kpquellarclient::CCreateBase::keepUnsettledIn(kept.filePath(QStringLiteral("unsettled.json")));
        // The storage place is a setting of the class, not of this test, so it is reset on each
        // way out; otherwise later creates would write to a folder that is gone.
        const auto forget = qScopeGuard([] { kpquellarclient::CCreateBase::keepUnsettledIn(QString()); });
        SServer server;
        QVERIFY(server.start({QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                                QStringLiteral("/api/v1/zezedor/schedulesr3"), QStringLiteral("1"),
                                QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                QStringLiteral("/api/v1/zezedor/schedulesr3/"), QStringLiteral("2")}));
        // Starts from another value than the one expected, so the check below passes only if the
        // call has set it.
        int outcome = kpquellarclient::CCreateBase::eNotSent;
        QVERIFY(CPracticesHelper::postSchedule(server.client(),
                                               appointment("2025-07-08T10:00:00", "2025-07-08T11:00:00", kDoctor),
                                               nullptr, &outcome, kpquellarclient::CCreateBase::newAttemptId())
                != 0);
        // The server has the appointment, as the check at the end shows, but the client got
        // neither the answer nor the check and cannot tell.
        QCOMPARE(outcome, int(kpquellarclient::CCreateBase::eUnchecked));

        // Built only after the lost create, so the tab has to learn of it from what was kept and
        // not from a live notice.
        STab tab;
        QTRY_VERIFY(!tab.core()->doctors().isEmpty());
        CPracticeTabFrame* frame = tab.frame();
        auto* strip = frame->findChild<QWidget*>(QStringLiteral("wdgUnsettledSchedules"));
        QVERIFY(strip);
        // Widgets removed with deleteLater() are still found as children until their deferred
        // deletion runs, so it is run first; a refresh would otherwise seem to double the rows.
        auto rows = [frame] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the rows a refresh replaced
            QStringList texts;
            for (QLabel* label : frame->findChildren<QLabel*>(QStringLiteral("lblUnsettledSchedule")))
                texts << label->text();
            return texts;
        };
        frame->setCalendarType(eCalendarDay);
        frame->setDate(QDateTime(QDate(2025, 7, 8), QTime(9, 0)), false);
        // isVisibleTo() asks whether the strip would show with its frame, so the answer does not
        // depend on the state of the window around it.
        QVERIFY(strip->isVisibleTo(frame));
        QCOMPARE(rows(), QStringList {QStringLiteral("The appointment of patient K0002 on 2025-07-08 at 10:00 may have "
                                                     "been stored \u2014 being checked.")});
        frame->setDate(QDateTime(QDate(2025, 7, 9), QTime(9, 0)), false);
        QVERIFY(!strip->isVisibleTo(frame));
        frame->setCalendarType(eCalendarWeek);
        // 9 July 2025 is a Wednesday and its week also holds Tuesday the 8th, so the strip returns
        // for the same date that hid it in the day view.
        frame->setDate(QDateTime(QDate(2025, 7, 9), QTime(9, 0)), false);
        QVERIFY(strip->isVisibleTo(frame));
        QCOMPARE(rows().size(), 1);

        CModalDriver driver;
        driver.expectMessage();
        frame->findChild<QPushButton*>(QStringLiteral("btnCheckUnsettledSchedule"))->click();
        QCOMPARE(driver.messageTexts().size(), 1);
        // The box must give a settled answer; the wording of the open state would mean the check
        // had found nothing out.
        QVERIFY2(!driver.messageTexts().first().contains(QStringLiteral("may have been stored")),
                 qPrintable(driver.messageTexts().first()));
        QVERIFY(!strip->isVisibleTo(frame));
        QVERIFY(rows().isEmpty());
        // Still the one POST of the lost create, so the check looked the appointment up and did
        // not send it again.
        QCOMPARE(server.paths(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/schedulesr3")).size(), 1);
        QCOMPARE(server.held(kDoctor).filter(QStringLiteral("2025-07-08")).size(), 1);
        // Waits for the item in the week view, which is still open on the week of 9 July, because
        // the reload may end after the box is closed.
        QTRY_VERIFY(tab.item([](const ScheduleData& s) {
            return scheduleTimeText(s.start) == QLatin1String("2025-07-08T10:00:00");
        }));
    }
};

// As this class is declared in a .cpp file with Q_OBJECT, the .moc include must follow it here.
KALVORA_TEST_MAIN(TestPracticeTab)
#include "test_practicetab.moc"
