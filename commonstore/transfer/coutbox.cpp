/*
 * Keeps work the server has not taken as small JSON marks on disk, one per item in a folder per
 * kind, and sends it until the server takes it or refuses it for good. put() writes a mark and
 * arms the retry timer; sendAll() walks a snapshot of the readable marks and passes each to
 * send(), which calls the sender registered for that kind and removes the mark on success or final
 * refusal. The marks survive a restart, while the sets of told, held and under-way items live in
 * memory. Counts, refusals and failed keeps are announced through queued calls, so receivers do
 * not run inside a send.
 */
#include "transfer/coutbox.h"

#include "cdurablefile.h"
#include "appfolders.h"
#include "capibase.h"
#include "ccoreblocker.h"
#include "cwaits.h"
#include "chttpclient.h"
#include "fs/cdeletesysfiles.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "programfolders.h"
#include "translation.h"
#include "transfer/cblockingcall.h"
#include "transfer/cservercopyguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace kalvora {

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

// The position in this list is the EKind value and the text is the folder name on disk, so the
// order has to match the enum. Renaming an entry leaves the marks already in the old folder
// unlisted. The type table in repairByName() follows the same order.
const char* const kKindNames[] = {"import", "tag", "thumbnail", "calibrationtag", "chart", "layout", "plan", "patient", "recordset", "consultcategory", "sharingsetting", "patientimport", "racechanges", "analysisimport", "imageedit", "schedulechange", "imagesteps", "capturedimage", "photo3d", "importchanges", "practicesettings", "superimpositionsettings"};
constexpr int kKindCount = int(sizeof(kKindNames) / sizeof(kKindNames[0]));
const QString kMarkSuffix = QStringLiteral(".json");
// The longest pause between two tries after refusals.
constexpr int kMaxPauseFactor = 16;
// A try due while a save or load waits for the server (user input held)
// waits this long again: that wait may be sending one of the items.
constexpr int kBusyPause = 500;

// A name becomes a file name inside the kind's folder, so anything that could lead out of it is
// turned down: "a.tag" passes, while "..", "x/a.tag" and "C:a.tag" do not.
bool isBareName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

// Indexes the name table directly: the kind must already be known to lie between 0 and kKindCount
// - 1.
QString kindFolder(COutbox::EKind kind) { return COutbox::folder() + QLatin1Char('/') + QLatin1String(kKindNames[kind]); }

// The marks of every kind under `outbox`: safe on any thread.
int countMarks(const QString& outbox)
{
    // Counts by file name without opening anything, so a mark that cannot be read counts too until
    // repairUnreadable() renames it. A kind whose folder does not exist yet adds 0.
    int waiting = 0;
    for (int kind = 0; kind < kKindCount; ++kind)
        waiting += QDir(outbox + QLatin1Char('/') + QLatin1String(kKindNames[kind]))
                       .entryList({QLatin1Char('*') + kMarkSuffix}, QDir::Files)
                       .size();
    return waiting;
}

// Goes up by one for each mark put() could not write; atomic, so it can be read and raised without
// a lock.
std::atomic<int> s_failedKeeps {0};


// Filled by the senders themselves, also before the program's main() runs.
QHash<int, COutbox::SSender>& senders()
{
    // A static inside the function is built at the first call, so a sender registering from
    // another file's static initialiser finds a finished table whatever the order of
    // initialisation.
    static QHash<int, COutbox::SSender> table;
    return table;
}

QString itemKey(COutbox::EKind kind, const QString& name) { return QLatin1String(kKindNames[kind]) + QLatin1Char('/') + name; }

// The items being sent now.
QSet<QString>& underWay()
{
    // Keyed by itemKey() and used without a lock, as are the two collections below, so sending and
    // telling belong on one thread.
    static QSet<QString> items;
    return items;
}

// The items the server refused for good in this pass: key and words.
QList<QPair<QString, QString>>& refusedInPass()
{
    // send() appends to it, sendAll() empties it when a pass starts, and sendKeptFromBefore()
    // takes the entries out after the pass.
    static QList<QPair<QString, QString>> items;
    return items;
}

// The waiting items the user has been told of.
QSet<QString>& told()
{
    // take() removes the key again, so an item of the same name that is kept later is told anew.
    static QSet<QString> items;
    return items;
}

// The kind and name come from the folder and file name the caller used, not from the values stored
// in the mark. Absent fields read back as empty or 0, which is why put() may leave empty ones out.
bool readMark(COutbox::EKind kind, const QString& name, COutbox::SItem* item)
{
    QFile file(COutbox::markPath(kind, name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most 64 KiB are read, so a mark has to fit into that to parse. Text that is no JSON
    // object gives an empty object, not an error.
    const QJsonObject mark = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    item->details = mark.value(QStringLiteral("details")).toObject();
    item->kind = kind;
    item->name = name;
    item->path = mark.value(QStringLiteral("path")).toString();
    item->image = mark.value(QStringLiteral("image")).toString();
    item->chartNo = mark.value(QStringLiteral("chartNo")).toString();
    item->fileType = mark.value(QStringLiteral("fileType")).toInt();
    item->base = mark.value(QStringLiteral("base")).toString().toLatin1();
    item->created = QDateTime::fromString(mark.value(QStringLiteral("created")).toString(), Qt::ISODate);
    // The path is the one field an item cannot do without. An empty or damaged mark ends up here
    // with no path and is reported as unreadable.
    return !item->path.isEmpty();
}

// Whether a file can be written in the folder (the folder made when
// missing): a full disk still makes an empty file, so a block is written.
bool canWriteInto(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // The probe file deletes itself when it goes out of scope. flush() belongs to the test,
    // because a write can succeed into the buffer and fail only when it is handed to the system.
    QTemporaryFile probe(folder + QStringLiteral("/write-probe-XXXXXX"));
    const QByteArray block(4096, '\0');
    return probe.open() && probe.write(block) == block.size() && probe.flush();
}

// Sort key: layouts before their thumbnails, the layout list last.
int order(const COutbox::SItem& item)
{
    // Gives 0 for "a.lay", 1 for "a.png" and 2 for any other layout name. Items of other kinds all
    // get 0, so a stable sort leaves them in the order they came.
    if (item.kind != COutbox::eLayout || item.name.endsWith(QLatin1String(".lay")))
        return 0;
    return item.name.endsWith(QLatin1String(".png")) ? 1 : 2;
}

// What an item is, where its sender gave no words of its own.
QString kindWords(const COutbox::SItem& item)
{
    // There is no default branch, so a compiler that checks enum switches warns when a new kind is
    // not listed. Kinds that break out are named by their bare item name if the sender has no
    // describe function.
    switch (item.kind) {
    case COutbox::eTag: return msg("Tracing %1").arg(item.name);
    case COutbox::eThumbnail: return msg("Recordset picture %1").arg(item.name);
    case COutbox::eCalibrationTag:
        return msg("Calibration of %1").arg(item.image.isEmpty() ? item.name : item.image);
    case COutbox::eLayout: return msg("Layout %1").arg(item.name);
    case COutbox::eImport:
    case COutbox::eChart:
    case COutbox::ePlan:
    case COutbox::ePatient:
    case COutbox::eRecordset:
    case COutbox::eConsultCategory:
    case COutbox::eSharingSetting:
    case COutbox::ePatientImport:
    case COutbox::eRaceChanges:
    case COutbox::eAnalysisImport:
    case COutbox::eImageEdit:
    case COutbox::eScheduleChange:
    case COutbox::eImageSteps:
    case COutbox::eCapturedImage:
    case COutbox::e3DPhoto:
    case COutbox::eImportChanges:
    case COutbox::ePracticeSettings:
    case COutbox::eSuperimpositionSettings: break; // its sender's words
    }
    return item.name;
}

// The marks written before the outbox: "<file>.unsent" beside the file.
struct SOldMark
{
    COutbox::FFolder folder;
    QString pattern;
    COutbox::EKind kind = COutbox::eTag;
    int fileType = 0;
};

} // namespace

COutbox::COutbox()
    : m_retry(new QTimer(this))
{
    // Each shot is armed on purpose by scheduleRetry(), armRetry() or setServerReachable(); a
    // repeating timer would fire again while a pass is still waiting for the server.
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, [this] {
        // Whatever window is open, but not inside the wait of a save or a
        // load: it may be sending one of the items, and the try follows it.
        if (Inputguard::CCoreBlocker::instance().isBlocking()) {
            // m_pause is left alone, so being put off by a busy moment does not lengthen the pause
            // between real tries.
            m_retry->start(kBusyPause);
            return;
        }
        sendAll();
    });
}

COutbox& COutbox::instance()
{
    // Never deleted, so the queued calls and the worker's listing that capture this pointer do not
    // outlive the object.
    static COutbox* outbox = new COutbox; // lives until the program ends
    return *outbox;
}

QString COutbox::markPath(EKind kind, const QString& name)
{
    // The item "a.jpg" becomes "a.jpg.json" in its kind's folder. items() and repairUnreadable()
    // get the name back by chopping the suffix, so the two must stay in step.
    return kindFolder(kind) + QLatin1Char('/') + name + kMarkSuffix;
}

QString COutbox::folder()
{
    // The program's application data folder, also where the hub was given none.
    QString base = CCommonstore::getInstance().getAppDataLocation();
    if (base.isEmpty())
        base = getAppDataLocation();
    return base + QStringLiteral("/Outbox");
}

// Writes or replaces the item's mark; the kind and name together identify it, so a second put() of
// the same item does not make a second entry. Returns false for an unusable name, path or kind, or
// when the mark could not be written. The second case is also logged, counted and told to the
// user, the first is silent.
bool COutbox::put(const SItem& item, CDurableGroup* group)
{
    if (!isBareName(item.name) || item.path.isEmpty() || item.kind < 0 || item.kind >= kKindCount)
        return false;
    SItem kept = item;
    SItem before;
    // An item put again without a time keeps the one of its existing mark: work kept on Monday and
    // changed on Tuesday still says it has been waiting since Monday.
    if (!kept.created.isValid())
        kept.created = find(item.kind, item.name, &before) && before.created.isValid() ? before.created
                                                                                       : QDateTime::currentDateTime();
    QJsonObject mark;
    mark.insert(QStringLiteral("kind"), QLatin1String(kKindNames[item.kind]));
    mark.insert(QStringLiteral("name"), kept.name);
    mark.insert(QStringLiteral("path"), kept.path);
    if (!kept.image.isEmpty())
        mark.insert(QStringLiteral("image"), kept.image);
    if (!kept.chartNo.isEmpty())
        mark.insert(QStringLiteral("chartNo"), kept.chartNo);
    mark.insert(QStringLiteral("fileType"), kept.fileType);
    if (!kept.base.isEmpty())
        mark.insert(QStringLiteral("base"), QString::fromLatin1(kept.base));
    mark.insert(QStringLiteral("created"), kept.created.toString(Qt::ISODate));
    if (!kept.details.isEmpty())
        mark.insert(QStringLiteral("details"), kept.details);
    QDir().mkpath(kindFolder(item.kind));
    // Has to be asked before the write below, since afterwards the mark exists in any case and a
    // new item could not be told from a replaced one.
    const bool waitingBefore = holds(item.kind, item.name);
    const QByteArray text = QJsonDocument(mark).toJson(QJsonDocument::Compact);
    QString error;
    // Into a group of its own, taken over by the caller's once it is whole:
    // a mark that did not reach the disk leaves the caller's group as it
    // was, so that the item still goes out, unkept.
    CDurableGroup own;
    const bool written = group ? own.write(markPath(item.kind, item.name), text, &error)
                               : CDurableGroup::writeFile(nullptr, markPath(item.kind, item.name), text, &error);
    if (!written) {
        // The caller still holds the item and may send it directly; what is lost is the copy that
        // would survive a restart, and the message says so.
        ++s_failedKeeps;
        log(Logsink::Warning, QStringLiteral("Cannot keep %1 in the outbox: %2").arg(item.name, error));
        const FDescribe ownWords = senders().value(item.kind).describe;
        const QString text = (ownWords ? ownWords(item) : kindWords(item)) + QStringLiteral("\n\n") + notKeptMessage();
        // Told from the program's loop, which also runs while a send waits.
        QMetaObject::invokeMethod(
            &instance(), [text] { emit instance().signalNotKept(text); }, Qt::QueuedConnection);
        return false;
    }
    if (group)
        group->merge(own);
    // Replacing a mark leaves the number of files as it was, so only a new item asks for a
    // recount.
    if (!waitingBefore)
        instance().countChanged();
    // Refused while the server answers: tried again after the pause.
    instance().armRetry();
    return true;
}

// Ends an item, whether it was sent, refused or given up. Calling it for an item that is not kept
// is harmless: the told entry is dropped and no recount is asked for.
void COutbox::take(EKind kind, const QString& name)
{
    if (!isBareName(name) || kind < 0 || kind >= kKindCount)
        return;
    told().remove(itemKey(kind, name));
    if (QFile::remove(markPath(kind, name)))
        instance().countChanged();
}

void COutbox::countChanged()
{
    // Folds a burst of changes into one recount: while a call is queued, further changes return
    // here. The atomic exchange and the queued call also let a thread other than the object's own
    // report a change.
    if (m_countDue.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before counting, so a change that comes after this point queues another
            // recount and is not missed.
            m_countDue = false;
            countLater();
        },
        Qt::QueuedConnection);
}

void COutbox::countLater()
{
    // One listing runs at a time. A request during it is only remembered, because the running
    // listing may already have passed the folder that changed.
    if (m_counting) {
        m_countAgain = true;
        return;
    }
    m_counting = true;
    // The folder is the hub's, read here; the listing runs on a worker.
    const QString outbox = folder();
    QThreadPool::globalInstance()->start([this, outbox] {
        const int waiting = countMarks(outbox);
        QMetaObject::invokeMethod(
            this,
            [this, waiting] {
                m_counting = false;
                // The number just delivered may be out of date, so it is dropped and the folders
                // are listed again. exchange() resets the flag in the same step, which keeps this
                // from looping without a new request.
                if (std::exchange(m_countAgain, false)) {
                    countLater();
                    return;
                }
                emit signalWaitingChanged(waiting);
            },
            Qt::QueuedConnection);
    });
}

int COutbox::failedKeeps() { return s_failedKeeps; }

QString COutbox::notKeptMessage()
{
    return msg("It could not be kept on this computer first: the folder %1 cannot be written (the disk may be "
               "full). Work the server does not take while this lasts is not kept across a restart.")
        .arg(QDir::toNativeSeparators(folder()));
}

bool COutbox::holds(EKind kind, const QString& name)
{
    // Tests only that the file exists, so a mark that cannot be read is still held although find()
    // returns false for it.
    return isBareName(name) && kind >= 0 && kind < kKindCount && QFileInfo::exists(markPath(kind, name));
}

bool COutbox::find(EKind kind, const QString& name, SItem* item)
{
    // holds() comes first because it checks the name and the kind's range before readMark() builds
    // a path from them.
    return holds(kind, name) && readMark(kind, name, item);
}

namespace {

// The items of saves under way in this run, as "<kind>/<name>".
QSet<QString>& heldItems()
{
    static QSet<QString> held;
    return held;
}

QMutex& heldItemsMutex()
{
    // heldItems() is touched only with this mutex locked, so a save on another thread can mark and
    // release its items.
    static QMutex mutex;
    return mutex;
}

// Uses the kind's number where itemKey() uses its folder name, so the keys of the two are not
// interchangeable.
QString heldKey(COutbox::EKind kind, const QString& name) { return QString::number(kind) + QLatin1Char('/') + name; }

} // namespace

bool COutbox::keepHeld(const SItem& item)
{
    {
        // Noted before the mark is written: whoever finds the mark already sees it as held. The
        // lock ends before put(), which works on the disk. The hold stays even when put() fails,
        // until takeHeld() or releaseHeld() ends it.
        QMutexLocker lock(&heldItemsMutex());
        heldItems().insert(heldKey(item.kind, item.name));
    }
    return put(item);
}

// Reads the mark, lets the caller change its details and writes it back; the other fields, the
// waiting time included, stay as read. Returns false without calling change when no readable mark
// exists, so an item already taken is not brought back.
bool COutbox::noteHeld(EKind kind, const QString& name, const std::function<void(QJsonObject&)>& change)
{
    SItem item;
    if (!find(kind, name, &item))
        return false;
    change(item.details);
    return put(item);
}

// Runs the steps that are neither done nor refused and writes each outcome into the mark at once,
// so a later pass goes on from there. A failing step does not stop the ones after it. With ends of
// done, waits and done the result is kChangedElsewhere, and the next pass runs only the second
// step.
int COutbox::runKeptSteps(const SItem& item, const std::function<EStepEnd(const QJsonObject& step)>& run)
{
    QJsonArray steps = item.details.value(QStringLiteral("steps")).toArray();
    bool waits = false;
    bool failed = false;
    bool refused = false;
    for (int i = 0; i < steps.size(); ++i) {
        QJsonObject step = steps.at(i).toObject();
        // A refusal from an earlier pass still counts: if the remaining steps finish now, the item
        // must end as refused and not as sent.
        if (step.value(QStringLiteral("refused")).toBool())
            refused = true;
        if (step.value(QStringLiteral("done")).toBool() || step.value(QStringLiteral("refused")).toBool())
            continue;
        const EStepEnd end = run(step);
        // "waits" describes the last run only, so it is cleared before the new end is noted. It
        // does not exclude the step from the next pass, unlike "done" and "refused".
        step.remove(QStringLiteral("waits"));
        if (end == EStepEnd::eDone)
            step.insert(QStringLiteral("done"), true);
        else if (end == EStepEnd::eWaits)
            step.insert(QStringLiteral("waits"), true);
        else if (end == EStepEnd::eRefused)
            step.insert(QStringLiteral("refused"), true);
        steps.replace(i, step);
        // Saved inside the loop: if the program ends during a later step, the finished ones are
        // not run a second time.
        noteHeld(item.kind, item.name, [&](QJsonObject& details) { details.insert(QStringLiteral("steps"), steps); });
        waits = waits || end == EStepEnd::eWaits;
        failed = failed || end == EStepEnd::eFailed;
        refused = refused || end == EStepEnd::eRefused;
    }
    // The order matters because send() removes the mark on 0 and on kRefused. One refused and one
    // failed step therefore give -1, which keeps the item for the step that can still succeed.
    return failed ? -1 : waits ? kChangedElsewhere : refused ? kRefused : 0;
}

void COutbox::takeHeld(EKind kind, const QString& name)
{
    releaseHeld(kind, name);
    take(kind, name);
}

void COutbox::releaseHeld(EKind kind, const QString& name)
{
    // Leaves the mark on disk, so from here on the item is ordinary waiting work.
    QMutexLocker lock(&heldItemsMutex());
    heldItems().remove(heldKey(kind, name));
}

bool COutbox::heldBySave(const SItem& item)
{
    // Holds live in memory only, so after a restart no kept item counts as held by a save.
    QMutexLocker lock(&heldItemsMutex());
    return heldItems().contains(heldKey(item.kind, item.name));
}

QList<COutbox::SItem> COutbox::items(EKind kind)
{
    // Marks of the earlier form are turned into outbox marks first, or they would be absent from
    // the listing.
    instance().adoptOldMarks();
    QList<SItem> found;
    const QDir marks(kindFolder(kind));
    // Sorted by name, so the order is the same in each pass. Marks that cannot be read are left
    // out here and dealt with by repairUnreadable().
    for (const QString& mark : marks.entryList({QLatin1Char('*') + kMarkSuffix}, QDir::Files, QDir::Name)) {
        SItem item;
        if (readMark(kind, mark.chopped(kMarkSuffix.size()), &item))
            found << item;
    }
    return found;
}

QList<COutbox::SItem> COutbox::allItems()
{
    // The result is a copy of what waits at this moment, so marks may be removed or added while a
    // caller walks through it. Kinds follow in EKind order.
    QList<SItem> all;
    for (int kind = 0; kind < kKindCount; ++kind) {
        QList<SItem> waiting = items(EKind(kind));
        std::stable_sort(waiting.begin(), waiting.end(),
                         [](const SItem& a, const SItem& b) { return order(a) < order(b); });
        all += waiting;
    }
    return all;
}

bool COutbox::tellOnce(EKind kind, const QString& name)
{
    // Something that is not kept has no entry to remember, so it is told each time. A kept item
    // gives true once and then false until take() clears it.
    if (!holds(kind, name))
        return true;
    const QString key = itemKey(kind, name);
    if (told().contains(key))
        return false;
    told().insert(key);
    return true;
}

int COutbox::count()
{
    // Marks left beside their files count as well: taken in first (once a run).
    instance().adoptOldMarks();
    return countMarks(folder());
}

// Changes only the send function and keeps whatever else is registered for the kind; the overload
// below replaces the whole entry.
void COutbox::setSender(EKind kind, FSender sender) { senders()[kind].send = std::move(sender); }

bool COutbox::setSender(EKind kind, SSender sender)
{
    senders().insert(kind, std::move(sender));
    // The constant result lets a registration be written as the initialiser of a static variable.
    return true;
}

// Returns 0 when nothing is left to send, kRefused when the server ended the item, and any other
// value when the mark stays. The mark must still be there while the sender runs, since the sender
// may note its progress in it.
int COutbox::send(const SItem& item)
{
    if (!QFileInfo(item.path).isFile()) {
        // The file is gone (its image or chart removed): nothing to send.
        log(Logsink::Warning, QStringLiteral("Outbox item without its file dropped: %1").arg(item.name));
        take(item.kind, item.name);
        return 0;
    }
    const FSender sender = senders().value(item.kind).send;
    // A kind nobody has registered for keeps its items: they count as failed and wait.
    if (!sender)
        return -1;
    // A try while the item is on its way (from inside that send's wait) sends nothing.
    const QString key = itemKey(item.kind, item.name);
    if (underWay().contains(key)) {
        log(Logsink::Info, QStringLiteral("Unsent %1 already on its way: %2").arg(QLatin1String(kKindNames[item.kind]), item.name));
        return kUnderWay;
    }
    underWay().insert(key);
    int result = 0;
    QString refusal;
    {
        // A failure its sender does not name is judged by the answer to the
        // last request the send made: the server's refusal for good ends the
        // item as one the sender names does.
        const kpquellarclient::CRefusalWatch watch;
        result = sender(item);
        // The results listed here are the sender's own verdict and stand. Anything else, such as
        // -1, turns into kRefused when the last request was refused for good; after a lost
        // connection it remains -1 and the item is tried again.
        if (result != 0 && result != kChangedElsewhere && result != kUnderWay && result != kRefused
            && result != kNotAllowed && watch.lastRefused()) {
            result = kRefused;
            refusal = watch.lastWords().isEmpty()
                          ? msg("The server refused it for good; it is not sent again.")
                          : msg("The server refused it for good (\"%1\"); it is not sent again.").arg(watch.lastWords());
        }
    }
    underWay().remove(key);
    log(result == 0 ? Logsink::Info : Logsink::Warning,
        QStringLiteral("Unsent %1 sent again: %2 (%3)").arg(QLatin1String(kKindNames[item.kind]), item.name, QString::number(result)));
    if (result == kChangedElsewhere)
        log(Logsink::Warning,
            QStringLiteral("Unsent %1 kept, changed on the server since it was read: %2")
                .arg(QLatin1String(kKindNames[item.kind]), item.name));
    if (result == kRefused) {
        // Its sender noted what was refused in the kept item.
        SItem ended = item;
        // If the mark is gone by now, the item as it was passed in is described instead.
        find(item.kind, item.name, &ended);
        // Told as ended, not as waiting since.
        const FDescribe ownWords = senders().value(item.kind).describe;
        // The words are put together before take() below, as the kept details they may draw on
        // vanish with the mark.
        QString words = ownWords ? ownWords(ended) : kindWords(ended);
        if (!refusal.isEmpty())
            words += QStringLiteral("\n\n") + refusal;
        log(Logsink::Warning, QStringLiteral("Unsent %1 refused by the server, not sent again: %2")
                                  .arg(QLatin1String(kKindNames[item.kind]), item.name));
        take(item.kind, item.name);
        // Recorded twice on purpose: the list serves the summary of sendKeptFromBefore(), the
        // signal serves whoever is listening during any send.
        refusedInPass().append({key, words});
        QMetaObject::invokeMethod(
            &instance(), [words] { emit instance().signalRefused(words); }, Qt::QueuedConnection);
    }
    if (result == 0)
        take(item.kind, item.name);
    return result;
}

int COutbox::removeOnServer(kpquellarclient::CApiBase* request, const QString& requestName, ERemoval* end)
{
    bool gone = false;
    bool refused = false;
    const SServerWait wait = CBlockingCall::wait(request, CWaits::list(), [] {},
                                                 [&](bool ok, int networkError, int errorCode) {
                                                     // A file the server does not have counts as removed,
                                                     // so repeating a removal whose answer was lost
                                                     // succeeds.
                                                     gone = ok || request->isServersNotFound();
                                                     refused = !gone && request->isServersRefusal();
                                                     if (!gone)
                                                         CBlockingCall::logFailure(requestName, networkError, errorCode);
                                                 });
    // gone is set only in the callback, so a request that was never sent or never answered cannot
    // pass for a removal.
    const bool removed = wait.sent && wait.finished && gone;
    // eLost means the request went out but no answer came, either because the wait ended early or
    // because of a network error without a server error code. The server may have removed the file
    // or not. eRefused needs a finished wait, and whatever remains is eFailed.
    if (end) {
        if (removed)
            *end = ERemoval::eRemoved;
        else if (wait.finished && refused)
            *end = ERemoval::eRefused;
        else if (wait.sent && (!wait.finished || (wait.networkError != 0 && wait.errorCode == 0)))
            *end = ERemoval::eLost;
        else
            *end = ERemoval::eFailed;
    }
    return removed ? 0 : -1;
}

int COutbox::removeSystemFile(const QString& typeCode, const QString& name, ERemoval* end)
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!client) {
        if (end)
            *end = ERemoval::eFailed;
        return -1;
    }
    auto* request = new kpquellarclient::fs::CDeleteSysFiles(client);
    request->type = typeCode;
    request->name = name;
    return removeOnServer(request, QStringLiteral("CDeleteSysFiles"), end);
}

int COutbox::sendAll()
{
    // A sender's wait can lead back here. The inner call sends nothing and reports what is
    // waiting, so the outer pass is not started over.
    if (m_sending)
        return count();
    m_sending = true;
    m_retry->stop();
    // What this pass ends by a refusal (sendKeptFromBefore() tells it).
    refusedInPass().clear();
    // Each pass takes in marks of the earlier form, also those a send
    // without keeping left beside its copy (see CUnsentCharts::keep).
    m_adopted = false;
    adoptOldMarks();
    // Done before the list is taken, so that an item whose mark was made again goes out in this
    // same pass.
    const QString unreadable = repairUnreadable();
    if (!unreadable.isEmpty())
        emit signalUnreadable(unreadable);
    int left = 0;
    bool refused = false;
    for (const SItem& item : allItems()) {
        const int result = send(item);
        // Sent, or ended by the server's refusal: nothing waits.
        if (result == 0 || result == kRefused)
            continue;
        ++left;
        // Despite its name this marks ordinary failures, which may pass with time. Items changed
        // elsewhere, under way or not allowed are left waiting without arming the timer for them.
        refused = refused || (result != kChangedElsewhere && result != kUnderWay && result != kNotAllowed);
    }
    m_sending = false;
    // A try asked for meanwhile (the server back, a deferred retry) was this one.
    m_retry->stop();
    // With the server out of reach no timer is set, since setServerReachable() starts the next
    // try. A pass without ordinary failures resets the pause, so the next trouble begins with the
    // short one again.
    if (refused && m_reachable) {
        scheduleRetry();
    } else if (!refused) {
        m_pause = 0;
    }
    countLater();
    return left;
}

// Compares the items before and after one pass by key. If A is sent, B refused and C fails, then A
// is listed as finished, B as refused and C as waiting.
COutbox::SPass COutbox::sendKeptFromBefore()
{
    // An item is told by its words before the pass: a save of several steps
    // may name less (what is left of it) once the pass did some.
    QList<QPair<QString, QString>> before;
    for (const SItem& item : allItems())
        before.append({itemKey(item.kind, item.name), describe(item)});
    sendAll();
    SPass pass;
    QSet<QString> left;
    for (const SItem& item : allItems()) {
        pass.waiting << describe(item);
        left.insert(itemKey(item.kind, item.name));
    }
    // A refused item is gone, but not finished.
    for (const auto& one : std::exchange(refusedInPass(), {})) {
        pass.refused << one.second;
        left.insert(one.first);
    }
    // Whatever waited before and is neither waiting nor refused now has been dealt with.
    for (const auto& one : qAsConst(before))
        if (!left.contains(one.first))
            pass.finished << one.second;
    return pass;
}

namespace {

// An unreadable mark's item from the kind's local folder, for the kinds
// whose name alone tells where the file is and what it is.
bool repairByName(COutbox::EKind kind, const QString& name, COutbox::SItem* item)
{
    // Indexed by kind in the order of kKindNames; -1 means the name alone is not enough to rebuild
    // the item. The assertion below checks the length of the table, not its order. The three file
    // types equal those adoptOldMarks() gives the same kinds.
    static const int types[] = {-1, 3, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    static_assert(sizeof(types) / sizeof(types[0]) == kKindCount, "a file type for every kind");
    if (types[kind] < 0)
        return false;
    item->kind = kind;
    item->name = name;
    item->path = getImagesFolder() + QLatin1Char('/') + name;
    item->fileType = types[kind];
    return true;
}

} // namespace

int COutbox::markUnsentEdits()
{
    const QString& suffix = CServerCopyGuard::recordSuffix();
    int marked = 0;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const SSender sender = senders().value(kind);
        // Only kinds that name the folders of their local copies can be searched.
        if (!sender.copies)
            continue;
        for (const QString& folder : sender.copies()) {
            const QDir copies(folder);
            // Looks for the records beside the copies, not for the copies: chopping the suffix
            // from a record's name gives the file it belongs to.
            for (const QString& record : copies.entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name))
                if (markUnsentEdit(EKind(kind), copies.filePath(record.chopped(suffix.size()))))
                    ++marked;
        }
    }
    return marked;
}

// Returns true only when a new mark was written. An item that already waits is left as it is, so
// its base and waiting time are not overwritten.
bool COutbox::markUnsentEdit(EKind kind, const QString& path)
{
    if (kind < 0 || kind >= kKindCount)
        return false;
    const SSender sender = senders().value(kind);
    const QString name = QFileInfo(path).fileName();
    if (!isBareName(name) || !QFileInfo(path).isFile() || holds(kind, name) || !CServerCopyGuard::isEdited(path))
        return false;
    SItem item;
    // The rebuilt item must point at this very file. A copy of the same name in another folder
    // would otherwise be marked while a different file is sent.
    if (!(sender.repair ? sender.repair(name, &item) : repairByName(kind, name, &item)) || item.kind != kind
        || item.name != name || QFileInfo(item.path).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
        log(Logsink::Warning,
            QStringLiteral("Local copy differs from the server's known here, but cannot be sent: %1").arg(path));
        return false;
    }
    // Taken from the record and not from the edited file, so that the item names the server copy
    // the edit started from.
    item.base = CServerCopyGuard::recordedCopy(path);
    log(Logsink::Info, QStringLiteral("Local copy differs from the server's known here, kept unsent: %1").arg(path));
    return put(item, nullptr);
}

// Goes through the marks readMark() rejects and either builds the item anew from its local copy or
// renames the mark to end in ".unreadable", which the "*.json" listings no longer match. Returns
// the text for the user, empty when there was nothing to do.
QString COutbox::repairUnreadable()
{
    QStringList resent;
    QStringList setAside;
    QStringList copies;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const QDir marks(kindFolder(EKind(kind)));
        for (const QString& mark : marks.entryList({QLatin1Char('*') + kMarkSuffix}, QDir::Files, QDir::Name)) {
            const QString name = mark.chopped(kMarkSuffix.size());
            SItem item;
            // Readable marks need nothing, and a name put() would turn down is left alone.
            if (readMark(EKind(kind), name, &item) || !isBareName(name))
                continue;
            const QString path = marks.filePath(mark);
            log(Logsink::Warning, QStringLiteral("Outbox mark cannot be read: %1 (%2 bytes)")
                                      .arg(path, QString::number(QFileInfo(path).size())));
            const FRepair repair = senders().value(kind).repair;
            SItem made;
            // A kind's own repair function takes the place of the general one. Its result is used
            // only if it has the same kind and name and its file exists, as send() would drop an
            // item without its file.
            bool repaired = (repair ? repair(name, &made) : repairByName(EKind(kind), name, &made))
                            && made.kind == EKind(kind) && made.name == name && QFileInfo(made.path).isFile();
            if (repaired) {
                QFile::remove(path);
                // The time in the old mark could not be read, so unless the repair supplies one,
                // the item waits from now on.
                repaired = put(made, nullptr);
            }
            if (repaired) {
                log(Logsink::Info, QStringLiteral("Outbox mark made again from its local copy: %1").arg(made.path));
                resent << describe(made);
                continue;
            }
            // Set aside, so that it is not counted as waiting; the local copy stays.
            CDurableFile::move(path, path + QStringLiteral(".unreadable"));
            log(Logsink::Warning, QStringLiteral("Outbox mark set aside, its item cannot be sent: %1").arg(path));
            setAside << name;
            copies << QDir::toNativeSeparators(path + QStringLiteral(".unreadable"));
        }
    }
    QStringList text;
    if (!resent.isEmpty())
        text << msg("The record of unsent work on this computer could not be read for: %1. It is "
                    "sent again from its copy on this computer.")
                    .arg(resent.join(QStringLiteral(", ")));
    if (!setAside.isEmpty())
        text << msg("The record of unsent work on this computer could not be read for: %1. It "
                    "cannot be sent; what was found is kept as %2.")
                    .arg(setAside.join(QStringLiteral(", ")), copies.join(QStringLiteral(", ")));
    if (!text.isEmpty())
        countChanged();
    return text.join(QStringLiteral("\n\n"));
}

void COutbox::scheduleRetry()
{
    const int first = CWaits::outboxRetry();
    // The pause doubles up to kMaxPauseFactor times the first one. With a first pause of 1000 ms
    // the tries come after 1000, 2000, 4000, 8000 and then 16000 ms each time.
    m_pause = m_pause == 0 ? first : std::min(m_pause * 2, first * kMaxPauseFactor);
    log(Logsink::Info, QStringLiteral("Unsent work tried again in %1 ms").arg(m_pause));
    m_retry->start(m_pause);
}

void COutbox::armRetry()
{
    // A running timer is not started again, so a series of saves cannot keep pushing the next try
    // back. During a pass sendAll() decides about the timer itself at the end.
    if (!m_reachable || m_sending || m_retry->isActive())
        return;
    // Unlike scheduleRetry() this does not double the pause: a newly kept item is no failed try.
    if (m_pause == 0)
        m_pause = CWaits::outboxRetry();
    m_retry->start(m_pause);
}

void COutbox::setServerReachable(bool reachable)
{
    // Only the change from unreachable to reachable starts a try. Repeated reports of a reachable
    // server leave the grown pause and the running timer as they are.
    const bool back = reachable && !m_reachable;
    m_reachable = reachable;
    if (!reachable) {
        m_retry->stop();
        return;
    }
    if (back) {
        m_pause = 0;
        // Fires from the event loop right after this call returns, so the caller is not held up by
        // the sending.
        m_retry->start(0);
    }
}

QString COutbox::keptMessage(const QString& what, bool kept, const QString& localFolder)
{
    if (!kept) {
        // The folder named is the first one of the way to the outbox that refuses a file.
        QStringList folders;
        if (!localFolder.isEmpty())
            folders << localFolder;
        folders << folder();
        // Kinds without a folder are skipped, because canWriteInto() would create one just for the
        // test.
        for (int kind = 0; kind < kKindCount; ++kind)
            if (QFileInfo::exists(kindFolder(EKind(kind))))
                folders << kindFolder(EKind(kind));
        for (const QString& one : qAsConst(folders))
            if (!canWriteInto(one))
                return msg("%1 could not be saved: the folder %2 on this computer cannot be written.")
                    .arg(what, QDir::toNativeSeparators(one));
        // Reached when each folder accepts the test block now, so no folder is blamed.
        return msg("%1 could not be saved.").arg(what);
    }
    const QString when = instance().m_reachable
                             ? msg("will be sent again shortly and with the next save")
                             : msg("will be sent again with the next save or once the server is back");
    return msg("%1 could not be saved to the server. It is kept on this computer and %2.")
        .arg(what, when);
}

QString COutbox::waitingMessage(int count)
{
    // Passing true for kept skips the folder tests and gives only the wording.
    return keptMessage(msg("Work of an earlier session (%1 files)").arg(count), true);
}

QString COutbox::describe(const SItem& item)
{
    const FDescribe ownWords = senders().value(item.kind).describe;
    const QString what = ownWords ? ownWords(item) : kindWords(item);
    // An item without a valid time, such as one just rebuilt, is named without the "waiting since"
    // part.
    if (!item.created.isValid())
        return what;
    return msg("%1, waiting since %2")
        .arg(what, QLocale().toString(item.created, QLocale::ShortFormat));
}

void COutbox::adoptOldMarks()
{
    if (m_adopted)
        return;
    // Set before the work starts, so calls of items() or count() from within return at once.
    // sendAll() clears it to have the folders searched again in each pass.
    m_adopted = true;
    const FFolder images = &getImagesFolder;
    // The folders for charts and sharing settings come from their registered senders. Where none
    // is registered the function is empty and the row is skipped in the loop.
    const FFolder charts = senders().value(eChart).oldMarks;
    const FFolder layouts = &getViewerLayoutFolder;
    const FFolder custom = &getCustomLayoutFolder;
    const FFolder settings = senders().value(eSharingSetting).oldMarks;
    // The dot in each images pattern keeps its rows apart: "a.kavrtag.unsent" does not match
    // "*.tag.unsent", so a mark is adopted under one kind.
    const SOldMark old[] = {
        {images, QStringLiteral("*.kavrtag.unsent"), eTag, 3},
        {images, QStringLiteral("*.jpg.unsent"), eThumbnail, 1},
        {images, QStringLiteral("*.tag.unsent"), eCalibrationTag, 2},
        {charts, QStringLiteral("*.xml.unsent"), eChart, 0},
        {custom, QStringLiteral("*.lay.unsent"), eLayout, 14},
        {custom, QStringLiteral("*.png.unsent"), eLayout, 15},
        {layouts, QStringLiteral("*.unsent"), eLayout, 11},
        {settings, QStringLiteral("*.xml.unsent"), eSharingSetting, 11},
    };
    for (const SOldMark& from : old) {
        if (!from.folder)
            continue;
        const QDir dir(from.folder());
        for (const QString& mark : dir.entryList({from.pattern}, QDir::Files, QDir::Name)) {
            SItem item;
            item.kind = from.kind;
            // sizeof counts the closing zero as well, so 8 - 1 = 7 characters go and
            // "a.jpg.unsent" becomes "a.jpg".
            item.name = mark.chopped(int(sizeof(".unsent")) - 1);
            item.path = dir.filePath(item.name);
            item.fileType = from.fileType;
            QFile file(dir.filePath(mark));
            // A mark that cannot be opened gives empty text. Most kinds are adopted even so, as
            // the file beside the mark is what gets sent; a chart is not, since its number comes
            // from this text.
            const QByteArray text = file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
            file.close();
            if (from.kind == eThumbnail || from.kind == eCalibrationTag) {
                // These marks hold the image name as plain text, not as JSON.
                item.image = QString::fromUtf8(text);
            } else if (from.kind == eChart) {
                const QJsonObject chart = QJsonDocument::fromJson(text).object();
                item.chartNo = chart.value(QStringLiteral("chartNo")).toString();
                item.fileType = chart.value(QStringLiteral("fileType")).toInt();
                item.created = QDateTime::fromString(chart.value(QStringLiteral("created")).toString(), Qt::ISODate);
                // The copy a send that ended with the program had sent: looked for first.
                item.base = chart.value(QStringLiteral("base")).toString().toLatin1();
            } else if (from.kind == eLayout) {
                // A layout's mark left beside it names the server copy its edit was made on.
                item.base = QJsonDocument::fromJson(text).object().value(QStringLiteral("base")).toString().toLatin1();
            } else if (from.kind == eTag) {
                // The server copy the tag's edit was made on, as recorded beside it.
                QFile record(item.path + QStringLiteral(".server"));
                if (record.open(QIODevice::ReadOnly))
                    item.base = record.read(128).trimmed();
            }
            // The old mark goes only after put() has written the new one. If that fails it stays
            // where it is and the next pass tries to adopt it again.
            if (QFileInfo(item.path).isFile() && (from.kind != eChart || !item.chartNo.isEmpty()) && put(item))
                QFile::remove(dir.filePath(mark));
        }
    }
}

} // namespace kalvora
