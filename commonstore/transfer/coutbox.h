#pragma once
// Work the server has not taken yet: image tags, recordset thumbnails,
// calibration tags, patient charts, layouts, the shared settings and the
// saves of several steps (a plan, a new patient or recordset, a consult
// category, files added to one or a consult deletion, a patient package's
// import, an image's edit or removal, a simulation's deletion, a layout's
// deletion, a split of a schedule series, a captured image's or a 3D
// photo's store, an image import's changes, the practice and
// superimposition settings). An item is a local file and
// a mark "<app data>/Outbox/<kind>/<name>.json" naming what it is, where it
// goes and which server copy its edit was made on; the mark outlives the
// program and goes once the server took the file.
//
// Items are sent once each: at start-up once logged in, when the server is
// back, again after a refusal with a growing pause while the server answers,
// and with the next save of the same item (by the store that saves it).

#include "commonstore_global.h"
#include "transfer/cdurablegroup.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QTimer;

namespace kpquellarclient {
class CApiBase;
}

namespace kalvora {

// What a save of a file the user edits did.
enum class EStoreResult {
    eStored,           // the server holds this workstation's copy
    eKeptOther,        // another workstation's copy stays on the server and is shown here
    eKeptUnsent,       // kept on this computer, in the outbox
    eFailed,           // not even kept
    eChangedElsewhere, // another workstation stored another copy since this edit's was read: nothing done, ask
    eMerged,           // this workstation's changes stored onto another workstation's copy: show what is stored
};

class COMMONSTORE_EXPORT COutbox : public QObject
{
    Q_OBJECT
public:
    // Sending order: an imported image before the tags and thumbnails its
    // steps make, a layout's thumbnail after its layout, so kinds and their
    // items go in this order; a save of several steps (a simulation plan's
    // row after its tag) after the files its steps send; a patient package's
    // import after the patient it goes into; an image's edit after the
    // tags and thumbnails its steps kept as items of their own; a change of
    // the clinic's schedules (a series split: its new parts, then the
    // series); the several steps on a recordset image (a removal, what a
    // tracing's save does after its tag); a captured image's and a 3D
    // photo's store (each an upload, its row and its side files); an image
    // import's changes other than its new images; then the settings
    // dialog's saves of the clinic's records (chairs, clinic, hours) and of
    // the superimposition definitions. The analysis editor keeps its own
    // saves of several steps (a race dialog's changes, an analysis import)
    // in its own application data folder, apart from the program's.
    enum EKind { eImport, eTag, eThumbnail, eCalibrationTag, eChart, eLayout, ePlan, ePatient, eRecordset, eConsultCategory,
                 eSharingSetting, ePatientImport, eRaceChanges, eAnalysisImport, eImageEdit, eScheduleChange,
                 eImageSteps, eCapturedImage, e3DPhoto, eImportChanges, ePracticeSettings, eSuperimpositionSettings };

    struct SItem
    {
        EKind kind = eTag;
        QString name;     // the file's name here and, unless sent anew, on the server
        QString path;     // the local file
        QString image;    // the image it belongs to (thumbnail, calibration tag)
        QString chartNo;  // a chart's patient
        int fileType = 0; // the server's file type
        QByteArray base;  // the server copy the edit was made on (see CServerCopyGuard); empty: unknown
        QDateTime created;
        QJsonObject details; // what the kind's sender keeps beyond these (an import's slot and steps)
    };

    // A sender's answer when another workstation stored another copy since
    // the item's base: the item waits for its next save, which asks.
    static constexpr int kChangedElsewhere = -6110;
    // A send of an item that is on its way already: nothing sent again, the
    // send under way decides.
    static constexpr int kUnderWay = -6111;
    // A sender's answer when the server refused the item in words it gives
    // every later try as well (CApiBase::isServersRefusal()): the item ends,
    // what its steps did stays done, and the user is told the item's words
    // (its sender's, read after the send: its sender notes there what was
    // refused). Never tried again. A failure a sender does not name is
    // taken for one when the last request of its send got the server's
    // refusal for good (kpquellarclient::CRefusalWatch; a 403 waits): its
    // words then say so.
    static constexpr int kRefused = -6112;
    // A sender's answer when the user logged in may not send the item (its
    // words say who may): it waits, not tried again before the next start
    // or the next pass asked for.
    static constexpr int kNotAllowed = -6113;

    // Sends one item: 0 when the server took it, else a failure code.
    using FSender = std::function<int(const SItem& item)>;
    // What an item is, for the user ("Chart %1 of patient %2").
    using FDescribe = std::function<QString(const SItem& item)>;
    // Where the files of a kind were kept with their marks of earlier
    // versions ("<file>.unsent" beside the file).
    using FFolder = std::function<QString()>;
    // The item of a mark that cannot be read, made again from what this
    // computer holds beside its local copy; false when that cannot be done.
    using FRepair = std::function<bool(const QString& name, SItem* item)>;
    // The folders of a kind's local copies whose server copy is recorded
    // beside them (CServerCopyGuard::recordCopy).
    using FCopies = std::function<QStringList()>;

    // How a kind is sent, registered by the sender of the kind (the outbox
    // knows none). Without `describe` an item is named by its kind; `oldMarks`
    // names the folder of the kind's marks of earlier versions where that is
    // not the images or the layouts folder.
    struct SSender
    {
        FSender send;
        FDescribe describe;
        FFolder oldMarks;
        FRepair repair; // without one, the kind's local folder and file type (tags, thumbnails, layouts)
        FCopies copies; // where a local copy that differs from its recorded server copy is unsent work
    };

    static COutbox& instance();

    // Keeps the item (replacing one of the same kind and name); false when
    // its mark did not reach the disk (a full disk, a folder that refuses
    // it): the item is not kept, its sender sends it straight away and the
    // user is told (failedKeeps()). A failed mark never fails `group`.
    // With a group the mark is made durable by the group's commit; without
    // one, by itself (the current scope's group, when one is open).
    static bool put(const SItem& item, CDurableGroup* group = CDurableGroup::current());
    // How many puts of this run could not keep their item.
    static int failedKeeps();
    // What the user is told of work that went out, or was tried, without
    // being kept first: not kept across a restart, and why.
    static QString notKeptMessage();
    static void take(EKind kind, const QString& name);
    static bool holds(EKind kind, const QString& name);
    static bool find(EKind kind, const QString& name, SItem* item);
    // A save of several steps that its own window carries out is kept as one
    // item while it runs: the item is held, and the outbox leaves a held item
    // to that save (its sender answers kUnderWay while heldBySave()). What
    // the program did not live to finish is finished by the outbox.
    static bool keepHeld(const SItem& item);
    // Changes the kept item's details (a step done); nothing when it is gone.
    // False when the note did not reach the disk (or the item is gone).
    static bool noteHeld(EKind kind, const QString& name, const std::function<void(QJsonObject&)>& change);
    // How one step of a kept item's "steps" list ended.
    enum class EStepEnd {
        eDone,
        eWaits,   // for the user's choice
        eFailed,  // a later try may pass
        eRefused, // by the server, for good (CApiBase::isServersRefusal()): never run again
    };
    // The steps of `item` (its details' "steps", each an object) not done
    // or refused yet, run in order by `run`; each noted in the kept item as
    // it ends ("done", "waits" for the user's choice, or "refused"). -1
    // while a step failed, else kChangedElsewhere while steps wait, else
    // kRefused when the server refused a step (the item's words name it),
    // else 0.
    static int runKeptSteps(const SItem& item, const std::function<EStepEnd(const QJsonObject& step)>& run);
    // The save finished: the item is taken.
    static void takeHeld(EKind kind, const QString& name);
    // The save ended undone: the item is left to the outbox.
    static void releaseHeld(EKind kind, const QString& name);
    static bool heldBySave(const SItem& item);
    static QList<SItem> items(EKind kind);
    // Reads every kind's folder; countLater() does it off the UI thread and
    // tells the count with signalWaitingChanged.
    static int count();
    void countLater();
    // The waiting items whose marks cannot be read (an empty or damaged
    // file): each made again from its local copy where its kind can, else
    // set aside ("<mark>.unreadable") with its local copy left in place.
    // What the user is told of them; empty when every mark read.
    QString repairUnreadable();
    // Every local copy of a kind's folders (SSender::copies) that is an edit
    // of the server copy recorded beside it (CServerCopyGuard::isEdited) and
    // has no mark: an edit whose mark could not be kept, or whose send the
    // program did not live to end. Each is put with that server copy as its
    // base (its item made as a mark that cannot be read is), so no download
    // replaces it. Run before the outbox is counted at start-up; the number marked.
    static int markUnsentEdits();
    // The same for one local copy of a kind (before a download would replace
    // it): true when it is an edit and was put now.
    static bool markUnsentEdit(EKind kind, const QString& path);
    static QString folder();
    // Where the item's mark is kept.
    static QString markPath(EKind kind, const QString& name);

    static void setSender(EKind kind, FSender sender);
    // True, so that a sender registers itself from its own translation unit:
    // `const bool registered = COutbox::setSender(...)`.
    static bool setSender(EKind kind, SSender sender);
    // Sends one item as sendAll does; 0 when sent (and taken), kUnderWay
    // when a send of it has not ended yet.
    static int send(const SItem& item);
    // How a removal ended.
    enum class ERemoval {
        eRemoved, // removed, or the server's own "none" (removed already)
        eLost,    // no answer, or a network error without the server's code: it may have been removed
        eRefused, // the server's own refusal, given to every try (CApiBase::isServersRefusal())
        eFailed,  // another failure: a later try may pass
    };
    // A removal step of a save of several steps: sends the request (taking
    // it over) and waits for it; 0 when the server removed it or answered in
    // its own words that it holds none (removed already, by an earlier try
    // whose answer was lost), else a failure. Safe to repeat. In *end how
    // it ended.
    static int removeOnServer(kpquellarclient::CApiBase* request, const QString& requestName,
                              ERemoval* end = nullptr);
    // removeOnServer() of the system file of that type (its three-letter
    // code, CFileTransferHelper::fileTypeCode()) and name.
    static int removeSystemFile(const QString& typeCode, const QString& name, ERemoval* end = nullptr);

    // Sends every item once; the number still waiting. A refusal while the
    // server answers is tried again after a growing pause, whatever window
    // is open; a try that falls into a save's or load's wait (user input
    // held) follows it.
    int sendAll();
    // The first pass of a run over what an earlier run left: sendAll(), and
    // what it finished and what still waits, as describe() names them.
    struct SPass
    {
        QStringList finished;
        QStringList waiting;
        QStringList refused; // ended by the server's refusal (kRefused), each in its item's words
    };
    SPass sendKeptFromBefore();
    // Whether the server answers (the server check's view of it). Back: sent at once.
    void setServerReachable(bool reachable);
    bool isServerReachable() const { return m_reachable; }

    // The one message of a save the server did not take: `what` is e.g.
    // "The tracing of X.dcm"; `kept` whether it is in the outbox. Not kept,
    // a `localFolder` that cannot be written, else an outbox folder that
    // cannot, is named as the cause.
    static QString keptMessage(const QString& what, bool kept, const QString& localFolder = QString());
    // What the user is told while items wait (after a start-up that could not send them all).
    static QString waitingMessage(int count);
    // What an item is, for the user: "Tracing 20240201_0001_rs20240201_1.kavrtag".
    static QString describe(const SItem& item);
    // Every waiting item, in sending order.
    static QList<SItem> allItems();
    // Whether the user is yet to be told that this waiting item is kept:
    // true once per item (until the server took it), false after.
    static bool tellOnce(EKind kind, const QString& name);

signals:
    // The number of waiting items changed: once per pass of the event loop
    // for the puts and takes of that pass, counted off the UI thread.
    void signalWaitingChanged(int count);
    // Marks that could not be read were found (repairUnreadable()): what the user is told.
    void signalUnreadable(const QString& text);
    // A put could not keep its item (its mark did not reach the disk): what
    // the user is told at once, also while the item's send is still under way.
    void signalNotKept(const QString& text);
    // An item the server refused for good ended (kRefused): what the user is
    // told, the item's words.
    void signalRefused(const QString& text);

private:
    COutbox();
    // A put or take changed the count: told once the program's loop runs.
    void countChanged();
    // After a send that was refused: the pause grows.
    void scheduleRetry();
    // An item waits: tried again after the present pause, unless a try is due.
    void armRetry();
    void adoptOldMarks();

    QTimer* m_retry = nullptr;
    int m_pause = 0;
    bool m_reachable = true;
    bool m_sending = false;
    bool m_adopted = false;
    std::atomic<bool> m_countDue {false};
    bool m_counting = false;  // a count runs on a worker
    bool m_countAgain = false; // and another is due after it
};

} // namespace kalvora
