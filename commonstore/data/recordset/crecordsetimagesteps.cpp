/*
 * Carries out image changes that take several server requests: removing an image from a visit,
 * deleting it, finishing a tracing, deleting a simulation. Such a change becomes a save with a
 * list of steps, which keep writes to the outbox before the first request goes out. runSteps works
 * through the list in order, notes after a finished step how many are done and stops at the first
 * that fails. The save is then taken from the outbox or released to it, and send later resumes at
 * the noted step. A step may therefore run again after it took effect.
 */
#include "data/recordset/crecordsetimagesteps.h"

#include "analysis/zezedor/canalysiscodes.h"
#include "appfolders.h"
#include "chttpclient.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/crecordsetimagelist.h"
#include "data/recordset/irecordsetimagehome.h"
#include "data/recordset/zezedor/cdeleterecordsetimages.h"
#include "fs/cdeletefilesbytypeandpath.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "thumbnail/thumbnailnames.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "vtosto/crecordsetvtosto.h"
#include "vtosto/crecordsetvtostolist.h"
#include "vtosto/zezedor/cdeletevtostodata.h"
#include "x9ds/cdeleteimagesbyfileandchartno.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>

namespace kalvora {

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

kprestclient::CHttpClient* httpClient() { return CCommonstore::getInstance().getHttpClient(); }

constexpr int kThumbnailFileType = 1;

// One name per step kind, as the mark keeps it.
const char* const kStepNames[] = {"row", "file", "plan", "plans", "traced", "image", "history"};
// Both tables are indexed by the enum values and read back through indexOf, so their order must
// follow EStep and EWhat. The words are stored in the marks: renaming a step word makes saveOf
// give up on a mark that holds the old one, and an unknown kind of save reads as a removal.
const char* const kWhatNames[] = {"removal", "tracing", "deletion", "simulation"};

template <int N>
int indexOf(const char* const (&names)[N], const QString& text)
{
    for (int i = 0; i < N; ++i)
        if (text == QLatin1String(names[i]))
            return i;
    return -1;
}

// The name is the same for the same change, so it finds the same mark again. The line breaks keep
// the parts apart: number 1 with file 2a and number 12 with file a would otherwise both read 12a.
// The hash gives 40 hex digits whatever characters the file name holds, which suits a name used in
// a path.
QString itemName(CRecordsetImageSteps::EWhat what, const QString& chartNo, const SRecordsetKey& key,
                 const QString& fileName)
{
    const QString identity = chartNo + QLatin1Char('\n') + key.createdDate.toString(Qt::ISODate) + QLatin1Char('\n')
                             + QString::number(key.number) + QLatin1Char('\n') + fileName;
    return QLatin1String(kWhatNames[what]) + QLatin1Char('_')
           + QString::fromLatin1(QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// A removal's request: 0, COutbox::kRefused for the server's refusal for good, else -1.
int removeResult(int result, COutbox::ERemoval end)
{
    // Other results are folded into -1, so a caller can tell the final refusal from a failure
    // worth another try.
    return result == 0 ? 0 : end == COutbox::ERemoval::eRefused ? COutbox::kRefused : -1;
}

QString describeSteps(const COutbox::SItem& item)
{
    const CRecordsetImageSteps::SSave save = CRecordsetImageSteps::saveOf(item);
    const QString date = save.key.createdDate.toString(QStringLiteral("yyyy-MM-dd"));
    if (item.details.contains(QStringLiteral("refused")))
        return msg("The server refused a step of the %1 of image %2 of patient %3, so it was not finished; what "
                   "was done before stays done. Open the patient's images to see what the server holds, and do "
                   "it again there.")
            .arg(msg(save.what == CRecordsetImageSteps::eSimulationRemoval ? "deletion of a simulation"
                     : save.what == CRecordsetImageSteps::eTracing         ? "tracing"
                     : save.what == CRecordsetImageSteps::eDeletion        ? "deletion"
                                                                           : "removal from its visit"),
                 save.fileName, save.chartNo);
    // The first step of such a save removes the simulation's row and carries its name; a mark that
    // saveOf could not read has no steps.
    if (save.what == CRecordsetImageSteps::eSimulationRemoval)
        return msg("Deletion of simulation %1 of image %2 of patient %3")
            .arg(save.steps.isEmpty() ? QString() : save.steps.first().name, save.fileName, save.chartNo);
    if (save.what == CRecordsetImageSteps::eTracing)
        return msg("Tracing of image %1 of the visit of %2 of patient %3 (its simulation plans and traced state)")
            .arg(save.fileName, date, save.chartNo);
    if (save.what == CRecordsetImageSteps::eDeletion)
        return msg("Deletion of image %1 of patient %2 from the server").arg(save.fileName, save.chartNo);
    return msg("Removal of image %1 from the visit of %2 of patient %3").arg(save.fileName, date, save.chartNo);
}

// The outbox finishes these saves through this.
[[maybe_unused]] const bool kSendsImageSteps =
    COutbox::setSender(COutbox::eImageSteps, {&CRecordsetImageSteps::send, &describeSteps, {}, {}, {}});

QString dateText(const SRecordsetKey& key) { return key.createdDate.toString(QStringLiteral("yyyy-MM-dd")); }

CRecordsetImageSteps::SStep step(CRecordsetImageSteps::EStep kind, int fileType = 0, const QString& name = QString(),
                                 const SRecordsetKey& visit = SRecordsetKey())
{
    CRecordsetImageSteps::SStep made;
    made.kind = kind;
    made.fileType = fileType;
    made.name = name;
    made.visit = visit;
    return made;
}

// The visit a step works on.
SRecordsetKey visitOf(const CRecordsetImageSteps::SSave& save, const CRecordsetImageSteps::SStep& step)
{
    // A deletion has no key of its own and names the visit in its row, file and plan steps; the
    // other saves leave the visit unset.
    return step.visit.isValid() ? step.visit : save.key;
}

int removeRow(const QString& chartNo, const SRecordsetKey& key, const QString& fileName)
{
    auto* request = new kpquellarclient::zezedor::CDeleteRecordsetImages(httpClient());
    request->chartNo = chartNo;
    request->createdDate = dateText(key);
    request->seqNo = key.number;
    request->fileName = fileName;
    COutbox::ERemoval end = COutbox::ERemoval::eFailed;
    const int result = COutbox::removeOnServer(request, QStringLiteral("CDeleteRecordsetImages"), &end);
    return removeResult(result, end);
}

// Whether the visit's rows, as the server reads them now, list the image.
enum class ERow { eListed, eGone, eUnreadable };
// A new list starts as not loaded, so this asks the server instead of relying on images held in
// memory. A default image with an empty file name means the row is gone.
ERow rowOnServer(const QString& chartNo, const SRecordsetKey& key, const QString& fileName)
{
    CRecordsetImageList listed(httpClient());
    listed.setChartNo(chartNo);
    if (listed.loadDataFromServer(key) != 0 || listed.getState() != AData::eLoaded)
        return ERow::eUnreadable;
    return listed.getRecordsetImageByFilename(fileName).getFileName().isEmpty() ? ERow::eGone : ERow::eListed;
}

// The image's row in the visit, through the hub's list where given (which
// then shows it). Not answered as removed, the visit's rows settle it.
int removeRowStep(const CRecordsetImageSteps::SSave& save, const SRecordsetKey& key, IRecordsetImageHome* home)
{
    // A failed answer may mean that the row is gone already, for instance when the reply was lost
    // or the step runs a second time. The server's list decides: gone counts as done, listed keeps
    // the failure.
    const int result = home ? home->removeImageFromRecordsetByFileNameOnServer(key, save.fileName)
                            : removeRow(save.chartNo, key, save.fileName);
    if (result == 0)
        return 0;
    switch (rowOnServer(save.chartNo, key, save.fileName)) {
    case ERow::eGone:
        log(Logsink::Info, QStringLiteral("The row of %1 in %2 is gone from the server: removed")
                               .arg(save.fileName, dateText(key)));
        return 0;
    case ERow::eListed: return result;
    case ERow::eUnreadable:
        log(Logsink::Warning, QStringLiteral("The removal of the row of %1 in %2 may have been stored; its visit "
                                             "could not be read")
                                  .arg(save.fileName, dateText(key)));
        // A plain -1 would let runKept drop the save when this is its first step; kKeptUnfinished
        // keeps it waiting.
        return CRecordsetImageSteps::kKeptUnfinished;
    }
    return result;
}

int removePlan(const QString& chartNo, const SRecordsetKey& key, const QString& name)
{
    auto* request = new kpquellarclient::zezedor::CDeleteVTOSTOData(httpClient());
    request->chartNo = chartNo;
    request->createdDate = dateText(key);
    request->seqNo = key.number;
    request->dataName = name;
    COutbox::ERemoval end = COutbox::ERemoval::eFailed;
    const int result = COutbox::removeOnServer(request, QStringLiteral("CDeleteVTOSTOData"), &end);
    return removeResult(result, end);
}

// Through the hub's list where it holds one (which then shows it), else,
// and on its failure, on a request of its own.
int removePlanRow(const QString& chartNo, const SRecordsetKey& key, const QString& name, IRecordsetImageHome* home)
{
    // The hub's failure is not final: the second request tells a refusal for good from a failure,
    // so the step's result comes from there.
    if (home && home->removeRecordsetVTOSTODataByNameFromServer(key, name) == 0)
        return 0;
    return removePlan(chartNo, key, name);
}

// The image itself; its answer lost, the save is kept (a delete again finds it gone).
int deleteImage(const CRecordsetImageSteps::SSave& save)
{
    auto* request = new kpquellarclient::x9ds::CDeleteImagesByFileAndChartNo(httpClient());
    request->fileName = save.fileName;
    request->chartNo = save.chartNo;
    COutbox::ERemoval end = COutbox::ERemoval::eFailed;
    const int result = COutbox::removeOnServer(request, QStringLiteral("CDeleteImagesByFileAndChartNo"), &end);
    if (result == 0)
        log(Logsink::Info, QStringLiteral("CDeleteImagesByFileAndChartNo : A patient image has been deleted. "
                                          "(ChartNo : %1) (File Name : %2).")
                               .arg(save.chartNo, save.fileName));
    // A lost answer is checked before removeResult would make it -1. For a deletion without visits
    // this is the first step, and runKept would drop the save on a plain -1 although the image may
    // be gone.
    return end == COutbox::ERemoval::eLost ? CRecordsetImageSteps::kKeptUnfinished : removeResult(result, end);
}

int removeFile(int fileType, const QString& name)
{
    // The local copy and its unsent change go with it.
    const QString local = getImagesFolder() + QLatin1Char('/') + name;
    // Removed before the request and whatever it brings, so a repeated step finds no local file
    // and goes on to the server.
    if (QFile::exists(local))
        QFile::remove(local);
    if (fileType == CTagFileManager::kTagFileType)
        CTagFileManager::setUnsent(name, false);
    auto* request = new kpquellarclient::fs::CDeleteFilesByTypeAndPath(httpClient());
    request->type = CFileTransferHelper::fileTypeCode(fileType);
    request->path = name;
    COutbox::ERemoval end = COutbox::ERemoval::eFailed;
    const int result = COutbox::removeOnServer(request, QStringLiteral("CDeleteFilesByTypeAndPath"), &end);
    return removeResult(result, end);
}

// Loads the patient's recordsets and the visit's images afresh and sends the image back with its
// traced flag and time changed. Data that cannot be read gives -1 and leaves the step to a later
// run. An image that already has the wanted state gives 0 without an update, so the step can be
// repeated.
int storeTracedState(const CRecordsetImageSteps::SSave& save, const CRecordsetImageSteps::SStep& step)
{
    // On the record the server holds now: every other field as it is there.
    CRecordsetData data(httpClient());
    data.setChartNo(save.chartNo);
    if (data.loadRecordsetsFromServer() != 0 || data.isRecordsetListUnreadable())
        return -1;
    data.loadRecordsetImagesFromServer(save.key);
    if (!data.readyRecordsetImages(save.key))
        return -1;
    CRecordsetImage image = data.getRecordsetImageByFileName(save.key, save.fileName);
    // Removed from the recordset since: nothing to mark.
    if (image.getFileName().isEmpty() || image.isTraced() == step.traced)
        return 0;
    image.setTraced(step.traced);
    image.setTracedDateTime(step.tracedAt);
    return data.updateRecordsetImageOnServer(save.key, image, false);
}

// Stored as the outbox stores a tag: this edit merged onto another
// workstation's copy stored since, its own change kept where both changed.
EStoreResult storeTagMerging(CRecordsetImage& image)
{
    const EStoreResult result = image.storeKVATag(false);
    if (result != EStoreResult::eChangedElsewhere)
        return result;
    // The callback agrees to whatever it is handed, so the merge goes ahead without asking the
    // user.
    if (!image.mergeKVATagOntoServers([](const QStringList&) { return true; }))
        return result;
    // One more try. If the tag changed elsewhere again in between, that result goes back to the
    // caller as not stored. A success is reported as eMerged, so that the caller can tell it from
    // a plain store.
    const EStoreResult merged = image.storeKVATag(false);
    return merged == EStoreResult::eStored ? EStoreResult::eMerged : merged;
}

// The simulation's history gone from the image's tag: the hub's image
// where given (its views then show it), else the tag read here; done when
// the tag holds none of that name, or once its store is stored or kept.
int removeHistory(const CRecordsetImageSteps::SSave& save, const QString& plan, IRecordsetImageHome* home,
                  const CRecordsetImageSteps::FStoreTag& storeTag)
{
    CRecordsetImage image = home ? home->getRecordsetImageByFileName(save.key, save.fileName) : CRecordsetImage();
    if (image.getFileName().isEmpty())
        image.setFileName(save.fileName);
    const QSharedPointer<CTagInfo> tag = image.getKVATag(save.key, false);
    // A tag that could not be had may still hold the history, so the step stays undone.
    if (!tag)
        return -1;
    bool held = false;
    // Several histories may carry the name. With two of them the loop runs twice and then finds an
    // empty name; held records that the tag was changed and must be stored.
    while (!tag->getSimulation()->getWarpingHistoryList(plan).getName().isEmpty()) {
        tag->removeSimulationByName(plan);
        held = true;
    }
    if (!held)
        return 0;
    const EStoreResult stored = storeTag ? storeTag(image) : storeTagMerging(image);
    return stored == EStoreResult::eStored || stored == EStoreResult::eMerged || stored == EStoreResult::eKeptUnsent
               ? 0
               : -1;
}

// Picks the work for the step's kind. 0 means done and any other value stops the save in runSteps;
// runKept and deleteFromServer treat kKeptUnfinished apart from the plain failures.
int runStep(const CRecordsetImageSteps::SSave& save, const CRecordsetImageSteps::SStep& step, IRecordsetImageHome* home,
            const CRecordsetImageSteps::FStoreTag& storeTag)
{
    const SRecordsetKey key = visitOf(save, step);
    switch (step.kind) {
    case CRecordsetImageSteps::eRemoveRow: return removeRowStep(save, key, home);
    case CRecordsetImageSteps::eRemoveFile: {
        const int result = removeFile(step.fileType, step.name);
        log(Logsink::Warning, QStringLiteral("removeFromRecordset : remove recordset %1:%2(%3)")
                                  .arg(step.fileType == kThumbnailFileType ? QStringLiteral("thumbnail")
                                                                           : QStringLiteral("kalvora tag file"),
                                       step.name, QString::number(result)));
        return result;
    }
    case CRecordsetImageSteps::eRemovePlan: return removePlanRow(save.chartNo, key, step.name, home);
    case CRecordsetImageSteps::eRemovePlans: {
        // The plans are listed by the server when the step runs, not when the save was made. If
        // the second of three fails, the step counts as undone, and its next run lists the two
        // that are left.
        CRecordsetVTOSTOList listed(httpClient());
        listed.setChartNo(save.chartNo);
        if (listed.loadDataFromServer(key) != 0 || listed.getState() != AData::eLoaded)
            return -1;
        for (const CRecordsetVTOSTO& entry : listed.getRecordsetVTOSTODataList()) {
            const int removed = removePlanRow(save.chartNo, key, entry.getName(), home);
            if (removed != 0)
                return removed == COutbox::kRefused ? removed : -1;
        }
        return 0;
    }
    case CRecordsetImageSteps::eTracedState: return storeTracedState(save, step);
    case CRecordsetImageSteps::eDeleteImage: return deleteImage(save);
    case CRecordsetImageSteps::eRemoveHistory: return removeHistory(save, step.name, home, storeTag);
    }
    return -1;
}

} // namespace

// The row comes first: if its removal fails for sure, runKept drops the save with the thumbnail,
// the tag file and the plans untouched.
CRecordsetImageSteps::SSave CRecordsetImageSteps::removal(const QString& chartNo, const SRecordsetKey& key,
                                                         const QString& fileName, const QString& modality)
{
    SSave save;
    save.what = eRemoval;
    save.chartNo = chartNo;
    save.key = key;
    save.fileName = fileName;
    save.steps.append(step(eRemoveRow));
    save.steps.append(step(eRemoveFile, kThumbnailFileType, thumbnailnames::ofRecordset(fileName, key)));
    save.steps.append(step(eRemoveFile, CTagFileManager::kTagFileType,
                           CTagFileManager::getKVATagFileName(key.createdDate, key.number, fileName)));
    // The recordset's simulation rows are made on its lateral image.
    if (modality == kpquellarclient::zezedor::CAnalysisCodes::modalityName(0))
        save.steps.append(step(eRemovePlans));
    return save;
}

// Strings together the removal steps of the visits and puts the image itself last. A visit with
// the modality at index 0 gives four steps, another three; one of each makes 4 + 3 + 1 = 8. The
// save's key stays invalid, which keep and runSteps accept for a deletion alone.
CRecordsetImageSteps::SSave CRecordsetImageSteps::deletion(const QString& chartNo, const QString& fileName,
                                                          const QList<SVisit>& visits)
{
    SSave save;
    save.what = eDeletion;
    save.chartNo = chartNo;
    save.fileName = fileName;
    for (const SVisit& visit : visits) {
        // An invalid key would make visitOf fall back to the save's key, which a deletion does not
        // have.
        if (!visit.key.isValid())
            continue;
        for (SStep one : removal(chartNo, visit.key, fileName, visit.modality).steps) {
            one.visit = visit.key;
            save.steps.append(one);
        }
    }
    save.steps.append(step(eDeleteImage));
    return save;
}

// Runs a new save at once and decides who finishes it. done must not be null, and the save needs
// at least one step. done receives the number of finished steps, or 1 on the unkept path once the
// first step succeeded, which tells callers that something took effect.
int CRecordsetImageSteps::runKept(const SSave& save, IRecordsetImageHome* home, int* done)
{
    *done = 0;
    const QString name = keep(save);
    if (name.isEmpty()) {
        // Not kept (a full disk): the steps go all the same, unkept.
        log(Logsink::Warning, QStringLiteral("The %1 of %2 is not kept on this computer")
                                  .arg(QLatin1String(kWhatNames[save.what]), save.fileName));
        // The first step runs by itself so that its failure can be told from a later one, as no
        // mark keeps the count.
        const int result = runStep(save, save.steps.first(), home, {});
        if (result != 0)
            return result;
        *done = 1;
        return runSteps(save, 1, QString(), home);
    }
    const int result = run(name, home);
    // run returns no count, so it is read back from the mark: with the third of four steps failed,
    // done becomes 2 and the save is released.
    COutbox::SItem item;
    if (result != 0 && COutbox::find(COutbox::eImageSteps, name, &item))
        saveOf(item, done);
    else if (result == 0)
        *done = save.steps.size();
    // kKeptUnfinished is excepted because the first step may have taken effect; dropping the mark
    // would leave the remaining steps undone.
    if (result == 0 || (*done == 0 && result != kKeptUnfinished)) {
        // Done, or refused at its first step for sure: nothing waits.
        take(name);
        return result;
    }
    release(name);
    return result;
}

namespace {

// Where the hub's list still shows a row the steps found gone, it reads the visit again.
void showRemovedRows(const CRecordsetImageSteps::SSave& save, IRecordsetImageHome* home, int done)
{
    CRecordsetData* hub = CCommonstore::getInstance().getRecordsetData();
    if (!hub || static_cast<IRecordsetImageHome*>(hub) != home)
        return;
    for (int i = 0; i < done && i < save.steps.size(); ++i) {
        const CRecordsetImageSteps::SStep& one = save.steps.at(i);
        const SRecordsetKey key = visitOf(save, one);
        // A row removed through the hub's list is no longer shown there, so the reload is spared
        // for it.
        if (one.kind != CRecordsetImageSteps::eRemoveRow || hub->getRecordsetImageByFileName(key, save.fileName).getFileName().isEmpty())
            continue;
        hub->clearRecordsetImages(key);
        hub->loadRecordsetImagesFromServer(key);
    }
}

} // namespace

// An empty visits list leaves a save with the image's deletion as its one step. Callers get 0, the
// plain failure when nothing was done, or kKeptUnfinished: with two of eight steps done and the
// third answered by -1, they see kKeptUnfinished, not -1.
int CRecordsetImageSteps::deleteFromServer(IRecordsetImageHome* home, const QString& chartNo, const QString& fileName,
                                           const QList<SVisit>& visits)
{
    if (chartNo.isEmpty() || fileName.isEmpty())
        return -1;
    const SSave save = deletion(chartNo, fileName, visits);
    int done = 0;
    const int result = runKept(save, home, &done);
    showRemovedRows(save, home, done);
    if (result == 0 || (done == 0 && result != kKeptUnfinished))
        return result;
    return kKeptUnfinished;
}

// home must be the hub itself, because the chart number is taken from there. held is used for its
// modality, which decides whether the visit's plans go too.
int CRecordsetImageSteps::removeFromRecordset(IRecordsetImageHome* home, const SRecordsetKey& key,
                                              const CRecordsetImage& held, const QString& fileName)
{
    CRecordsetData* hub = CCommonstore::getInstance().getRecordsetData();
    if (!home || !hub || static_cast<IRecordsetImageHome*>(hub) != home || fileName.isEmpty())
        return -1;
    const SSave save = removal(hub->getChartNo(), key, fileName, held.getModality());
    int done = 0;
    const int result = runKept(save, home, &done);
    showRemovedRows(save, home, done);
    // The row removed, what follows that the server did not take is the outbox's.
    return done > 0 ? 0 : result;
}

// The simulation's row is removed through home here instead of as a step, so the caller sees the
// result of that request unchanged. The history in the image's tag follows as step 1, through
// storeTag if one is given. Once the row is gone the answer is 0 even if the history has to wait.
int CRecordsetImageSteps::removeSimulation(IRecordsetImageHome* home, const SRecordsetKey& key, const QString& name,
                                           const QString& film, const FStoreTag& storeTag)
{
    CRecordsetData* hub = CCommonstore::getInstance().getRecordsetData();
    if (!home || !hub || static_cast<IRecordsetImageHome*>(hub) != home || name.isEmpty())
        return -1;
    // Without a lateral image no tag holds its history: the row alone.
    if (film.isEmpty())
        return home->removeRecordsetVTOSTODataByNameFromServer(key, name);
    SSave save;
    save.what = eSimulationRemoval;
    save.chartNo = hub->getChartNo();
    save.key = key;
    save.fileName = film;
    // The plan's row is listed as step 0 although this call removes it itself: a mark left after
    // an interruption then starts with the row if it was not noted as done.
    save.steps.append(step(eRemovePlan, 0, name));
    save.steps.append(step(eRemoveHistory, 0, name));
    const QString kept = keep(save);
    if (kept.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("The deletion of simulation %1 is not kept on this computer").arg(name));
        const int result = home->removeRecordsetVTOSTODataByNameFromServer(key, name);
        if (result == 0)
            runSteps(save, 1, QString(), home, storeTag);
        return result;
    }
    // The row's own failure is told as it is; the hub's list then shows it.
    const int row = home->removeRecordsetVTOSTODataByNameFromServer(key, name);
    // The history is not touched while the row's removal fails, so the mark goes too.
    if (row != 0) {
        take(kept);
        return row;
    }
    noteDone(kept, 1);
    if (runSteps(save, 1, kept, home, storeTag) == 0)
        take(kept);
    else
        release(kept);
    return 0;
}

// Plans A and B with a change from untraced to traced give three steps: two removals, then the
// traced state. With no plans and no change the list is empty, keep returns no name, and afterTag
// answers by the tag's store alone. tagName is kept so that send can wait for that tag.
CRecordsetImageSteps::SSave CRecordsetImageSteps::tracing(const QString& chartNo, const SRecordsetKey& key,
                                                         const QString& fileName, const QString& tagName,
                                                         const QStringList& plans, bool traced, bool wasTraced,
                                                         const QDateTime& tracedAt)
{
    SSave save;
    save.what = eTracing;
    save.chartNo = chartNo;
    save.key = key;
    save.fileName = fileName;
    save.afterTag = tagName;
    for (const QString& plan : plans)
        save.steps.append(step(eRemovePlan, 0, plan));
    if (traced != wasTraced) {
        SStep state = step(eTracedState);
        state.traced = traced;
        state.tracedAt = tracedAt;
        save.steps.append(state);
    }
    return save;
}

// Finishes a tracing once the outcome of the tag's store is known; name is what keep returned for
// the same save. The steps run here when the tag reached the server. The result is 0 only if the
// tag was stored and every step is done.
int CRecordsetImageSteps::afterTag(const SSave& save, const QString& name, EStoreResult tagStore,
                                   IRecordsetImageHome* home)
{
    const bool stored = tagStore == EStoreResult::eStored || tagStore == EStoreResult::eMerged;
    if (save.steps.isEmpty())
        return stored ? 0 : -1;
    if (name.isEmpty())
        // Not kept (a full disk): the steps go all the same, unkept.
        return stored ? runSteps(save, 0, QString(), home) : -1;
    if (stored) {
        const int result = run(name, home);
        if (result == 0)
            take(name);
        else
            release(name);
        return result;
    }
    // A tag kept unsent is still to be sent, so its steps are left to the outbox, where send holds
    // them back until then. With any other failure the steps would follow a tag the server never
    // got, and the mark is taken away.
    if (tagStore == EStoreResult::eKeptUnsent)
        release(name);
    else
        take(name);
    return -1;
}

// Writes the save as one JSON mark and returns the item's name, or an empty string if the save is
// incomplete or could not be written. Until take or release it is held, and send leaves a held
// item alone. saveOf reads the same fields back, so the two must change together.
QString CRecordsetImageSteps::keep(const SSave& save)
{
    if (save.chartNo.isEmpty() || (!save.key.isValid() && save.what != eDeletion) || save.fileName.isEmpty()
        || save.steps.isEmpty())
        return QString();
    COutbox::SItem item;
    item.kind = COutbox::eImageSteps;
    // A simulation's deletion is one per simulation of the image.
    item.name = itemName(save.what, save.chartNo, save.key,
                         save.what == eSimulationRemoval ? save.fileName + QLatin1Char('\n') + save.steps.first().name
                                                         : save.fileName);
    // The mark holds the whole save: it is the item's file.
    item.path = COutbox::markPath(COutbox::eImageSteps, item.name);
    item.chartNo = save.chartNo;
    item.image = save.fileName;
    QJsonArray steps;
    // Fields a step does not use are left out; on reading they come back as 0, empty text, false
    // or an invalid date.
    for (const SStep& step : save.steps) {
        QJsonObject one {{QStringLiteral("step"), QLatin1String(kStepNames[step.kind])}};
        if (step.kind == eRemoveFile)
            one.insert(QStringLiteral("fileType"), step.fileType);
        if (!step.name.isEmpty())
            one.insert(QStringLiteral("name"), step.name);
        if (step.kind == eTracedState) {
            one.insert(QStringLiteral("traced"), step.traced);
            one.insert(QStringLiteral("tracedAt"), step.tracedAt.toString(Qt::ISODate));
        }
        if (step.visit.isValid()) {
            one.insert(QStringLiteral("recordsetDate"), step.visit.createdDate.toString(Qt::ISODate));
            one.insert(QStringLiteral("recordsetNumber"), step.visit.number);
        }
        steps.append(one);
    }
    item.details = QJsonObject {{QStringLiteral("what"), QLatin1String(kWhatNames[save.what])},
                                {QStringLiteral("recordsetDate"), save.key.createdDate.toString(Qt::ISODate)},
                                {QStringLiteral("recordsetNumber"), save.key.number},
                                {QStringLiteral("fileName"), save.fileName},
                                {QStringLiteral("steps"), steps},
                                {QStringLiteral("done"), 0}};
    if (!save.afterTag.isEmpty())
        item.details.insert(QStringLiteral("afterTag"), save.afterTag);
    return COutbox::keepHeld(item) ? item.name : QString();
}

// Rebuilds the save that keep wrote. done, where given, receives the index of the first step still
// to run.
CRecordsetImageSteps::SSave CRecordsetImageSteps::saveOf(const COutbox::SItem& item, int* done)
{
    SSave save;
    const int what = indexOf(kWhatNames, item.details.value(QStringLiteral("what")).toString());
    save.what = what < 0 ? eRemoval : EWhat(what);
    save.chartNo = item.chartNo;
    save.key = SRecordsetKey(QDate::fromString(item.details.value(QStringLiteral("recordsetDate")).toString(), Qt::ISODate),
                             item.details.value(QStringLiteral("recordsetNumber")).toInt());
    save.fileName = item.details.value(QStringLiteral("fileName")).toString();
    save.afterTag = item.details.value(QStringLiteral("afterTag")).toString();
    for (const QJsonValue& value : item.details.value(QStringLiteral("steps")).toArray()) {
        const QJsonObject one = value.toObject();
        const int kind = indexOf(kStepNames, one.value(QStringLiteral("step")).toString());
        if (kind < 0) {
            // A step this program cannot name: the save is not run at all.
            save.steps.clear();
            // Empty steps alone would pass as success, since runSteps would find nothing to do and
            // return 0; the empty file name makes it return -1.
            save.fileName.clear();
            break;
        }
        SStep read = step(EStep(kind), one.value(QStringLiteral("fileType")).toInt(), one.value(QStringLiteral("name")).toString(),
                          SRecordsetKey(QDate::fromString(one.value(QStringLiteral("recordsetDate")).toString(), Qt::ISODate),
                                        one.value(QStringLiteral("recordsetNumber")).toInt()));
        read.traced = one.value(QStringLiteral("traced")).toBool();
        read.tracedAt = QDateTime::fromString(one.value(QStringLiteral("tracedAt")).toString(), Qt::ISODate);
        save.steps.append(read);
    }
    if (done)
        *done = item.details.value(QStringLiteral("done")).toInt();
    return save;
}

// Works from the mark, not from a save in memory, so it resumes where the last noted step ended.
// Without a mark the answer is -1.
int CRecordsetImageSteps::run(const QString& name, IRecordsetImageHome* home)
{
    COutbox::SItem item;
    if (!COutbox::find(COutbox::eImageSteps, name, &item))
        return -1;
    int done = 0;
    const SSave save = saveOf(item, &done);
    return runSteps(save, done, name, home);
}

// from is the index of the first step to run. An empty name means the save is not kept, and then
// neither progress nor a refusal is noted. With from at the end of the list there is nothing left
// and the answer is 0.
int CRecordsetImageSteps::runSteps(const SSave& save, int from, const QString& name, IRecordsetImageHome* home,
                                   const FStoreTag& storeTag)
{
    if (save.fileName.isEmpty() || save.chartNo.isEmpty() || (!save.key.isValid() && save.what != eDeletion)
        || !httpClient())
        return -1;
    for (int step = from; step < save.steps.size(); ++step) {
        const int result = runStep(save, save.steps.at(step), home, storeTag);
        if (result != 0) {
            log(Logsink::Warning, QStringLiteral("Step %1 of %2 of %3 not done (%4)")
                                      .arg(QLatin1String(kStepNames[save.steps.at(step).kind]),
                                           QLatin1String(kWhatNames[save.what]), save.fileName, QString::number(result)));
            // Refused for good: the save ends there, named in its words.
            if (result == COutbox::kRefused && !name.isEmpty())
                COutbox::noteHeld(COutbox::eImageSteps, name,
                                  [step](QJsonObject& details) { details.insert(QStringLiteral("refused"), step); });
            return result;
        }
        // Index 2 finished is noted as 3, where a later run begins. If the program ends between
        // the step and the note, the step runs again; removeRowStep and storeTracedState can then
        // answer 0 for work already done.
        if (!name.isEmpty())
            noteDone(name, step + 1);
    }
    return 0;
}

void CRecordsetImageSteps::noteDone(const QString& name, int step)
{
    COutbox::noteHeld(COutbox::eImageSteps, name,
                      [step](QJsonObject& details) { details.insert(QStringLiteral("done"), step); });
}

void CRecordsetImageSteps::take(const QString& name) { COutbox::takeHeld(COutbox::eImageSteps, name); }

// Hands an unfinished save to the outbox; after this send may run it.
void CRecordsetImageSteps::release(const QString& name) { COutbox::releaseHeld(COutbox::eImageSteps, name); }

bool CRecordsetImageSteps::holds(const QString& name) { return COutbox::holds(COutbox::eImageSteps, name); }

// The outbox calls this for a waiting item. kUnderWay keeps a save that is still running here from
// being run a second time beside itself.
int CRecordsetImageSteps::send(const COutbox::SItem& item)
{
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    const SSave save = saveOf(item);
    // What follows a tag waits for the server to hold the tag.
    if (!save.afterTag.isEmpty() && COutbox::holds(COutbox::eTag, save.afterTag))
        return -1;
    // No home is given: rows and plans go by requests of their own and the tag is read by file
    // name, so the hub's lists are not touched.
    const int result = run(item.name, nullptr);
    if (result == 0)
        log(Logsink::Info, QStringLiteral("The %1 of %2 of %3 finished after a restart")
                               .arg(QLatin1String(kWhatNames[save.what]), save.fileName, save.chartNo));
    return result;
}

// The visit is that of the key passed in; the copy of the image held there supplies the modality.
int CRecordsetImage::removeFromRecordset(SRecordsetKey key)
{
    if (!key.isValid()) {
        log(Logsink::Warning, QStringLiteral("removeFromRecordset : invalid Recordset key"));
        return -1;
    }
    IRecordsetImageHome* data = IRecordsetImageHome::current();
    if (!data)
        return -1;
    const int result = CRecordsetImageSteps::removeFromRecordset(
        data, key, data->getRecordsetImageByFileName(key, m_fileName), m_fileName);
    // Kept in the outbox, which finishes it and counts it as waiting work.
    return result == CRecordsetImageSteps::kKeptUnfinished ? 0 : result;
}

} // namespace kalvora
