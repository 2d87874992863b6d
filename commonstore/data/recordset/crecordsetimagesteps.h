#pragma once
// The saves of several steps on one image of a recordset, each one outbox
// item (kind eImageSteps) kept before its first step with the list of its
// steps, each step noted as done, and taken once the last is done:
// - an image's removal from a recordset: its row, its recordset thumbnail
//   and tracing tag, and for a lateral photo the recordset's simulation rows;
// - a simulation's deletion: its row, then its history in the tag of the
//   recordset's lateral image;
// - what a new tracing's save does after its tag: the simulation rows made
//   on the old tracing removed and the image's traced state. These wait for
//   the tag (an eTag item goes first): nothing of them goes before the
//   server holds the tag they belong to;
// - an image's delete from the server: its removal from each visit that
//   holds it, then the image itself.
// Left behind by a program that ended between two steps, the outbox runs
// the steps not done yet; a removal of what is gone already (the server's
// own "none") counts as done. A row's removal whose answer was lost is
// settled by the visit's rows: gone, it is done; still listed, it failed;
// unreadable, the save is kept for the outbox (kKeptUnfinished).

#include "commonstore_global.h"
#include "data/recordset/srecordsetkey.h"
#include "transfer/coutbox.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace kalvora {

class CRecordsetData;
class CRecordsetImage;
class IRecordsetImageHome;

class COMMONSTORE_EXPORT CRecordsetImageSteps
{
public:
    enum EStep {
        eRemoveRow,      // the image's row in the recordset
        eRemoveFile,     // a side file of it (recordset thumbnail, tracing tag)
        eRemovePlan,     // one simulation row of the recordset
        eRemovePlans,    // every simulation row, as listed when the step runs
        eTracedState,    // the image's traced flag and time
        eDeleteImage,    // the image itself on the server (its file and its record)
        eRemoveHistory,  // a simulation's history in the image's tag
    };
    enum EWhat { eRemoval, eTracing, eDeletion, eSimulationRemoval };

    // Not finished, and what is left kept in the outbox, which finishes it:
    // a step whose answer was lost and whose check could not read the
    // server, or a step after the first that the server did not take.
    static constexpr int kKeptUnfinished = -6121;
    // How a step stores the image's tag it changed; without one the tag is
    // stored as the outbox does (this edit merged onto another
    // workstation's copy where the server holds one stored since).
    using FStoreTag = std::function<EStoreResult(CRecordsetImage& image)>;

    struct SStep
    {
        EStep kind = eRemoveRow;
        int fileType = 0;  // eRemoveFile
        QString name;      // the file's or the simulation row's
        bool traced = false;
        QDateTime tracedAt;
        SRecordsetKey visit; // a deletion's row, file or plan step: its visit (else the save's)
    };
    // A visit that holds the image, with the image's modality there.
    struct SVisit
    {
        SRecordsetKey key;
        QString modality;
    };

    struct SSave
    {
        EWhat what = eRemoval;
        QString chartNo;
        SRecordsetKey key;
        QString fileName; // the image
        QString afterTag; // the tag whose item goes first (a tracing's)
        QList<SStep> steps;
    };

    // Kept and held (the outbox leaves it to the save under way): the
    // item's name, empty when it could not be kept.
    static QString keep(const SSave& save);
    // The steps of a removal of the image from `key`, for an image of that
    // modality (a lateral one takes the recordset's simulation rows along).
    static SSave removal(const QString& chartNo, const SRecordsetKey& key, const QString& fileName,
                         const QString& modality);
    // The removal of `fileName` (held as `held` in the hub's list) from the
    // recordset `key` of the hub's patient, kept before its first step: 0
    // once the image's row is removed (what follows it that the server did
    // not take is the outbox's), kKeptUnfinished when the row's answer was
    // lost and the visit's rows could not be read (the whole removal is the
    // outbox's), else the row's failure (the row still listed: nothing
    // done, nothing kept). A row found gone leaves the hub's list too.
    static int removeFromRecordset(IRecordsetImageHome* home, const SRecordsetKey& key, const CRecordsetImage& held,
                                   const QString& fileName);
    // The steps of the delete of `fileName` from the server: its removal from
    // each of `visits`, then the image itself.
    static SSave deletion(const QString& chartNo, const QString& fileName, const QList<SVisit>& visits);
    // That delete, kept before its first step and run on `home` (the hub's)
    // where given: 0 once every step is done, kKeptUnfinished when some of
    // it may be done and the rest is the outbox's, else the first step's
    // failure (nothing done, nothing kept).
    static int deleteFromServer(IRecordsetImageHome* home, const QString& chartNo, const QString& fileName,
                                const QList<SVisit>& visits);
    // The deletion of the simulation `name` of the recordset `key` of the
    // hub's patient: its row, then its history in the tag of `film` (the
    // recordset's lateral image; none: the row alone), kept before its
    // first step. 0 once the row is removed (what follows it that did not
    // end is the outbox's), else the row's failure (nothing done, nothing kept).
    static int removeSimulation(IRecordsetImageHome* home, const SRecordsetKey& key, const QString& name,
                                const QString& film, const FStoreTag& storeTag);
    // What a tracing's save of `fileName` does after its tag `tagName`:
    // the simulation rows `plans` removed (made on the old tracing), and
    // the traced state where it changes (`traced` differs from `wasTraced`).
    static SSave tracing(const QString& chartNo, const SRecordsetKey& key, const QString& fileName,
                         const QString& tagName, const QStringList& plans, bool traced, bool wasTraced,
                         const QDateTime& tracedAt);
    // After the tag's store (`save` kept before it as `name`, empty when
    // its mark could not be kept): stored, the steps run (0 when all are
    // done, also when there are none); kept unsent, they wait for the tag
    // in the outbox; not stored, nothing of them goes. The result of the
    // steps, -1 when they did not run.
    static int afterTag(const SSave& save, const QString& name, EStoreResult tagStore, IRecordsetImageHome* home);
    // Runs the steps not done yet, each noted as done: on `home` (the
    // hub's, whose lists then show it) where given, else on requests of its
    // own. 0 when all are done (the item is taken), else the failure (the
    // item is left to the outbox).
    static int run(const QString& name, IRecordsetImageHome* home);
    // One step of the kept save done by its caller.
    static void noteDone(const QString& name, int step);
    static void take(const QString& name);
    static void release(const QString& name);
    static bool holds(const QString& name);
    static SSave saveOf(const COutbox::SItem& item, int* done = nullptr);
    // The outbox's sender of the kind.
    static int send(const COutbox::SItem& item);

private:
    CRecordsetImageSteps() = delete;
    // The steps from `from` on; each noted done in the item `name` when it is kept.
    static int runSteps(const SSave& save, int from, const QString& name, IRecordsetImageHome* home,
                        const FStoreTag& storeTag = {});
    // Kept, run on `home`, taken when done or when its first step failed
    // for sure, else left to the outbox: the result, and in *done the steps done.
    static int runKept(const SSave& save, IRecordsetImageHome* home, int* done);
};

} // namespace kalvora
