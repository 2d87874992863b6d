/*
 * Keeps three kinds of consult work as held outbox items, so that work cut short can be finished
 * later: a new category with its files, files added to an existing category, and deletions. An
 * item's details are its whole state: what is asked for, plus "categoryId", "stored", "done" or
 * "refused" as the server confirms progress. While a save runs here its item is held; taking it
 * ends the matter, and releasing it leaves the rest to send(), which the outbox calls. send()
 * reads the noted progress and does only what is left, through CConsultDtMan for categories and
 * files and through runRemoval() for deletions. Progress must therefore be noted after the
 * server's confirmation and before the next step.
 */
#include "cconsultfoldersave.h"

#include "cconsultdtman.h"
#include "ccreatebase.h"
#include "chttpclient.h"
#include "consultds/cdeletecategoriesbyid.h"
#include "consultds/cdeletecontentsbyid.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "programfolders.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <functional>

using kalvora::COutbox;

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Consult", level, text); }

// What a save is; a mark without "what" is a folder's.
const QString kFiles = QStringLiteral("files");
// The value is written into marks and compared when they are read back, so a changed text would
// make send() treat a kept deletion as a save of files.
const QString kRemoval = QStringLiteral("removal");

constexpr int kContentFileType = 23;      // "SCU"
constexpr int kContentThumbnailType = 24; // "UTH"

// The contents of a deletion whose rows are removed.
int contentsRemoved(const QJsonObject& details)
{
    // Only row steps count, not the files that go with them. With the steps content, file, file,
    // content, file, file, category and "done" at 4, two contents are removed. The min() keeps the
    // loop inside the list when "done" is larger than the number of steps.
    const QJsonArray steps = details.value(QStringLiteral("steps")).toArray();
    const int done = std::min<int>(details.value(QStringLiteral("done")).toInt(), steps.size());
    int removed = 0;
    for (int i = 0; i < done; ++i)
        removed += steps.at(i).toObject().value(QStringLiteral("step")).toString() == QLatin1String("content") ? 1 : 0;
    return removed;
}

// A deletion the server refused for good: what it kept and what was done.
QString describeRefusal(const QJsonObject& details)
{
    // In a content's deletion "name" is the category and "contentName" the content; in a
    // category's deletion "name" is the category itself. The "content" flag is tested first,
    // because "refused" names only the kind of step and a content step occurs in both deletions.
    const QString name = details.value(QStringLiteral("name")).toString();
    const QString refused = details.value(QStringLiteral("refused")).toString();
    if (details.value(QStringLiteral("content")).toBool())
        return kalvora::msg("The consult content \"%1\" of category \"%2\" was not deleted: the server refused it. "
                            "Open the category to see the content as it is now.")
            .arg(details.value(QStringLiteral("contentName")).toString(), name);
    if (refused == QLatin1String("category"))
        return kalvora::msg("The consult category \"%1\" was not deleted: it holds contents or categories added on "
                            "another workstation meanwhile (or it was locked there). The %2 contents deleted here "
                            "stay deleted. Open the category to see what it holds now, and delete it again if it "
                            "should go.")
            .arg(name)
            .arg(contentsRemoved(details));
    return kalvora::msg("The consult category \"%1\" was not deleted: the server refused to delete one of its "
                        "contents. The %2 contents deleted before stay deleted. Open the category to see what it "
                        "holds now, and delete it again if it should go.")
        .arg(name)
        .arg(contentsRemoved(details));
}

// The text for one outbox item. A refused deletion is tested before the two plain deletion texts,
// because it still carries "what" as a removal and would otherwise read as one that is merely
// waiting.
QString describeSave(const COutbox::SItem& item)
{
    const QJsonObject& details = item.details;
    const QString name = details.value(QStringLiteral("name")).toString();
    const QString what = details.value(QStringLiteral("what")).toString();
    if (what == kRemoval && details.contains(QStringLiteral("refused")))
        return describeRefusal(details);
    if (what == kRemoval && details.value(QStringLiteral("content")).toBool())
        return kalvora::msg("Deletion of consult content \"%1\" of category \"%2\"")
            .arg(details.value(QStringLiteral("contentName")).toString(), name);
    if (what == kRemoval)
        return kalvora::msg("Deletion of consult category \"%1\" with its %2 contents")
            .arg(name)
            .arg(details.value(QStringLiteral("contents")).toInt());
    // Counts the whole list, files already stored included, so the number stays the same while a
    // save makes progress.
    const int files = details.value(QStringLiteral("files")).toArray().size();
    if (what == kFiles)
        return kalvora::msg("%1 files added to consult category \"%2\"").arg(files).arg(name);
    return kalvora::msg("Consult category \"%1\" with %2 files").arg(name).arg(files);
}

// The outbox finishes these saves through this.
[[maybe_unused]] const bool kSendsFolderSaves =
    COutbox::setSender(COutbox::eConsultCategory, {&CConsultFolderSave::send, &describeSave, {}, {}, {}});

// Changes the details of a held item under this file's outbox kind; all progress notes go through
// here. A copy of the details that the caller already has is not updated by it.
void note(const QString& attemptId, const std::function<void(QJsonObject&)>& change)
{
    COutbox::noteHeld(COutbox::eConsultCategory, attemptId, change);
}

// The category of that name on the server under `parent`: its id, 0 when
// there is none, -1 when the server could not be read.
int listedCategory(const QString& name, int parent)
{
    // The answer arrives by signal, but the manager emits it before the request returns. The
    // lambda may therefore write to these locals, and the connection must be cut before they go
    // out of scope.
    CConsultDtMan* man = CConsultDtMan::getInstance();
    bool read = false;
    SConsultCategory found;
    const auto connection = QObject::connect(man, &CConsultDtMan::signalCategoryReadyByName, man,
                                             [&](bool ok, SConsultCategory listed) {
                                                 read = ok;
                                                 found = listed;
                                             });
    man->requestCategoryByName(name);
    QObject::disconnect(connection);
    // `read` stays false when the lookup reports failure, which keeps "could not ask" (-1) apart
    // from "not there" (0). send() creates the category only on 0; taking a failed lookup for 0
    // could make a second one.
    if (!read)
        return -1;
    // Name and parent must both match: a category of the same name under another parent gives 0.
    return found.strCategoryName == name && found.nParentsId == parent ? found.nCategoryId : 0;
}

kprestclient::CHttpClient* httpClient() { return kalvora::CCommonstore::getInstance().getHttpClient(); }

// A deletion's steps, one name per kind as the mark keeps it.
enum EStep { eContentRow, eFile, eCategoryRow };
// Indexed by EStep, so the order must follow the enum. The texts are stored in marks and compared
// by runStep(), so renaming one makes deletions that are already kept unreadable.
const char* const kStepNames[] = {"content", "file", "category"};

// Builds one entry of "steps". A row step carries an id, as in {"step": "content", "id": 7}; a
// file step has no id but a file type and a name, which runStep() requires.
QJsonObject step(EStep kind, int id, int fileType = 0, const QString& name = QString())
{
    QJsonObject one {{QStringLiteral("step"), QLatin1String(kStepNames[kind])}};
    if (id != 0)
        one.insert(QStringLiteral("id"), id);
    if (kind == eFile) {
        one.insert(QStringLiteral("fileType"), fileType);
        one.insert(QStringLiteral("name"), name);
    }
    return one;
}

// A content's row first: its file goes only once no record points to it.
void appendContentSteps(const SConsultContent& content, QJsonArray* steps)
{
    // A content with a file gives three steps (row, file, thumbnail), one without a path just the
    // row.
    steps->append(step(eContentRow, content.nContentId));
    if (content.strContentFilePath.isEmpty())
        return;
    steps->append(step(eFile, 0, kContentFileType, content.strContentFilePath));
    steps->append(step(eFile, 0, kContentThumbnailType,
                       kalvora::CThumbnailManager::getContentThumbnailFileName(content.strContentFilePath)));
}

// Carries out one step and returns its end. The end starts as failed, so only a reported result
// can turn it into removed or refused. A missing id reads as 0 and fails the id > 0 tests, so such
// a step falls through to the warning at the bottom.
COutbox::ERemoval runStep(const QJsonObject& one)
{
    const QString kind = one.value(QStringLiteral("step")).toString();
    const int id = one.value(QStringLiteral("id")).toInt();
    COutbox::ERemoval end = COutbox::ERemoval::eFailed;
    if (kind == QLatin1String(kStepNames[eContentRow]) && id > 0) {
        auto* request = new kpquellarclient::consultds::CDeleteContentsByID(httpClient());
        request->nContentId = id;
        COutbox::removeOnServer(request, QStringLiteral("CDeleteContentsByID"), &end);
        return end;
    }
    if (kind == QLatin1String(kStepNames[eCategoryRow]) && id > 0) {
        auto* request = new kpquellarclient::consultds::CDeleteCategoriesByID(httpClient());
        request->nCategoryId = id;
        COutbox::removeOnServer(request, QStringLiteral("CDeleteCategoriesByID"), &end);
        return end;
    }
    const QString name = one.value(QStringLiteral("name")).toString();
    const int fileType = one.value(QStringLiteral("fileType")).toInt();
    // Only the two consult file types pass, so a mark with another type removes nothing. The local
    // thumbnail is deleted only when the name is a bare file name: "a/b.png" has the file name
    // "b.png" and is left alone, which keeps the removal inside the consult folder. Whether the
    // local file existed does not affect the step's end.
    if (kind == QLatin1String(kStepNames[eFile]) && !name.isEmpty()
        && (fileType == kContentFileType || fileType == kContentThumbnailType)) {
        // A thumbnail goes here too.
        if (fileType == kContentThumbnailType && QFileInfo(name).fileName() == name)
            QFile::remove(kalvora::getConsultFolder() + QLatin1Char('/') + name);
        COutbox::removeSystemFile(kalvora::CFileTransferHelper::fileTypeCode(fileType), name, &end);
        return end;
    }
    // A step this program cannot name is never taken for done.
    log(Logsink::Warning, QStringLiteral("A consult deletion's step cannot be read: %1").arg(kind));
    return COutbox::ERemoval::eFailed;
}

// The deletion's steps from its "done" on, each noted done while the save
// is kept (`kept`); 0 when all are done, COutbox::kRefused when the server
// refused a step for good (noted as "refused": what is done stays done, the
// rest is never sent), else -1. *done: how many are done.
int runRemoval(const QString& name, const QJsonObject& details, bool kept, int* done)
{
    // `details` is the state at the call; the notes made below go to the held item, and `*done`
    // alone carries the progress back to the caller.
    const QJsonArray steps = details.value(QStringLiteral("steps")).toArray();
    *done = details.value(QStringLiteral("done")).toInt();
    // Without a client nothing is sent, and *done still tells how far the deletion had come
    // before.
    if (!httpClient())
        return -1;
    // "done" is both a count and the index of the next step: with 2 of 7 done, the loop starts at
    // steps.at(2). On an early return *done points at the step that stopped it, which removeKept()
    // uses to name the refused one.
    for (; *done < steps.size(); ++*done) {
        const COutbox::ERemoval end = runStep(steps.at(*done).toObject());
        if (end == COutbox::ERemoval::eRefused) {
            log(Logsink::Warning,
                QStringLiteral("Step %1 of the consult deletion %2 refused by the server").arg(*done).arg(name));
            const QString refused = steps.at(*done).toObject().value(QStringLiteral("step")).toString();
            if (kept)
                note(name, [refused](QJsonObject& held) { held.insert(QStringLiteral("refused"), refused); });
            return COutbox::kRefused;
        }
        // Any end but removed stops the run. Going on would delete a file while its content's row
        // may still exist, or send the category's row before its contents are gone.
        if (end != COutbox::ERemoval::eRemoved) {
            log(Logsink::Warning, QStringLiteral("Step %1 of the consult deletion %2 not done").arg(*done).arg(name));
            return -1;
        }
        // Noted only after the server removed the step. If the program ends between the two, the
        // step is sent once more on the next run; noting it first could skip a step that was never
        // done.
        const int next = *done + 1;
        if (kept)
            note(name, [next](QJsonObject& held) { held.insert(QStringLiteral("done"), next); });
    }
    return 0;
}

// Runs a new deletion from its first step and settles its item: taken when nothing is to wait,
// released when the rest should be finished later. `refusal` may be null and is filled only when
// the server refused for good.
CConsultFolderSave::ERemoval removeKept(const QString& name, QJsonObject details, QString* refusal)
{
    details.insert(QStringLiteral("what"), kRemoval);
    details.insert(QStringLiteral("done"), 0);
    COutbox::SItem item;
    item.kind = COutbox::eConsultCategory;
    item.name = name;
    // The mark holds the whole deletion: it is the item's file.
    item.path = COutbox::markPath(COutbox::eConsultCategory, name);
    item.details = details;
    // Held before the first step is sent, so that an interruption at any later point leaves a
    // record of the steps. If holding fails, the deletion still runs, but without notes and with
    // nothing to resume.
    const bool kept = COutbox::keepHeld(item);
    if (!kept)
        log(Logsink::Warning, QStringLiteral("The consult deletion %1 is not kept on this computer").arg(name));
    int done = 0;
    const int result = runRemoval(name, details, kept, &done);
    // runRemoval() noted progress in the held item only, so "done" and "refused" are set in this
    // local copy as well, because describeRefusal() reads them from there.
    if (result == COutbox::kRefused) {
        // Refused for good: what was done stays done, nothing waits.
        details.insert(QStringLiteral("done"), done);
        details.insert(QStringLiteral("refused"),
                       details.value(QStringLiteral("steps")).toArray().at(done).toObject().value(QStringLiteral("step")));
        if (refusal)
            *refusal = describeRefusal(details);
        COutbox::takeHeld(COutbox::eConsultCategory, name);
        return CConsultFolderSave::ERemoval::eRefused;
    }
    // Only a kept deletion that stopped after at least one finished step goes on to wait. For
    // example, result -1 with 2 of 7 steps done is released below; the same result with none done
    // is dropped and reported as not removed, so the category or content is not deleted later
    // unasked.
    if (!kept || result == 0 || done == 0) {
        // Done, refused at its first step, or not kept: nothing waits.
        COutbox::takeHeld(COutbox::eConsultCategory, name);
        return result == 0 ? CConsultFolderSave::ERemoval::eRemoved : CConsultFolderSave::ERemoval::eNotRemoved;
    }
    // Gives up the hold but keeps the item with its "done" count, from which send() carries on.
    COutbox::releaseHeld(COutbox::eConsultCategory, name);
    return CConsultFolderSave::ERemoval::eKept;
}

} // namespace

// Records a new category and its files before anything is created, and returns whether the record
// is held. Both the identity and the name are required, as send() cannot repeat the create without
// them.
bool CConsultFolderSave::keep(const SSave& save)
{
    if (save.attemptId.isEmpty() || save.category.strCategoryName.isEmpty())
        return false;
    QString taken;
    // A failed lookup must not count as a free name. "nameWasFree" is true only when the server
    // answered and had no such category; otherwise send() does not adopt a category it finds under
    // this name, since it may be someone else's.
    const bool looked = CConsultDtMan::getInstance()->findCategoryNameOnServer(save.category.strCategoryName, &taken);
    COutbox::SItem item;
    item.kind = COutbox::eConsultCategory;
    item.name = save.attemptId;
    // The mark holds the whole save; the files stay where the user has them.
    item.path = COutbox::markPath(COutbox::eConsultCategory, save.attemptId);
    item.details = QJsonObject {{QStringLiteral("name"), save.category.strCategoryName},
                                {QStringLiteral("parentId"), save.category.nParentsId},
                                {QStringLiteral("type"), save.category.nCategoryType},
                                {QStringLiteral("attemptId"), save.attemptId},
                                {QStringLiteral("nameWasFree"), looked && taken.isEmpty()},
                                {QStringLiteral("files"), QJsonArray::fromStringList(save.files)}};
    return COutbox::keepHeld(item);
}

// Once the id is noted, send() skips the search and the create and goes straight to the files. It
// should be called as soon as the id is known, before files are stored.
void CConsultFolderSave::noteCategory(const QString& attemptId, int categoryId)
{
    note(attemptId, [categoryId](QJsonObject& details) { details.insert(QStringLiteral("categoryId"), categoryId); });
}

// Adds the path to "stored". send() compares these texts with "files" exactly, so the path must be
// passed as it stands in the save, not made absolute or otherwise rewritten.
void CConsultFolderSave::noteFile(const QString& attemptId, const QString& file)
{
    note(attemptId, [&file](QJsonObject& details) {
        QJsonArray stored = details.value(QStringLiteral("stored")).toArray();
        stored.append(file);
        details.insert(QStringLiteral("stored"), stored);
    });
}

// Ends the save with nothing left to wait, whether or not every file was stored.
void CConsultFolderSave::take(const QString& attemptId) { COutbox::takeHeld(COutbox::eConsultCategory, attemptId); }

// The counterpart of take(): the item stays and is left to the outbox to finish.
void CConsultFolderSave::release(const QString& attemptId)
{
    COutbox::releaseHeld(COutbox::eConsultCategory, attemptId);
}

bool CConsultFolderSave::holds(const QString& attemptId) { return COutbox::holds(COutbox::eConsultCategory, attemptId); }

// Stores files one by one and returns those not stored; a failure does not stop the rest. An empty
// `attemptId` means there is no held item, so nothing is noted. `doubts` may be null; it receives
// only the failures whose outcome is in doubt, with that outcome.
QStringList CConsultFolderSave::storeFiles(const QString& attemptId, int categoryId, const QStringList& files,
                                           QHash<QString, int>* doubts)
{
    CConsultDtMan* man = CConsultDtMan::getInstance();
    QStringList failed;
    for (const QString& file : files) {
        const QFileInfo info(file);
        // A missing file is returned as failed, so the caller can tell the user, yet also noted
        // under "stored", so that a later run does not wait for it.
        if (!info.isFile()) {
            // Gone from the user's folder since: nothing left to store.
            log(Logsink::Warning, QStringLiteral("A file of a consult save is gone: %1").arg(file));
            failed << file;
            if (!attemptId.isEmpty())
                noteFile(attemptId, file);
            continue;
        }
        // The content is named after the file without its last suffix: "knee.left.dcm" becomes
        // "knee.left".
        if (!man->addContent(categoryId, info.completeBaseName(), info.absoluteFilePath())) {
            failed << file;
            // The manager remembers the outcome of its last upload only, so it must be read before
            // the next file is added.
            if (doubts && kpquellarclient::CCreateBase::inDoubt(man->lastContentOutcome()))
                doubts->insert(file, man->lastContentOutcome());
            continue;
        }
        // Noted after each file, not once at the end, so a save cut short after two of five files
        // sends only the other three.
        if (!attemptId.isEmpty())
            noteFile(attemptId, file);
    }
    return failed;
}

// Adds files to a category that already exists. The item is held just for the duration of the
// call, to cover the program ending midway; failures are returned to the caller and not retried
// later.
QStringList CConsultFolderSave::addFiles(const SConsultCategory& category, const QStringList& files,
                                         QHash<QString, int>* doubts)
{
    // Returning the input list reports every file as not stored; an empty list comes back empty,
    // meaning no failure.
    if (category.nCategoryId <= 0 || files.isEmpty())
        return files;
    COutbox::SItem item;
    item.kind = COutbox::eConsultCategory;
    // The fresh identity serves as the item's name as well as its "attemptId", so send() notes
    // progress on this same item.
    item.name = kpquellarclient::CCreateBase::newAttemptId();
    item.path = COutbox::markPath(COutbox::eConsultCategory, item.name);
    // "categoryId" is known from the start here, so a resumed save never reaches the create in
    // send().
    item.details = QJsonObject {{QStringLiteral("what"), kFiles},
                                {QStringLiteral("name"), category.strCategoryName},
                                {QStringLiteral("parentId"), category.nParentsId},
                                {QStringLiteral("type"), category.nCategoryType},
                                {QStringLiteral("attemptId"), item.name},
                                {QStringLiteral("categoryId"), category.nCategoryId},
                                {QStringLiteral("files"), QJsonArray::fromStringList(files)}};
    const bool kept = COutbox::keepHeld(item);
    // When the item could not be kept, an empty identity is passed: the files are still stored,
    // only without notes.
    const QStringList failed = storeFiles(kept ? item.name : QString(), category.nCategoryId, files, doubts);
    // The user is told of every file not stored; what is left is done.
    take(item.name);
    return failed;
}

// Deletes one content with its file and thumbnail. An id of 0 or less belongs to no stored
// content, and runStep() would reject it as well.
CConsultFolderSave::ERemoval CConsultFolderSave::removeContent(const SConsultContent& content, QString* refusal)
{
    if (content.nContentId <= 0)
        return ERemoval::eNotRemoved;
    QJsonArray steps;
    appendContentSteps(content, &steps);
    // The category is looked up only for its name in the user's messages; the steps do not depend
    // on it.
    const SConsultCategory category = CConsultDtMan::getInstance()->findCategoryById(content.nCategoryId);
    // The item's name is built from the id, so deleting the same content again uses the same item.
    // The middle word keeps content 12 and category 12 apart.
    return removeKept(QStringLiteral("removal-content-%1").arg(content.nContentId),
                  {{QStringLiteral("content"), true},
                   {QStringLiteral("name"), category.strCategoryName},
                   {QStringLiteral("contentName"), content.strContentName},
                   {QStringLiteral("steps"), steps}},
                  refusal);
}

// Deletes a category and the given contents. `contents` has to be the full list as the caller
// knows it: a content missing from it gets no step here.
CConsultFolderSave::ERemoval CConsultFolderSave::removeCategory(const SConsultCategory& category,
                                                                const QVector<SConsultContent>& contents,
                                                                QString* refusal)
{
    if (category.nCategoryId <= 0)
        return ERemoval::eNotRemoved;
    QJsonArray steps;
    // The category's row goes last, after all its contents. Two contents, one with a file and one
    // without, give 3 + 1 + 1 = 5 steps.
    for (const SConsultContent& content : contents)
        appendContentSteps(content, &steps);
    steps.append(step(eCategoryRow, category.nCategoryId));
    return removeKept(QStringLiteral("removal-category-%1").arg(category.nCategoryId),
                  {{QStringLiteral("content"), false},
                   {QStringLiteral("name"), category.strCategoryName},
                   {QStringLiteral("contents"), contents.size()},
                   {QStringLiteral("steps"), steps}},
                  refusal);
}

// Finishes one kept item for the outbox. Returns 0 when nothing is left, COutbox::kUnderWay while
// a save still holds it, COutbox::kRefused for a deletion refused for good, the server's code when
// a create failed with one, and otherwise -1.
int CConsultFolderSave::send(const COutbox::SItem& item)
{
    // Must come first: a save still running here is sending the same steps or files, and working
    // on its item too would send them twice.
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    const QJsonObject& details = item.details;
    if (details.value(QStringLiteral("what")).toString() == kRemoval) {
        int done = 0;
        // Passed as kept, since the item itself is the record, so each further step is noted in
        // it.
        const int result = runRemoval(item.name, details, true, &done);
        if (result == 0)
            log(Logsink::Info, QStringLiteral("Consult deletion %1 finished after a restart").arg(item.name));
        return result;
    }
    CConsultDtMan* man = CConsultDtMan::getInstance();
    const QString attemptId = details.value(QStringLiteral("attemptId")).toString();
    SConsultCategory category;
    category.strCategoryName = details.value(QStringLiteral("name")).toString();
    category.nParentsId = details.value(QStringLiteral("parentId")).toInt();
    category.nCategoryType = details.value(QStringLiteral("type")).toInt();
    if (attemptId.isEmpty() || category.strCategoryName.isEmpty())
        return -1;
    // A missing "categoryId" reads as 0, which means the create was never confirmed; a save of
    // added files always has one.
    int id = details.value(QStringLiteral("categoryId")).toInt();
    if (id <= 0) {
        // Looks for a create of this name under the same parent whose answer was lost. If there is
        // one, the search by name is skipped and the create below settles it under the same
        // identity.
        bool unsettled = false;
        for (const CConsultDtMan::SUnsettledCreate& create : CConsultDtMan::unsettledCreates())
            unsettled = unsettled
                        || (!create.content && create.name == category.strCategoryName
                            && create.categoryId == category.nParentsId);
        // The program may have ended after the create was stored and before
        // that was noted: a category of a name that was free is this one.
        if (!unsettled && details.value(QStringLiteral("nameWasFree")).toBool()) {
            // Three results matter: an id is taken as this save's category, 0 leads on to the
            // create, and -1 stops here because creating without knowing could make a duplicate.
            id = listedCategory(category.strCategoryName, category.nParentsId);
            if (id < 0)
                return -1;
        }
        if (id <= 0) {
            // The create of the same identity settles one whose answer was lost first.
            bool stored = false;
            SConsultCategory made;
            // The signal is emitted before createCategory() returns, so `stored` and `made` are
            // set when they are read below; without a signal `stored` stays false.
            const auto connection = QObject::connect(man, &CConsultDtMan::signalPostCategories, man,
                                                     [&](bool ok, SConsultCategory posted) {
                                                         stored = ok;
                                                         made = posted;
                                                     });
            man->createCategory(category, attemptId);
            QObject::disconnect(connection);
            // The server's own code is passed on when there is one, and -1 stands for a failure
            // without a code.
            if (!stored)
                return man->lastCreateCode() != 0 ? man->lastCreateCode() : -1;
            // Searched under the name in the answer, not the one asked for, because the category
            // may have been stored with "(n)" added to make the name unique.
            id = listedCategory(made.strCategoryName, category.nParentsId);
            if (id <= 0)
                return -1;
        }
        // Noted before the first file is sent; if a file fails below, the next run then finds the
        // id and creates nothing.
        noteCategory(attemptId, id);
        log(Logsink::Info, QStringLiteral("Consult category %1 stored after a restart").arg(category.strCategoryName));
    }
    // What is left is "files" without "stored": with a, b and c listed and a stored, b and c are
    // sent. The order of "files" is kept.
    QSet<QString> stored;
    for (const QJsonValue& file : details.value(QStringLiteral("stored")).toArray())
        stored.insert(file.toString());
    QStringList left;
    for (const QJsonValue& value : details.value(QStringLiteral("files")).toArray())
        if (!stored.contains(value.toString()))
            left << value.toString();
    // A file gone from the user's folder is noted: nothing of it waits.
    for (const QString& file : storeFiles(attemptId, id, left))
        if (QFileInfo(file).isFile())
            return -1;
    // Reached when each remaining file was stored or no longer exists. A file that still exists
    // but could not be stored returns -1 above, while those that succeeded are already noted.
    return 0;
}
