/*
 * Shows the clinic's record, opening hours and chairs as the server holds them, and stores the
 * user's changes on OK. Loading reads the three records, fills the form and reads the form back as
 * the "shown" state. Saving makes a step for each record whose form differs from that state: it
 * reads the server's record again, merges the changes onto it and puts the result. The steps are
 * handed to the outbox first, and the sender registered here runs the same step code for kept
 * items. Editing needs "Local" settings and the server's own computer.
 */
#include "csettingpagepractice.h"

#include "boundedpicture.h"
#include "ccreatebase.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "kpserverconfig.h"
#include "settings/csettingdata.h"
#include "practice/cpracticeshelper.h"
#include "transfer/cblockingcall.h"
#include "transfer/coutbox.h"
#include "transfer/cservercopyguard.h"
#include "cwaits.h"
#include "chttpclient.h"
#include "logsink.h"
#include "zezedor/cputpracticechairs.h"
#include "zezedor/cputpracticehours.h"
#include "zezedor/cputpractices.h"
#include "translation.h"
#include "widget/clabelwithbutton.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHostAddress>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegExpValidator>
#include "cdurablefile.h"
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using kalvora::CPracticesHelper;
using kalvora::translate;

namespace {

// Day 0 is Sunday; that number indexes kDayCodes, kDayNames, the form's day controls and the slot
// tables alike.
constexpr int kDays = 7;
constexpr int kChairs = 10;
// A position in the time lists, which count half hours from midnight: 18 / 2 gives 9 o'clock.
constexpr int kDefaultStart = 18; // 09:00
constexpr int kDefaultEnd = 36;   // 18:00
// Kept by slotTextChanged, as QPlainTextEdit has no length limit of its own.
constexpr int kLogoTextLimit = 128;

// The codes that opening times carry for a day: dayOfCode turns them into the day number and
// hoursFromPage writes them back.
const char* const kDayCodes[kDays] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
// The days' texts, and the last part of their boxes' object names.
const char* const kDayNames[kDays] = {
    QT_TRANSLATE_NOOP("messages", "Sunday"),   QT_TRANSLATE_NOOP("messages", "Monday"),
    QT_TRANSLATE_NOOP("messages", "Tuesday"),  QT_TRANSLATE_NOOP("messages", "Wednesday"),
    QT_TRANSLATE_NOOP("messages", "Thursday"), QT_TRANSLATE_NOOP("messages", "Friday"),
    QT_TRANSLATE_NOOP("messages", "Saturday")};

using kalvora::msg;

QFrame* line(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* widget = new QLabel(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The compact text of a record, by which two records are compared as a whole. Chairs and hours
// have overloads of their own, which the compiler prefers to this template.
template <typename R>
QByteArray json(const R& record)
{
    return QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
}

// Only the clock and the opening times take part, so nothing else in the hours record can count as
// a difference.
QByteArray json(const kpquellarclient::zezedor::SPracticeHour& hours)
{
    QJsonObject o{{QStringLiteral("clockType"), hours.clockType}, {QStringLiteral("practiceTimes"), hours.timesJson()}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The order of the chairs counts: the same chairs in another order make a different text and so a
// different list.
QByteArray json(const QVector<kpquellarclient::zezedor::SPracticeChair>& chairs)
{
    QJsonArray array;
    for (const auto& chair : chairs)
        array.append(chair.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Gives 0 for "Su" up to 6 for "Sa". -1 stands for any other text, such as an entry for several
// days at once, and callers use it to leave such an entry alone.
int dayOfCode(const QString& code)
{
    for (int day = 0; day < kDays; ++day) {
        if (code == QLatin1String(kDayCodes[day]))
            return day;
    }
    return -1;
}


using kalvora::COutbox;
using kpquellarclient::zezedor::SPracticeChair;
using kpquellarclient::zezedor::SPracticeHour;
using kpquellarclient::zezedor::SPracticeInfo;
using SChairs = QVector<SPracticeChair>;

// The page's OK is one kept item (COutbox::ePracticeSettings), written before
// its first step: a step for each record the user changed (the chairs, the
// clinic record, the hours), each with the record as read, as the page showed
// it and as the user left it. Each step puts the user's changes onto the
// server's record as it is now; a step is safe to repeat, as the server's
// record then holds them already. After a restart the steps not done go
// again; where another workstation changed a value this one changed too,
// nobody is there to choose: the step waits, named in the outbox's words,
// until the page's next OK asks.

// What one step did.
enum class EStepEnd {
    eStored,    // the server holds the user's changes (or, chosen so, the other workstation's values)
    eUnread,    // the server's record could not be read: nothing sent
    eNotStored, // the put had no answer: it may have been stored, the step goes again
    eRefused,   // the server answered that it did not store it
    eWaits,     // both changed one value and nobody is asked: nothing sent
};

// The user's changes onto the server's record now (`mine`), and the same with
// the other workstation's values where both changed one (`theirs`).
template <typename R>
struct SMerged
{
    // What runStep sends when there is no clash, or when the user chooses to replace the other
    // workstation's values.
    R mine;
    // Used when the user lets the other workstation's values stand. For the clinic and the hours
    // it still carries the user's changes to values that nobody else changed.
    R theirs;
    // Set when a value the user changed was also changed on the server, and to something else.
    bool clash = false;
};

// The chairs are one list: another list stored since is a clash.
SMerged<SChairs> mergeOnto(const SChairs& read, const SChairs& /*shown*/, const SChairs& page, const SChairs& now)
{
    // With the list read as A and the page holding B, a server list of A or B is no clash; a list
    // C is one. The lists are not mixed: the result is either the page's list or the server's.
    return {page, now, json(now) != json(read) && json(now) != json(page)};
}

// The server's record with the fields the user changed replaced; `theirs`
// keeps the server's where it changed one since it was read.
SMerged<SPracticeInfo> mergeOnto(const SPracticeInfo& read, const SPracticeInfo& shown, const SPracticeInfo& page,
                                   const SPracticeInfo& now)
{
    // Both results start from the server's present record, so a field the user left alone keeps
    // what is stored there now.
    SMerged<SPracticeInfo> out {now, now, false};
    // Handles one field, given as a pointer to member. Example: phone read as 1 and typed as 2. If
    // the server still has 1, both results get 2; if it has 3, mine gets 2, theirs keeps 3 and it
    // is a clash; if it has 2 already, there is nothing to choose.
    auto take = [&](auto SPracticeInfo::*field) {
        // The comparison is with what the form showed, not with what was read: the form can give a
        // record back in another shape, and that alone must not count as a change.
        if (page.*field == shown.*field)
            return;
        out.mine.*field = page.*field;
        if (now.*field == read.*field)
            out.theirs.*field = page.*field;
        else if (now.*field != page.*field)
            out.clash = true;
    };
    take(&SPracticeInfo::name);
    take(&SPracticeInfo::web);
    take(&SPracticeInfo::phone);
    take(&SPracticeInfo::fax);
    if (page.address != shown.address) {
        // The address box shows the parts joined; a changed text replaces them all.
        auto parts = [](const SPracticeInfo& p) { return QStringList {p.address, p.state, p.country, p.zipCode}; };
        // The state of the four parts after the user's text is stored: everything in the address,
        // the other three empty.
        const QStringList typed {page.address, QString(), QString(), QString()};
        for (SPracticeInfo* target : {&out.mine, &out.theirs}) {
            // The four parts count as one value here. If any of them changed on the server, theirs
            // keeps them all, and it is a clash unless the server already holds exactly what was
            // typed.
            if (target == &out.theirs && parts(now) != parts(read)) {
                out.clash = out.clash || parts(now) != typed;
                continue;
            }
            // The other parts have to be emptied, because showPractice joins them on again: "1
            // Main St" with state "TX" edited to "2 Main St TX" would otherwise come back as "2
            // Main St TX TX".
            target->address = page.address;
            target->state.clear();
            target->country.clear();
            target->zipCode.clear();
        }
    }
    take(&SPracticeInfo::preferredLogo);
    take(&SPracticeInfo::textLogo);
    take(&SPracticeInfo::textLogoFontFamily);
    take(&SPracticeInfo::imageLogo);
    return out;
}

// The clock and the opening times are two values.
SMerged<SPracticeHour> mergeOnto(const SPracticeHour& read, const SPracticeHour& shown, const SPracticeHour& page,
                                   const SPracticeHour& now)
{
    SMerged<SPracticeHour> out {now, now, false};
    if (page.clockType != shown.clockType) {
        out.mine.clockType = page.clockType;
        if (now.clockType == read.clockType)
            out.theirs.clockType = page.clockType;
        else
            out.clash = out.clash || now.clockType != page.clockType;
    }
    // The whole week is one value, so a change to Monday here and to Friday on another workstation
    // is a clash.
    if (page.timesJson() != shown.timesJson()) {
        out.mine.practiceTimes = page.practiceTimes;
        if (now.timesJson() == read.timesJson())
            out.theirs.practiceTimes = page.practiceTimes;
        else
            out.clash = out.clash || now.timesJson() != page.timesJson();
    }
    return out;
}

// toValue and fromValue turn a record into the form it has inside a kept step and back. Chairs and
// hours go through the json overloads above, so the kept form is the same one the comparisons use.
QJsonValue toValue(const SChairs& chairs) { return QJsonDocument::fromJson(json(chairs)).array(); }
QJsonValue toValue(const SPracticeInfo& practice) { return practice.toJson(); }
QJsonValue toValue(const SPracticeHour& hours) { return QJsonDocument::fromJson(json(hours)).object(); }

// Has no general body: a record type without a specialisation below fails when linking.
template <typename R> R fromValue(const QJsonValue& value);
template <> SChairs fromValue<SChairs>(const QJsonValue& value)
{
    // A missing value reads as an empty array and gives an empty list.
    SChairs chairs;
    for (const QJsonValue& chair : value.toArray())
        chairs.append(SPracticeChair::fromJson(chair.toObject()));
    return chairs;
}
template <> SPracticeInfo fromValue<SPracticeInfo>(const QJsonValue& value)
{
    return SPracticeInfo::fromJson(value.toObject());
}
template <> SPracticeHour fromValue<SPracticeHour>(const QJsonValue& value)
{
    return SPracticeHour::fromJson(value.toObject());
}

// One name for three reads, so that runStep is written once for all records. The caller takes 0 as
// success and anything else as unread.
int readNow(kprestclient::CHttpClient* client, SChairs* now) { return CPracticesHelper::getPracticeChairs(client, now); }
int readNow(kprestclient::CHttpClient* client, SPracticeInfo* now) { return CPracticesHelper::getPractices(client, now); }
int readNow(kprestclient::CHttpClient* client, SPracticeHour* now) { return CPracticesHelper::getPracticeHours(client, now); }

// The overloads choose the request class by the type of the record, as readNow does for reading.
// The request is only prepared here; put sends it and waits.
kpquellarclient::CApiBase* putRequest(kprestclient::CHttpClient* client, const SChairs& chairs)
{
    auto* request = new kpquellarclient::zezedor::CPutPracticeChairs(client);
    request->chairs = chairs;
    return request;
}
kpquellarclient::CApiBase* putRequest(kprestclient::CHttpClient* client, const SPracticeInfo& practice)
{
    auto* request = new kpquellarclient::zezedor::CPutPractices(client);
    request->practice = practice;
    return request;
}
kpquellarclient::CApiBase* putRequest(kprestclient::CHttpClient* client, const SPracticeHour& hours)
{
    auto* request = new kpquellarclient::zezedor::CPutPracticeHours(client);
    request->practiceHour = hours;
    return request;
}

// A record's put: stored, refused (the server's own refusal, every try's
// too, or its error code in an answer: nothing was stored), or without an
// answer it can be told by (sent again).
EStepEnd put(kpquellarclient::CApiBase* request, const QString& name)
{
    // Filled by the callback below, because the result of the wait alone does not tell a refusal
    // from a missing answer.
    bool refused = false;
    const kalvora::SServerWait wait = kalvora::CBlockingCall::wait(
        request, kalvora::CWaits::list(), {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok)
                return;
            // An error code without a network error means that the server did answer and said no.
            refused = request->isServersRefusal() || (networkError == 0 && errorCode != 0);
            kalvora::CBlockingCall::logFailure(name, networkError, errorCode);
        },
        name);
    if (wait.result() == 0)
        return EStepEnd::eStored;
    // A refusal counts only if the wait came to its end. In any other case the outcome is unknown,
    // and the step is reported as not stored so that it is tried again.
    return wait.finished && refused ? EStepEnd::eRefused : EStepEnd::eNotStored;
}

// The records of the page, in the order their steps go: the item's key, the
// words for the user, the page's name of it in a failure.
struct SRecordStep
{
    const char* key = nullptr;
    const char* words = nullptr;
    const char* failed = nullptr;
};
// The keys are written into kept items. With a key renamed here, a step kept earlier is no longer
// recognised: recordStep finds no words for it, and runKeptStep needs the same text to pick the
// type.
const SRecordStep kRecordSteps[] = {
    {"chairs", QT_TRANSLATE_NOOP("messages", "chairs"), QT_TRANSLATE_NOOP("messages", "Chair Information")},
    {"clinic", QT_TRANSLATE_NOOP("messages", "clinic"), QT_TRANSLATE_NOOP("messages", "Clinic Information")},
    {"hours", QT_TRANSLATE_NOOP("messages", "hours"), QT_TRANSLATE_NOOP("messages", "Consultation")},
};

// Null for a key that is not in the table.
const SRecordStep* recordStep(const QString& key)
{
    for (const SRecordStep& step : kRecordSteps)
        if (key == QLatin1String(step.key))
            return &step;
    return nullptr;
}

// One step of a kept save: `mayReplace` asks where both changed a value
// (true: the user's value); without it such a step waits. *stored is what
// the server holds after it.
template <typename R>
EStepEnd runStep(kprestclient::CHttpClient* client, const QJsonObject& step, const std::function<bool()>& mayReplace,
                 R* stored)
{
    // All three versions come out of the kept step itself and not from the page, so a step runs
    // the same way right after OK and after a restart.
    const R read = fromValue<R>(step.value(QStringLiteral("read")));
    const R shown = fromValue<R>(step.value(QStringLiteral("shown")));
    const R page = fromValue<R>(step.value(QStringLiteral("page")));
    R now;
    // Read afresh on each run: a merge onto an older copy would undo what others have stored
    // since.
    if (readNow(client, &now) != 0)
        return EStepEnd::eUnread;
    const SMerged<R> merged = mergeOnto(read, shown, page, now);
    if (merged.clash && !mayReplace)
        return EStepEnd::eWaits;
    // mayReplace is called only on a clash, so the user sees no question when there is nothing to
    // choose.
    const R& result = !merged.clash || mayReplace() ? merged.mine : merged.theirs;
    // The server holds it already (a step done before the program ended, or the same change there).
    if (json(result) != json(now)) {
        // A failed put ends the step before stored is written, so the caller's copy does not claim
        // something the server may not have.
        const EStepEnd end = put(putRequest(client, result), step.value(QStringLiteral("key")).toString());
        if (end != EStepEnd::eStored)
            return end;
    }
    // Also reached when nothing had to be sent, since the server then holds the same record.
    if (stored)
        *stored = result;
    return EStepEnd::eStored;
}

// A step of the kind its key names, the record stored written as a value.
EStepEnd runKeptStep(kprestclient::CHttpClient* client, const QJsonObject& step,
                     const std::function<bool()>& mayReplace, QJsonValue* stored)
{
    const QString key = step.value(QStringLiteral("key")).toString();
    // Stays like this for a key not listed below: nothing is sent and the step does not count as
    // done.
    EStepEnd end = EStepEnd::eUnread;
    // The empty record passed in picks the type for runStep and then receives what the server
    // holds afterwards.
    auto run = [&](auto record) {
        end = runStep(client, step, mayReplace, &record);
        if (end == EStepEnd::eStored && stored)
            *stored = toValue(record);
    };
    if (key == QLatin1String("chairs"))
        run(SChairs());
    else if (key == QLatin1String("clinic"))
        run(SPracticeInfo());
    else if (key == QLatin1String("hours"))
        run(SPracticeHour());
    return end;
}

void logPractice(const QString& text) { Logsink::GetInstance().Log("Main", Logsink::Info, text); }

// The steps not done of a kept save: 0 once every one is done;
// COutbox::kChangedElsewhere when only steps that wait for the user's choice
// are left; else -1 (the server could not be read or did not answer).
int sendSteps(const COutbox::SItem& item, const std::function<bool()>& mayReplace)
{
    // Without a client no step is tried and the result is the same as for a server that did not
    // answer.
    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    if (!client)
        return -1;
    // Runs each step the outbox hands over and translates its end. eUnread and eNotStored both
    // become eFailed, as in either case the step has to be tried again.
    return COutbox::runKeptSteps(item, [&](const QJsonObject& step) {
        const EStepEnd end = runKeptStep(client, step, mayReplace, nullptr);
        logPractice(QStringLiteral("practice settings %1: %2 step ended %3")
                        .arg(item.name, step.value(QStringLiteral("key")).toString())
                        .arg(int(end)));
        return end == EStepEnd::eStored    ? COutbox::EStepEnd::eDone
               : end == EStepEnd::eWaits   ? COutbox::EStepEnd::eWaits
               : end == EStepEnd::eRefused ? COutbox::EStepEnd::eRefused
                                           : COutbox::EStepEnd::eFailed;
    });
}

// Whether the user logged in now may store the clinic's data from here, as
// the page itself asks before it stores.
bool mayStoreNow()
{
    // Missing settings count as not local, and mayEditClinicData then says no.
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return CSettingPagePractice::mayEditClinicData(
        settings && settings->getLocalSettingData()->getSettingLocation() == QLatin1String("Local"));
}

// Called by the outbox for a kept item. One that a running savePracticeData holds is left alone,
// or its steps could go twice. The right to store is checked again here because the settings or
// the server configuration may have changed since OK was pressed.
int sendKeptPractice(const COutbox::SItem& item)
{
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    if (!mayStoreNow()) {
        logPractice(QStringLiteral("practice settings %1 kept: the clinic's data may not be stored from here")
                        .arg(item.name));
        return COutbox::kNotAllowed;
    }
    // Nobody is asked after a restart: a step both changed waits.
    return sendSteps(item, {});
}

// What is left of a kept save, for the user ("Practice settings: chairs, hours").
QString describeKeptPractice(const COutbox::SItem& item)
{
    // Sorts the steps not done into lists: refused ones apart, the others into "left", and those
    // of them that wait for a choice into "waiting" too.
    QStringList left;
    QStringList waiting;
    QStringList refused;
    for (const QJsonValue& value : item.details.value(QStringLiteral("steps")).toArray()) {
        const QJsonObject step = value.toObject();
        const SRecordStep* record = recordStep(step.value(QStringLiteral("key")).toString());
        // A step whose key has no words is passed over like one that is done.
        if (!record || step.value(QStringLiteral("done")).toBool())
            continue;
        if (step.value(QStringLiteral("refused")).toBool()) {
            refused << msg(record->words);
            continue;
        }
        left << msg(record->words);
        if (step.value(QStringLiteral("waits")).toBool())
            waiting << msg(record->words);
    }
    // If nothing is left to send, the refusal is the whole message. If something is left, the text
    // below names only that.
    if (!refused.isEmpty() && left.isEmpty())
        return msg("Practice settings: the server refused to store the %1. Open the Practice page to see what "
                   "is stored, and enter the change again there.")
            .arg(refused.join(QStringLiteral(", ")));
    // With chairs waiting and hours unsent this begins "Practice settings: chairs, hours", and the
    // note added below names the chairs alone.
    QString text = msg("Practice settings: %1").arg(left.join(QStringLiteral(", ")));
    // This note takes the place of the one about waiting steps, since the user could not answer
    // that question from here.
    if (!mayStoreNow())
        return text + QLatin1Char(' ')
               + msg("(not sent: only a user working on the computer where the imaging server runs, with this "
                     "computer's own settings (\"Local\"), may store the clinic's data; it is sent when such a user "
                     "starts the program there)");
    if (!waiting.isEmpty())
        text += QLatin1Char(' ')
                + msg("(%1 changed on another workstation too: the next OK on the Practice page asks which to keep)")
                      .arg(waiting.join(QStringLiteral(", ")));
    return text;
}

// Runs setSender while the program starts, before any page exists, so items kept by an earlier run
// have their sender. The constant itself is not read, hence the attribute.
[[maybe_unused]] const bool kSendsPracticeSettings =
    COutbox::setSender(COutbox::ePracticeSettings, {&sendKeptPractice, &describeKeptPractice, {}, {}, {}});

} // namespace

// The page's controls, built in code under the names the skin and the tests address.
struct CSettingPagePractice::SForm
{
    QTabWidget* wdgSettingTab = nullptr;
    // The names of the three tab widgets do not tell their contents: this one holds the clinic's
    // data and logo, the next the clock and opening hours, the third the chairs.
    QWidget* wdgSettingTabTracing = nullptr;
    QWidget* wdgSettingTabSuperimposition = nullptr;
    QWidget* wdgSettingTabProfilogram = nullptr;
    QLabel* lblSetClinicInfo = nullptr;
    QLabel* lblSetClinicName = nullptr;
    QLineEdit* EdtSetClinicName = nullptr;
    QLabel* lblSetClinicWeb = nullptr;
    QLineEdit* EdtSetClinicWeb = nullptr;
    QLabel* lblSetClinicPhone = nullptr;
    QLineEdit* EdtSetClinicPhone = nullptr;
    QLabel* lblSetClinicFax = nullptr;
    QLineEdit* EdtSetClinicFax = nullptr;
    QLabel* lblSetClinicAddress = nullptr;
    QTextEdit* EdtSetClinicAddress = nullptr;
    QLabel* lblSetClinicLogo = nullptr;
    QRadioButton* rdoSetClinicLogoText = nullptr;
    QRadioButton* rdoSetClinicLogoImage = nullptr;
    QFontComboBox* cmbSetClinicLogoFont = nullptr;
    QPlainTextEdit* edtSetClinicLogoText = nullptr;
    QWidget* wdgSetClinicLogoImage = nullptr;
    QGridLayout* grlSetClinicLogoImage = nullptr;
    QLabel* lblSetCalendarTime = nullptr;
    QRadioButton* rdoSetCalendar12H = nullptr;
    QRadioButton* rdoSetCalendar24H = nullptr;
    QLabel* lblSetCalendarDays = nullptr;
    // The three arrays share the day number as index: the tick box of a day and its start and end
    // lists.
    QCheckBox* chkDay[kDays] = {};
    QComboBox* cmbStart[kDays] = {};
    QComboBox* cmbEnd[kDays] = {};
    QLabel* lblSetChairInfo = nullptr;
    QLabel* lblSetChairNumber = nullptr;
    QComboBox* cmbSetNumberOfChair = nullptr;
    // Index 0 is chair 1. The object names count from 1, and updateChairNameEdits and
    // chairsFromPage look the edits up by those names.
    QLabel* lblChair[kChairs] = {};
    QLineEdit* edtChair[kChairs] = {};

    // Creates the controls, names them and lays them out. Captions, limits and list entries come
    // from initControls, which therefore has to run afterwards.
    void setupUi(QWidget* page)
    {
        page->setObjectName(QStringLiteral("CSettingPagePractice"));
        auto* pageLayout = new QVBoxLayout(page);
        wdgSettingTab = new QTabWidget(page);
        wdgSettingTab->setObjectName(QStringLiteral("wdgSettingTab"));
        pageLayout->addWidget(wdgSettingTab);

        // Clinic information and logo.
        wdgSettingTabTracing = new QWidget();
        wdgSettingTabTracing->setObjectName(QStringLiteral("wdgSettingTabTracing"));
        auto* clinic = new QVBoxLayout(wdgSettingTabTracing);
        auto* info = new QGridLayout();
        lblSetClinicInfo = label(wdgSettingTabTracing, "lblSetClinicInfo");
        info->addWidget(lblSetClinicInfo, 0, 0, 1, 2);
        // Puts a label at the given row and its edit in the row below, so each pair takes two
        // rows: name and web site use rows 1 and 2, phone and fax rows 3 and 4, and the address
        // goes on at 5.
        auto addEdit = [&](QLabel*& lbl, QLineEdit*& edit, const char* lblName, const char* editName, int row, int column) {
            lbl = label(wdgSettingTabTracing, lblName);
            edit = new QLineEdit(wdgSettingTabTracing);
            edit->setObjectName(QLatin1String(editName));
            info->addWidget(lbl, row, column);
            info->addWidget(edit, row + 1, column);
        };
        addEdit(lblSetClinicName, EdtSetClinicName, "lblSetClinicName", "EdtSetClinicName", 1, 0);
        addEdit(lblSetClinicWeb, EdtSetClinicWeb, "lblSetClinicWeb", "EdtSetClinicWeb", 1, 1);
        addEdit(lblSetClinicPhone, EdtSetClinicPhone, "lblSetClinicPhone", "EdtSetClinicPhone", 3, 0);
        addEdit(lblSetClinicFax, EdtSetClinicFax, "lblSetClinicFax", "EdtSetClinicFax", 3, 1);
        lblSetClinicAddress = label(wdgSettingTabTracing, "lblSetClinicAddress");
        EdtSetClinicAddress = new QTextEdit(wdgSettingTabTracing);
        EdtSetClinicAddress->setObjectName(QStringLiteral("EdtSetClinicAddress"));
        // Drops pasted formatting, as the address is read back as plain text.
        EdtSetClinicAddress->setAcceptRichText(false);
        EdtSetClinicAddress->setMinimumHeight(56);
        info->addWidget(lblSetClinicAddress, 5, 0, 1, 2);
        info->addWidget(EdtSetClinicAddress, 6, 0, 1, 2);
        clinic->addLayout(info);
        clinic->addWidget(line(wdgSettingTabTracing, "lineDialogHorizontal_1"));
        auto* logo = new QGridLayout();
        logo->setObjectName(QStringLiteral("grlSetClinicInfoLogo"));
        lblSetClinicLogo = label(wdgSettingTabTracing, "lblSetClinicLogo");
        rdoSetClinicLogoText = new QRadioButton(wdgSettingTabTracing);
        rdoSetClinicLogoText->setObjectName(QStringLiteral("rdoSetClinicLogoText"));
        rdoSetClinicLogoImage = new QRadioButton(wdgSettingTabTracing);
        rdoSetClinicLogoImage->setObjectName(QStringLiteral("rdoSetClinicLogoImage"));
        // Keeps the two logo buttons exclusive, on which slotChangedClinicLogoType relies.
        auto* logoKind = new QButtonGroup(wdgSettingTabTracing);
        logoKind->addButton(rdoSetClinicLogoText);
        logoKind->addButton(rdoSetClinicLogoImage);
        cmbSetClinicLogoFont = new QFontComboBox(wdgSettingTabTracing);
        cmbSetClinicLogoFont->setObjectName(QStringLiteral("cmbSetClinicLogoFont"));
        cmbSetClinicLogoFont->setEditable(false);
        edtSetClinicLogoText = new QPlainTextEdit(wdgSettingTabTracing);
        edtSetClinicLogoText->setObjectName(QStringLiteral("edtSetClinicLogoText"));
        wdgSetClinicLogoImage = new QWidget(wdgSettingTabTracing);
        wdgSetClinicLogoImage->setObjectName(QStringLiteral("wdgSetClinicLogoImage"));
        grlSetClinicLogoImage = new QGridLayout(wdgSetClinicLogoImage);
        grlSetClinicLogoImage->setObjectName(QStringLiteral("grlSetClinicLogoImage"));
        logo->addWidget(lblSetClinicLogo, 0, 0, 1, 2);
        logo->addWidget(rdoSetClinicLogoText, 1, 0);
        logo->addWidget(rdoSetClinicLogoImage, 1, 1);
        logo->addWidget(cmbSetClinicLogoFont, 2, 0);
        logo->addWidget(edtSetClinicLogoText, 3, 0, 3, 1);
        // The picture spans rows 2 to 5, as high as the font list and the text box beside it
        // together.
        logo->addWidget(wdgSetClinicLogoImage, 2, 1, 4, 1);
        clinic->addLayout(logo);
        // The title is set later by tab index in initControls, so the three addTab calls have to
        // keep their order.
        wdgSettingTab->addTab(wdgSettingTabTracing, QString());

        // Calendar clock and consultation days.
        wdgSettingTabSuperimposition = new QWidget();
        wdgSettingTabSuperimposition->setObjectName(QStringLiteral("wdgSettingTabSuperimposition"));
        auto* schedule = new QVBoxLayout(wdgSettingTabSuperimposition);
        lblSetCalendarTime = label(wdgSettingTabSuperimposition, "lblSetCalendarTime");
        schedule->addWidget(lblSetCalendarTime);
        // The clock buttons get a parent of their own; radio buttons under one parent exclude each
        // other.
        auto* clock = new QWidget(wdgSettingTabSuperimposition);
        clock->setObjectName(QStringLiteral("wdgSetCalendarTime"));
        auto* clockLayout = new QHBoxLayout(clock);
        rdoSetCalendar12H = new QRadioButton(clock);
        rdoSetCalendar12H->setObjectName(QStringLiteral("rdoSetCalendar12H"));
        rdoSetCalendar24H = new QRadioButton(clock);
        rdoSetCalendar24H->setObjectName(QStringLiteral("rdoSetCalendar24H"));
        clockLayout->addWidget(rdoSetCalendar12H);
        clockLayout->addWidget(rdoSetCalendar24H);
        schedule->addWidget(clock);
        schedule->addWidget(line(wdgSettingTabSuperimposition, "lineDialogHorizontal_2"));
        lblSetCalendarDays = label(wdgSettingTabSuperimposition, "lblSetCalendarDays");
        schedule->addWidget(lblSetCalendarDays);
        auto* days = new QGridLayout();
        days->setObjectName(QStringLiteral("grlSetConsultationDays"));
        for (int day = 0; day < kDays; ++day) {
            // The untranslated name, so that the object names built from it are the same in every
            // language.
            const QString name = QLatin1String(kDayNames[day]);
            chkDay[day] = new QCheckBox(wdgSettingTabSuperimposition);
            chkDay[day]->setObjectName(QStringLiteral("chkSetCalendar") + name);
            cmbStart[day] = new QComboBox(wdgSettingTabSuperimposition);
            cmbStart[day]->setObjectName(QStringLiteral("cmbSet") + name + QStringLiteral("Start"));
            auto* tilde = label(wdgSettingTabSuperimposition, "");
            tilde->setObjectName(QStringLiteral("lblSetTimePeriod_") + QString::number(day + 1));
            tilde->setText(QStringLiteral("~"));
            cmbEnd[day] = new QComboBox(wdgSettingTabSuperimposition);
            cmbEnd[day]->setObjectName(QStringLiteral("cmbSet") + name + QStringLiteral("End"));
            days->addWidget(chkDay[day], day, 0);
            days->addWidget(cmbStart[day], day, 1);
            days->addWidget(tilde, day, 2);
            days->addWidget(cmbEnd[day], day, 3);
        }
        schedule->addLayout(days);
        schedule->addWidget(line(wdgSettingTabSuperimposition, "lineDialogHorizontal_3"));
        schedule->addStretch();
        wdgSettingTab->addTab(wdgSettingTabSuperimposition, QString());

        // Chairs.
        wdgSettingTabProfilogram = new QWidget();
        wdgSettingTabProfilogram->setObjectName(QStringLiteral("wdgSettingTabProfilogram"));
        auto* chairs = new QGridLayout(wdgSettingTabProfilogram);
        lblSetChairInfo = label(wdgSettingTabProfilogram, "lblSetChairInfo");
        lblSetChairNumber = label(wdgSettingTabProfilogram, "lblSetChairNumber");
        cmbSetNumberOfChair = new QComboBox(wdgSettingTabProfilogram);
        cmbSetNumberOfChair->setObjectName(QStringLiteral("cmbSetNumberOfChair"));
        chairs->addWidget(lblSetChairInfo, 0, 0, 1, 2);
        chairs->addWidget(lblSetChairNumber, 1, 0);
        chairs->addWidget(cmbSetNumberOfChair, 1, 1);
        for (int n = 0; n < kChairs; ++n) {
            lblChair[n] = new QLabel(wdgSettingTabProfilogram);
            lblChair[n]->setObjectName(QStringLiteral("lblSetChairNumber_") + QString::number(n + 1));
            edtChair[n] = new QLineEdit(wdgSettingTabProfilogram);
            edtChair[n]->setObjectName(QStringLiteral("edtSetChairNumber_") + QString::number(n + 1));
            // Two chairs side by side, each label with its edit below: n = 0 and 1 use rows 2 and
            // 3, n = 8 and 9 use rows 10 and 11. That leaves row 12 for the line and row 13 for
            // the stretch.
            const int row = 2 + (n / 2) * 2;
            chairs->addWidget(lblChair[n], row, n % 2);
            chairs->addWidget(edtChair[n], row + 1, n % 2);
        }
        chairs->addWidget(line(wdgSettingTabProfilogram, "lineDialogHorizontal_4"), 2 + kChairs, 0, 1, 2);
        chairs->setRowStretch(3 + kChairs, 1);
        wdgSettingTab->addTab(wdgSettingTabProfilogram, QString());
    }
};

// The order matters: setupUi makes the controls, initControls fills the lists and adds the logo
// label, and loadSettings needs both. The signals are connected last, so that filling the form
// does not run the slots and bring up warnings about start and end times.
CSettingPagePractice::CSettingPagePractice(kalvora::CSettingData* settingData, QWidget* parent)
    : QWidget(parent)
    , ui(new SForm)
    , m_pSettingData(settingData)
    , m_listCalendarTime12H(timeLabels12())
    , m_listCalendarTime24H(timeLabels24())
{
    ui->setupUi(this);
    initControls();
    loadSettings();
    connectSignals();
    ui->wdgSettingTab->setCurrentIndex(0);
}

CSettingPagePractice::~CSettingPagePractice() = default;

// Entry k is k half hours after midnight: k = 19 gives "09:30". The extra entry 48, "23:59", lets
// a day end at the close of the day. hoursFromPage builds the stored times from these texts.
QStringList CSettingPagePractice::timeLabels24()
{
    QStringList labels;
    for (int k = 0; k < 48; ++k)
        labels << QStringLiteral("%1:%2").arg(k / 2, 2, 10, QLatin1Char('0')).arg((k % 2) * 30, 2, 10, QLatin1Char('0'));
    labels << QStringLiteral("23:59");
    return labels;
}

// Must match timeLabels24 entry for entry, because only the position is kept when the clock
// changes. Midnight is written "AM 00:00", k = 24 gives "PM 12:00" and k = 26 gives "PM 01:00".
QStringList CSettingPagePractice::timeLabels12()
{
    QStringList labels;
    for (int k = 0; k < 48; ++k) {
        const int hour = k / 2;
        const int shown = hour < 12 ? hour : (hour == 12 ? 12 : hour - 12);
        labels << QStringLiteral("%1 %2:%3")
                      .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"))
                      .arg(shown, 2, 10, QLatin1Char('0'))
                      .arg((k % 2) * 30, 2, 10, QLatin1Char('0'));
    }
    labels << QStringLiteral("PM 11:59");
    return labels;
}

// The loopback address is put in once by hand and other loopback addresses are passed over. Only
// IPv4 is listed.
QStringList CSettingPagePractice::localAddressList()
{
    QStringList addresses{QStringLiteral("127.0.0.1")};
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            addresses << address.toString();
    }
    return addresses;
}

void CSettingPagePractice::initControls()
{
    ui->wdgSettingTab->setTabText(0, msg("Clinic Info"));
    ui->wdgSettingTab->setTabText(1, msg("Schedule"));
    ui->wdgSettingTab->setTabText(2, msg("Chair"));
    ui->lblSetClinicInfo->setText(msg("Clinic Information"));
    ui->lblSetClinicName->setText(msg("Clinic Name"));
    ui->lblSetClinicWeb->setText(msg("Web Site"));
    ui->lblSetClinicPhone->setText(msg("Phone Number"));
    ui->lblSetClinicFax->setText(msg("Fax Number"));
    ui->lblSetClinicAddress->setText(msg("Address"));
    ui->lblSetClinicLogo->setText(msg("Clinic Logo Type"));
    ui->rdoSetClinicLogoText->setText(msg("Text"));
    ui->rdoSetClinicLogoImage->setText(msg("Image"));
    ui->lblSetCalendarTime->setText(msg("Calendar Time"));
    ui->rdoSetCalendar12H->setText(msg("12-Hour Clock"));
    ui->rdoSetCalendar24H->setText(msg("24-Hour Clock"));
    ui->lblSetCalendarDays->setText(msg("Consultation"));
    ui->lblSetChairInfo->setText(msg("Chair Information"));
    ui->lblSetChairNumber->setText(msg("Number of Chairs"));

    // The maximum length stops further input, and the validator limits what the characters may be.
    auto limit = [this](QLineEdit* edit, int length, const QRegExp& pattern) {
        edit->setMaxLength(length);
        edit->setValidator(new QRegExpValidator(pattern, edit)); // the edit owns it
    };
    limit(ui->EdtSetClinicName, 128, kalvora::makeInputRegExp(0, 256));
    limit(ui->EdtSetClinicWeb, 128, kalvora::makeWebAddressRegExp());
    limit(ui->EdtSetClinicPhone, 128, kalvora::makePhoneNumberRegExp());
    limit(ui->EdtSetClinicFax, 128, kalvora::makePhoneNumberRegExp());
    const QString phoneHint = QStringLiteral("xxxx-xxxx-xxxx or xxxxxxxxxxxx");
    ui->EdtSetClinicPhone->setPlaceholderText(phoneHint);
    ui->EdtSetClinicFax->setPlaceholderText(phoneHint);

    // The number goes in as item data too; the count is read from there and not from the text.
    for (int n = 1; n <= kChairs; ++n)
        ui->cmbSetNumberOfChair->addItem(QString::number(n), n);
    for (int n = 0; n < kChairs; ++n) {
        ui->lblChair[n]->setText(msg("Chair Name") + QLatin1Char(' ') + QString::number(n + 1));
        limit(ui->edtChair[n], 256, kalvora::makeInputRegExp(0, 256));
    }
    for (int day = 0; day < kDays; ++day) {
        ui->chkDay[day]->setText(msg(kDayNames[day]));
        ui->chkDay[day]->setChecked(false);
        ui->cmbStart[day]->setEnabled(false);
        ui->cmbEnd[day]->setEnabled(false);
    }
    // The lists need their entries before a position can be chosen, so the default times are set
    // after this.
    fillTimeLists(false);
    for (int day = 0; day < kDays; ++day) {
        ui->cmbStart[day]->setCurrentIndex(kDefaultStart);
        ui->cmbEnd[day]->setCurrentIndex(kDefaultEnd);
    }

    // Created here and not in setupUi. showPractice and setPageEnabled use it, so it has to exist
    // before loadSettings runs.
    m_pLabelClinicLogo = new CLabelWithButton(ui->wdgSetClinicLogoImage);
    m_pLabelClinicLogo->setObjectName(QStringLiteral("lblClinicLogoImage"));
    // showLogoImage scales to the size of the label, so this is also the smallest box a preview is
    // fitted into.
    m_pLabelClinicLogo->setMinimumSize(160, 90);
    m_pLabelClinicLogo->setAlignment(Qt::AlignCenter);
    ui->grlSetClinicLogoImage->addWidget(m_pLabelClinicLogo);
    m_pLabelClinicLogo->setButtonText(msg("Open"));

    auto* delegate = new QStyledItemDelegate(this);
    for (int day = 0; day < kDays; ++day) {
        ui->cmbStart[day]->setItemDelegate(delegate);
        ui->cmbEnd[day]->setItemDelegate(delegate);
    }
    ui->cmbSetNumberOfChair->setItemDelegate(delegate);

    QWidget* order[] = {ui->EdtSetClinicName, ui->EdtSetClinicWeb, ui->EdtSetClinicPhone, ui->EdtSetClinicFax,
                        ui->rdoSetClinicLogoText, ui->rdoSetClinicLogoImage, ui->cmbSetClinicLogoFont,
                        ui->edtSetClinicLogoText, ui->rdoSetCalendar12H, ui->rdoSetCalendar24H};
    // setTabOrder links two widgets at a time, so the list is joined pair by pair, each pair
    // starting where the last one ended.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Carries the chain on from the last entry above, through tick box, start and end of each day,
    // then the number of chairs and the ten names.
    QWidget* previous = ui->rdoSetCalendar24H;
    for (int day = 0; day < kDays; ++day) {
        for (QWidget* next : {static_cast<QWidget*>(ui->chkDay[day]), static_cast<QWidget*>(ui->cmbStart[day]),
                              static_cast<QWidget*>(ui->cmbEnd[day])}) {
            setTabOrder(previous, next);
            previous = next;
        }
    }
    setTabOrder(previous, ui->cmbSetNumberOfChair);
    previous = ui->cmbSetNumberOfChair;
    for (QLineEdit* edit : ui->edtChair) {
        setTabOrder(previous, edit);
        previous = edit;
    }
}

void CSettingPagePractice::connectSignals()
{
    connect(ui->cmbSetClinicLogoFont, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CSettingPagePractice::slotChangedClinicLogoFont);
    connect(m_pLabelClinicLogo, &CLabelWithButton::signalButtonClicked, this, &CSettingPagePractice::slotClinicLogoOpen);
    // One of the two buttons is enough, as they are exclusive: choosing the image emits toggled
    // with false here. The clock is connected in the same way.
    connect(ui->rdoSetClinicLogoText, &QRadioButton::toggled, this, &CSettingPagePractice::slotChangedClinicLogoType);
    connect(ui->rdoSetCalendar12H, &QRadioButton::toggled, this, &CSettingPagePractice::slotChangedCalendar12H);
    using DaySlot = void (CSettingPagePractice::*)(bool);
    using IndexSlot = void (CSettingPagePractice::*)(int);
    // The three tables are indexed by the day number, Sunday first. An entry out of place would
    // make one day's control act on another day.
    static const DaySlot daySlots[kDays] = {
        &CSettingPagePractice::slotChangedCalendarSunday,   &CSettingPagePractice::slotChangedCalendarMonday,
        &CSettingPagePractice::slotChangedCalendarTuesday,  &CSettingPagePractice::slotChangedCalendarWednesday,
        &CSettingPagePractice::slotChangedCalendarThursday, &CSettingPagePractice::slotChangedCalendarFriday,
        &CSettingPagePractice::slotChangedCalendarSaturday};
    static const IndexSlot startSlots[kDays] = {
        &CSettingPagePractice::slotChangedSundayStart,   &CSettingPagePractice::slotChangedMondayStart,
        &CSettingPagePractice::slotChangedTuesdayStart,  &CSettingPagePractice::slotChangedWednesdayStart,
        &CSettingPagePractice::slotChangedThursdayStart, &CSettingPagePractice::slotChangedFridayStart,
        &CSettingPagePractice::slotChangedSaturdayStart};
    static const IndexSlot endSlots[kDays] = {
        &CSettingPagePractice::slotChangedSundayEnd,   &CSettingPagePractice::slotChangedMondayEnd,
        &CSettingPagePractice::slotChangedTuesdayEnd,  &CSettingPagePractice::slotChangedWendnesdayEnd,
        &CSettingPagePractice::slotChangedThursdayEnd, &CSettingPagePractice::slotChangedFridayEnd,
        &CSettingPagePractice::slotChangedSaturdayEnd};
    for (int day = 0; day < kDays; ++day) {
        connect(ui->chkDay[day], &QCheckBox::toggled, this, daySlots[day]);
        connect(ui->cmbStart[day], QOverload<int>::of(&QComboBox::currentIndexChanged), this, startSlots[day]);
        connect(ui->cmbEnd[day], QOverload<int>::of(&QComboBox::currentIndexChanged), this, endSlots[day]);
    }
    connect(ui->cmbSetNumberOfChair, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CSettingPagePractice::slotChangedNumberOfChair);
    connect(ui->edtSetClinicLogoText, &QPlainTextEdit::textChanged, this, &CSettingPagePractice::slotTextChanged);
}

// The data has to be in the form before it is enabled, as setPageEnabled looks at the ticked days
// and the number of chairs. Without setting data the location is empty and the page stays
// read-only.
void CSettingPagePractice::loadSettings()
{
    loadPracticeData();
    const QString location = m_pSettingData ? m_pSettingData->getLocalSettingData()->getSettingLocation() : QString();
    setPageEnabled(location == QLatin1String("Local"));
}

// Needs local settings, a readable server configuration and an address in it that is one of this
// computer's own. The addresses are compared as text, so a host name in the configuration matches
// nothing. It is evaluated anew on each call, also for kept saves that go without the page.
bool CSettingPagePractice::mayEditClinicData(bool localSettings)
{
    if (!localSettings)
        return false;
    SServerConf conf;
    if (kalvora::readWebServerConfig(conf) != 0 || conf.strIPAddress.isEmpty())
        return false;
    for (const QString& address : localAddressList()) {
        if (address.compare(conf.strIPAddress, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CSettingPagePractice::setPageEnabled(bool allowed)
{
    // The argument is only a wish: mayEditClinicData can still turn it down. The result is kept,
    // as savePracticeData stores nothing without it.
    m_bEditable = mayEditClinicData(allowed);
    if (!m_bEditable) {
        m_pLabelClinicLogo->setEnabled(false);
        ui->cmbSetClinicLogoFont->setEnabled(false);
        ui->edtSetClinicLogoText->setEnabled(false);
    }
    QWidget* controls[] = {ui->rdoSetClinicLogoText, ui->EdtSetClinicAddress, ui->EdtSetClinicFax,
                           ui->EdtSetClinicName,     ui->EdtSetClinicPhone,   ui->EdtSetClinicWeb,
                           ui->rdoSetCalendar12H,    ui->rdoSetCalendar24H,   ui->rdoSetClinicLogoImage,
                           ui->cmbSetNumberOfChair};
    for (QWidget* control : controls)
        control->setEnabled(m_bEditable);
    for (int day = 0; day < kDays; ++day) {
        ui->chkDay[day]->setEnabled(m_bEditable);
        // The times of a day can be changed only while the day is ticked, the same rule changedDay
        // applies on a toggle.
        ui->cmbStart[day]->setEnabled(m_bEditable && ui->chkDay[day]->isChecked());
        ui->cmbEnd[day]->setEnabled(m_bEditable && ui->chkDay[day]->isChecked());
    }
    if (m_bEditable) {
        // Enables the names up to the chosen number and keeps those above it disabled.
        updateChairNameEdits(ui->cmbSetNumberOfChair->currentData().toInt());
    } else {
        for (QLineEdit* edit : ui->edtChair)
            edit->setEnabled(false);
    }
}

// Puts default values into the form and sends nothing. The changed form then differs from the
// shown state, so the next savePracticeData stores it. The right to edit is asked for again here.
void CSettingPagePractice::resetSettings()
{
    const QString location = m_pSettingData ? m_pSettingData->getLocalSettingData()->getSettingLocation() : QString();
    if (!mayEditClinicData(location == QLatin1String("Local")))
        return;
    for (QLineEdit* edit : {ui->EdtSetClinicFax, ui->EdtSetClinicName, ui->EdtSetClinicPhone, ui->EdtSetClinicWeb})
        edit->clear();
    ui->EdtSetClinicAddress->clear();
    ui->edtSetClinicLogoText->clear();
    ui->rdoSetClinicLogoText->setChecked(true);
    m_pLabelClinicLogo->clear();
    ui->rdoSetCalendar12H->setChecked(true);
    for (int day = 0; day < kDays; ++day) {
        // Ticks Monday to Saturday and leaves Sunday closed.
        ui->chkDay[day]->setChecked(day != 0);
        ui->cmbStart[day]->setCurrentIndex(kDefaultStart);
        ui->cmbEnd[day]->setCurrentIndex(kDefaultEnd);
    }
    ui->edtChair[0]->setText(msg("Chair Name") + QStringLiteral(" 1"));
    for (int n = 1; n < kChairs; ++n)
        ui->edtChair[n]->clear();
    ui->cmbSetNumberOfChair->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when one chair was chosen already.
    updateChairNameEdits(1);
}

// Exchanges the labels of the start and end lists and keeps each position: position 27 turns from
// "13:30" into "PM 01:30". This works because both label lists have the same entries in the same
// order.
void CSettingPagePractice::fillTimeLists(bool twelveHour)
{
    // Clearing and refilling a list emits index changes. Without this flag changedStart and
    // changedEnd would take them for the user's choice and show their warnings.
    m_bChangingTimeList = true;
    const QStringList& labels = twelveHour ? m_listCalendarTime12H : m_listCalendarTime24H;
    for (int day = 0; day < kDays; ++day) {
        for (QComboBox* list : {ui->cmbStart[day], ui->cmbEnd[day]}) {
            // Can be -1 for a list without a selection, and stays -1 after refilling.
            const int index = list->currentIndex();
            list->clear();
            list->addItems(labels);
            list->setCurrentIndex(index);
        }
    }
    m_bChangingTimeList = false;
}

// Brings the name edits in line with the chosen number of chairs. Lowering the number clears the
// names above it, so raising it again gives default names and not the earlier ones.
void CSettingPagePractice::updateChairNameEdits(int count)
{
    for (int n = 1; n <= kChairs; ++n) {
        auto* edit = ui->wdgSettingTabProfilogram->findChild<QLineEdit*>(QStringLiteral("edtSetChairNumber_")
                                                                          + QString::number(n));
        if (!edit)
            continue;
        if (n > count) {
            edit->setEnabled(false);
            edit->clear();
        } else {
            edit->setEnabled(true);
            // Only an empty name gets the default, such as "Chair Name 3"; a name already there is
            // kept.
            if (edit->text().isEmpty())
                edit->setText(msg("Chair Name") + QLatin1Char(' ') + QString::number(n));
        }
    }
}

// Unticking a day leaves its times in the lists; hoursFromPage passes over such a day.
void CSettingPagePractice::changedDay(int day, bool checked)
{
    ui->cmbStart[day]->setEnabled(checked);
    ui->cmbEnd[day]->setEnabled(checked);
}

void CSettingPagePractice::changedStart(int day, int index)
{
    // Positions are compared, not times, so the clock in use does not matter. A start equal to the
    // end is turned down as well: with the end at 20 (10:00), choosing 20 is answered with the
    // warning and set back to 19 (09:30).
    if (m_bChangingTimeList || index < 0 || index < ui->cmbEnd[day]->currentIndex())
        return;
    kalvora::showMessageBox(msg("WARNING"), msg("Start time cannot be greater than End time."), 2, this);
    // At the top of the list there is no earlier entry; the list is then left without a selection.
    ui->cmbStart[day]->setCurrentIndex(ui->cmbEnd[day]->currentIndex() - 1);
}

void CSettingPagePractice::changedEnd(int day, int index)
{
    // The mirror of changedStart: the end must come after the start, and is otherwise moved to the
    // entry after it.
    if (m_bChangingTimeList || index < 0 || index > ui->cmbStart[day]->currentIndex())
        return;
    kalvora::showMessageBox(msg("WARNING"), msg("End time cannot be earlier than Start time."), 2, this);
    const int next = ui->cmbStart[day]->currentIndex() + 1;
    // After the last entry there is nothing later to choose. The list is then left without a
    // selection, and hoursFromPage uses the time that was loaded for the day.
    ui->cmbEnd[day]->setCurrentIndex(next < ui->cmbEnd[day]->count() ? next : -1);
}

void CSettingPagePractice::slotChangedClinicLogoFont(int)
{
    // selectAll below replaces the user's cursor and selection, so they are saved first and put
    // back at the end.
    QTextCursor kept = ui->edtSetClinicLogoText->textCursor();
    ui->edtSetClinicLogoText->selectAll();
    ui->edtSetClinicLogoText->setFont(QFont(ui->cmbSetClinicLogoFont->currentText()));
    ui->edtSetClinicLogoText->setTextCursor(kept);
}

// Shows the preview and notes the path with it; a null image clears both. Only the preview is
// scaled, the bytes to store are kept apart in m_logoBytes. In a label of 160 by 90 a picture of
// 320 by 90 is shown as 160 by 45.
void CSettingPagePractice::showLogoImage(const QImage& image, const QString& path)
{
    if (image.isNull()) {
        m_pLabelClinicLogo->clear();
        m_pLabelClinicLogo->setData(QString());
        return;
    }
    m_pLabelClinicLogo->setPixmap(
        QPixmap::fromImage(image.scaled(m_pLabelClinicLogo->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    m_pLabelClinicLogo->setAlignment(Qt::AlignCenter);
    m_pLabelClinicLogo->setData(path);
}

void CSettingPagePractice::slotClinicLogoOpen()
{
    const QString file = QFileDialog::getOpenFileName(this, msg("Select Logo Image File"), QString(),
                                                      msg("Images") + QStringLiteral(" (*.png *.tiff *.tif *.jpg *.bmp)"));
    // Cancelling the dialog leaves the present logo as it is.
    if (file.isEmpty())
        return;
    const QImage image = kalvora::readPictureFile(file);
    showLogoImage(image, image.isNull() ? QString() : file);
    // Emptied before the new picture is written, so after a file that could not be read neither a
    // preview nor old bytes are left.
    m_logoBytes.clear();
    if (!image.isNull()) {
        QBuffer buffer(&m_logoBytes);
        buffer.open(QIODevice::WriteOnly);
        // Whatever format the file had, the logo is kept as PNG and in its full size.
        image.save(&buffer, "PNG");
    }
}

void CSettingPagePractice::slotChangedClinicLogoType(bool text)
{
    ui->rdoSetClinicLogoText->setChecked(text);
    // An exclusive group does not let its checked button be unticked, so when the image is chosen
    // by code it is this line that makes the switch. Setting a button to the state it already has
    // emits nothing, which ends the calls back into this slot.
    ui->rdoSetClinicLogoImage->setChecked(!text);
    ui->cmbSetClinicLogoFont->setEnabled(text);
    ui->edtSetClinicLogoText->setEnabled(text);
    m_pLabelClinicLogo->setEnabled(!text);
}

void CSettingPagePractice::slotChangedCalendar12H(bool twelveHour)
{
    fillTimeLists(twelveHour);
}

void CSettingPagePractice::slotChangedNumberOfChair(int)
{
    // Uses the item data, which holds the number itself; the position passed to the slot is one
    // lower.
    updateChairNameEdits(ui->cmbSetNumberOfChair->currentData().toInt());
}

void CSettingPagePractice::slotTextChanged()
{
    QPlainTextEdit* edit = ui->edtSetClinicLogoText;
    // Removes characters before the cursor, where typed or pasted text has just ended: 130
    // characters with the cursor at the end come down to 128. The loop stops at the start of the
    // text, where nothing is left to delete.
    for (int i = 0; i < kLogoTextLimit && edit->toPlainText().length() > kLogoTextLimit; ++i) {
        QTextCursor cursor = edit->textCursor();
        if (cursor.atStart())
            break;
        cursor.deletePreviousChar();
        edit->setTextCursor(cursor);
    }
}

// --- the clinic data on the server -------------------------------------------------

void CSettingPagePractice::showPractice(const SPracticeInfo& practice)
{
    // Joins the parts that are not empty with blanks: "1 Main St", state "TX", no country and zip
    // "77001" give "1 Main St TX 77001". The form cannot take this apart again, so
    // practiceFromPage returns it all as the address.
    QString address = practice.address;
    for (const QString& part : {practice.state, practice.country, practice.zipCode}) {
        if (!part.isEmpty())
            address += QLatin1Char(' ') + part;
    }
    ui->EdtSetClinicAddress->setPlainText(address);
    ui->EdtSetClinicFax->setText(practice.fax);
    ui->EdtSetClinicName->setText(practice.name);
    ui->EdtSetClinicPhone->setText(practice.phone);
    ui->EdtSetClinicWeb->setText(practice.web);
    ui->edtSetClinicLogoText->setPlainText(practice.textLogo);

    QComboBox* fonts = ui->cmbSetClinicLogoFont;
    // A stored font this computer does not have falls back to Segoe UI, and without that to the
    // first font in the list.
    int font = fonts->findText(practice.textLogoFontFamily, Qt::MatchExactly);
    if (font < 0)
        font = fonts->findText(QStringLiteral("Segoe UI"), Qt::MatchExactly);
    fonts->setCurrentIndex(font < 0 ? 0 : font);

    // Called directly, because during the first load the radio buttons are not connected yet. 0
    // means a text logo.
    slotChangedClinicLogoType(practice.preferredLogo == 0);

    // The bytes are kept as the server sent them, so an untouched logo compares equal when saving;
    // encoding the picture again could give other bytes.
    m_logoBytes = practice.imageLogo;
    const QImage image = kalvora::decodeBoundedPicture(practice.imageLogo, QStringLiteral("the practice logo"), "Main");
    QString path;
    if (!image.isNull()) {
        // Kept for the preview; a file that cannot be written changes nothing on the server.
        path = kalvora::CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/logo.png");
        kalvora::CDurableFile file(path);
        if (!(file.open(QIODevice::WriteOnly) && image.save(&file, "PNG", 100) && file.commit()))
            path.clear();
    }
    // Also run for a picture that could not be decoded, which clears the preview.
    showLogoImage(image, path);
}

// Sets the clock, then ticks the days that have an entry and chooses their times.
bool CSettingPagePractice::showHours(const SPracticeHour& hours)
{
    (hours.clockType == 0 ? ui->rdoSetCalendar12H : ui->rdoSetCalendar24H)->setChecked(true);
    fillTimeLists(false);
    for (const auto& time : hours.practiceTimes) {
        const int day = dayOfCode(time.days);
        if (day < 0)
            continue; // several days in one entry: not shown, kept as loaded
        // An end at midnight is stored as 00:00, which would stand before every start. As "24:00"
        // it matches no label, so the list stays without a selection and hoursFromPage keeps the
        // loaded end.
        const QString end = time.endTime == QLatin1String("00:00:00") ? QStringLiteral("24:00:00") : time.endTime;
        ui->chkDay[day]->setChecked(true);
        ui->cmbStart[day]->setEnabled(true);
        ui->cmbEnd[day]->setEnabled(true);
        // Cuts the seconds off for the search: "09:30:00" becomes "09:30", position 19. A time off
        // the half hours, such as "09:15", is not found and gives -1, so it is not rounded but
        // kept as loaded.
        ui->cmbStart[day]->setCurrentIndex(m_listCalendarTime24H.indexOf(time.startTime.left(time.startTime.size() - 3)));
        ui->cmbEnd[day]->setCurrentIndex(m_listCalendarTime24H.indexOf(end.left(end.size() - 3)));
    }
    // Puts in the labels of the record's own clock; the positions chosen above stay.
    fillTimeLists(hours.clockType == 0);
    return true;
}

// Shows at most ten chairs, as many as there are edits, and leaves the form alone when the list is
// empty.
void CSettingPagePractice::showChairs(const QVector<SPracticeChair>& chairs)
{
    const int count = qMin(chairs.size(), kChairs);
    if (count < 1)
        return;
    ui->cmbSetNumberOfChair->setCurrentIndex(ui->cmbSetNumberOfChair->findText(QString::number(count)));
    for (int n = 0; n < count; ++n)
        ui->edtChair[n]->setText(chairs.at(n).name);
    // Gives chairs without a name their default before loadPracticeData takes the shown state;
    // filled in later, those names would count as the user's change.
    updateChairNameEdits(count);
}

// Fills the form with each record that could be read or newly made, then takes the shown state
// from the form. The three records are independent: one that fails does not keep the others from
// being shown.
void CSettingPagePractice::loadPracticeData()
{
    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    bool unreadable = false;

    // Each record: read, or made only on the server's word that it holds none.
    const auto practice = CPracticesHelper::readPractices(client);
    // Without this mark a record is neither shown nor, in savePracticeData, given a step. A form
    // left empty by a failed read can therefore not overwrite what the server holds.
    m_practice.known = practice.isFound();
    m_practice.record = practice.value();
    practice.ifNone([&](const kprestclient::CServerNone& none) {
        m_practice.known = CPracticesHelper::makeDefaultPractice(client, none) == 0;
    });
    unreadable = unreadable || practice.isUnreadable();
    if (m_practice.known)
        showPractice(m_practice.record);

    const auto hours = CPracticesHelper::readPracticeHours(client);
    m_hours.known = hours.isFound();
    m_hours.record = hours.value();
    hours.ifNone([&](const kprestclient::CServerNone& none) {
        // The defaults are also put into the record, so the page shows them and later merges have
        // them as the state read.
        m_hours.known = CPracticesHelper::makeDefaultPracticeHours(client, none, &m_hours.record) == 0;
    });
    unreadable = unreadable || hours.isUnreadable();
    if (m_hours.known)
        showHours(m_hours.record);

    const auto chairs = CPracticesHelper::readPracticeChairs(client);
    m_chairs.known = chairs.isFound();
    m_chairs.record = chairs.value();
    chairs.ifNone([&](const kprestclient::CServerNone& none) {
        m_chairs.known = CPracticesHelper::makeDefaultPracticeChairs(client, none, &m_chairs.record) == 0;
    });
    unreadable = unreadable || chairs.isUnreadable();
    if (m_chairs.known)
        showChairs(m_chairs.record);

    // What the page shows now is what the user starts from; only differences are sent.
    m_practice.shown = practiceFromPage();
    // hoursFromPage looks into m_hours.record for times the lists cannot show, so the record has
    // to be set before this.
    m_hours.shown = hoursFromPage();
    m_chairs.shown = chairsFromPage();

    // One message for all three records, shown after the page's state is complete.
    if (unreadable) {
        kalvora::showMessageBox(msg("WARNING"), msg("The clinic data could not be read from the server."), 2, this);
    }
}

// Reads the form into a new record. Only the fields of the chosen logo kind are filled, and state,
// country and zip code stay empty. The result is therefore compared with an earlier result of this
// method, not with the server's record.
CSettingPagePractice::SPracticeInfo CSettingPagePractice::practiceFromPage() const
{
    SPracticeInfo practice;
    practice.name = ui->EdtSetClinicName->text();
    practice.web = ui->EdtSetClinicWeb->text();
    practice.phone = ui->EdtSetClinicPhone->text();
    practice.fax = ui->EdtSetClinicFax->text();
    practice.address = ui->EdtSetClinicAddress->toPlainText();
    if (ui->rdoSetClinicLogoText->isChecked()) {
        practice.preferredLogo = 0;
        practice.textLogo = ui->edtSetClinicLogoText->toPlainText();
        practice.textLogoFontFamily = ui->cmbSetClinicLogoFont->currentText();
    } else {
        practice.preferredLogo = 1;
        // A logo that could not be shown is left out, both in the shown state and when saving, so
        // it does not count as a change.
        if (!m_pLabelClinicLogo->pixmap(Qt::ReturnByValue).isNull())
            practice.imageLogo = m_logoBytes;
    }
    return practice;
}

// Builds the opening times from the ticked days in order, Sunday first, and adds the entries the
// page cannot show. Since the shown state is built in the same way, an untouched page compares
// equal.
CSettingPagePractice::SPracticeHour CSettingPagePractice::hoursFromPage() const
{
    SPracticeHour hours;
    hours.clockType = ui->rdoSetCalendar12H->isChecked() ? 0 : 1;
    // The first loaded entry with the day's code. Gives an empty text for a day that had none.
    auto loadedTime = [this](int day, bool start) {
        for (const auto& time : m_hours.record.practiceTimes) {
            if (time.days == QLatin1String(kDayCodes[day]))
                return start ? time.startTime : time.endTime;
        }
        return QString();
    };
    for (int day = 0; day < kDays; ++day) {
        if (!ui->chkDay[day]->isChecked())
            continue;
        // A list without a selection keeps the day's time as loaded.
        const int start = ui->cmbStart[day]->currentIndex();
        const int end = ui->cmbEnd[day]->currentIndex();
        // The 24-hour labels are used whichever clock is shown, as the positions are the same:
        // position 19 becomes "09:30:00" and the last one "23:59:00".
        const QString startTime = start >= 0 ? m_listCalendarTime24H.at(start) + QStringLiteral(":00") : loadedTime(day, true);
        const QString endTime = end >= 0 ? m_listCalendarTime24H.at(end) + QStringLiteral(":00") : loadedTime(day, false);
        hours.practiceTimes.append({day, QLatin1String(kDayCodes[day]), startTime, endTime});
    }
    // Entries the page cannot show (several days in one) stay as they are.
    for (const auto& time : m_hours.record.practiceTimes) {
        if (dayOfCode(time.days) < 0)
            hours.practiceTimes.append(time);
    }
    return hours;
}

// Reads as many names as chairs are chosen and numbers them from 1.
QVector<CSettingPagePractice::SPracticeChair> CSettingPagePractice::chairsFromPage() const
{
    QVector<SPracticeChair> chairs;
    const int count = ui->cmbSetNumberOfChair->currentData().toInt();
    for (int n = 1; n <= count; ++n) {
        const auto* edit = ui->wdgSettingTabProfilogram->findChild<QLineEdit*>(QStringLiteral("edtSetChairNumber_")
                                                                                + QString::number(n));
        chairs.append({n, edit ? edit->text() : QString()});
    }
    return chairs;
}

// Returns true when everything is stored or there was nothing to store, and false after the user
// was told what was refused or is left. A page that may not be edited counts as nothing to store.
bool CSettingPagePractice::savePracticeData()
{
    if (!m_bEditable)
        return true;
    // Saves of an earlier OK that wait for a choice go first, asking here.
    for (const COutbox::SItem& waiting : COutbox::items(COutbox::ePracticeSettings)) {
        // Passes over an item that another save holds or that cannot be taken hold of, so no two
        // runs send the same steps.
        if (COutbox::heldBySave(waiting) || !COutbox::keepHeld(waiting))
            continue;
        // Declared inside the loop, so each kept item gets its own question, at most once.
        bool asked = false;
        bool replace = true;
        const int sent = sendSteps(waiting, [this, &asked, &replace] {
            if (!asked)
                replace = kalvora::CServerCopyGuard::askReplace(this, kalvora::CServerCopyGuard::eSharedSettings);
            asked = true;
            return replace;
        });
        // An item with steps left is released again, so that it can be sent later.
        if (sent == 0)
            COutbox::takeHeld(COutbox::ePracticeSettings, waiting.name);
        else
            COutbox::releaseHeld(COutbox::ePracticeSettings, waiting.name);
    }

    // Every record goes onto the server's copy as it is now: what another
    // workstation stored since in a value this page did not change stays;
    // where both changed one value, the user is asked once.
    bool asked = false;
    bool replace = true;
    auto mayReplace = [this, &asked, &replace] {
        // One answer serves the whole OK: if chairs and hours both clash, the question comes up at
        // the chairs and the hours use the same answer.
        if (!asked)
            replace = kalvora::CServerCopyGuard::askReplace(this, kalvora::CServerCopyGuard::eSharedSettings);
        asked = true;
        return replace;
    };

    // The whole OK is kept before its first step: a step for each changed record.
    QJsonArray steps;
    // Adds a step only for a record that was loaded and whose form differs from what it showed.
    // The step carries all three versions, as runKeptStep takes nothing from the page.
    auto addStep = [&steps](const char* key, bool known, const QJsonValue& read, const QJsonValue& shown,
                            const QJsonValue& page) {
        if (!known || page == shown)
            return;
        steps.append(QJsonObject {{QStringLiteral("key"), QLatin1String(key)},
                                  {QStringLiteral("read"), read},
                                  {QStringLiteral("shown"), shown},
                                  {QStringLiteral("page"), page}});
    };
    addStep("chairs", m_chairs.known, toValue(m_chairs.record), toValue(m_chairs.shown), toValue(chairsFromPage()));
    // Kept in a variable because it is needed again as the new shown state once the clinic's step
    // is stored.
    const SPracticeInfo page = practiceFromPage();
    addStep("clinic", m_practice.known, toValue(m_practice.record), toValue(m_practice.shown), toValue(page));
    addStep("hours", m_hours.known, toValue(m_hours.record), toValue(m_hours.shown), toValue(hoursFromPage()));
    // Without a change no item is created and the server is not contacted for this OK.
    if (steps.isEmpty())
        return true;
    COutbox::SItem item;
    item.kind = COutbox::ePracticeSettings;
    item.name = kpquellarclient::CCreateBase::newAttemptId();
    // The mark holds the whole save: it is the item's file.
    item.path = COutbox::markPath(item.kind, item.name);
    item.details = QJsonObject {{QStringLiteral("steps"), steps}};
    // The save goes on even when this fails; the result only decides what the closing message says
    // about the steps that are left.
    const bool kept = COutbox::keepHeld(item);

    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    QStringList refused;
    QStringList left;
    for (int i = 0; i < steps.size(); ++i) {
        // A copy: the mark made on it below has to be written back into the list.
        QJsonObject step = steps.at(i).toObject();
        const QString key = step.value(QStringLiteral("key")).toString();
        QJsonValue stored;
        const EStepEnd end = runKeptStep(client, step, mayReplace, &stored);
        if (end == EStepEnd::eStored) {
            if (key == QLatin1String("chairs")) {
                // The record just stored becomes the base for the next OK, so the same change is
                // not sent twice and a later clash is judged against the newest state.
                m_chairs.record = m_chairs.shown = fromValue<SChairs>(stored);
            } else if (key == QLatin1String("clinic")) {
                m_practice.record = fromValue<SPracticeInfo>(stored);
                // Here the page's own version is taken. The stored record can hold a state, a zip
                // code or the other kind of logo, which practiceFromPage does not return; compared
                // with that, an untouched page would look changed at the next OK.
                m_practice.shown = page;
            } else {
                m_hours.record = m_hours.shown = fromValue<SPracticeHour>(stored);
            }
        }
        // The lookup cannot fail, since addStep was called with keys from kRecordSteps only; a new
        // key has to be entered there first.
        const QString failed = msg(recordStep(key)->failed);
        // A refusal is final. A record that could not be read or a put without an answer goes into
        // the other list, as it can still succeed later.
        if (end == EStepEnd::eRefused)
            refused << failed;
        else if (end != EStepEnd::eStored)
            left << failed;
        // A refused step is told here and not sent again.
        step.insert(QStringLiteral("done"), end == EStepEnd::eStored || end == EStepEnd::eRefused);
        steps.replace(i, step);
        // Noted after each step and not once at the end: if the program stops halfway, the kept
        // item already tells which steps are done.
        COutbox::noteHeld(item.kind, item.name,
                          [&steps](QJsonObject& details) { details.insert(QStringLiteral("steps"), steps); });
    }
    // What did not go is left to the outbox, which sends it again.
    if (left.isEmpty())
        COutbox::takeHeld(item.kind, item.name);
    else
        COutbox::releaseHeld(item.kind, item.name);

    if (refused.isEmpty() && left.isEmpty())
        return true;
    // Refused and unsent records get a paragraph each in a single message, as both can happen in
    // one OK.
    QStringList text;
    if (!refused.isEmpty())
        text << msg("The clinic data could not be stored on the server.") + QLatin1Char('\n')
                    + refused.join(QStringLiteral(", "));
    if (!left.isEmpty())
        text << COutbox::keptMessage(msg("The clinic data (%1)").arg(left.join(QStringLiteral(", "))), kept);
    kalvora::showMessageBox(msg("WARNING"), text.join(QStringLiteral("\n\n")), 2, this);
    return false;
}
