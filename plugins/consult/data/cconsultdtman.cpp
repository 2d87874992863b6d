/*
 * Runs the consult module's categories, contents, content files and patient search against the
 * server. A method typically builds a request, blocks in wait() until there is a reply, a failure
 * or a timeout, and then emits a signal; the checks and the file upload answer by return value
 * instead. getCategories() fills the category tree that findCategoryById() later reads. Creates
 * whose result stayed unknown are remembered by name, so that a retry sends the same name. Renames
 * first look at the server's current name, for which strStoredName keeps the untranslated text
 * beside the displayed one.
 */
#include "cconsultdtman.h"

#include "cdurablefile.h"

#include "fs/cpostsysfiles.h"

#include "cconsulttitletable.h"
#include "appfolders.h"
#include "chttpclient.h"
#include "consultds/cdeletecategoriesbyid.h"
#include "consultds/cdeletecontentsbyid.h"
#include "consultds/cgetcartedcategories.h"
#include "consultds/cgetcategories.h"
#include "consultds/cgetcategoriesbyname.h"
#include "consultds/cgetcontentsbyrecentlyaccessedandispremium.h"
#include "consultds/cgetfavoritedcontentsbyispremium.h"
#include "consultds/cpatchcategoriesbyidandnewname.h"
#include "consultds/cpatchcontentsbyidandnewname.h"
#include "consultds/cpostcategories.h"
#include "consultds/cpostcontentsbycategoryid.h"
#include "consultds/cputcartedcategoriesbyidandiscarted.h"
#include "consultds/cputcontentsbyidforlastaccess.h"
#include "consultds/cputfavoritedcategoriesbycontentidandisfavorite.h"
#include "cwaits.h"
#include "fs/cpostsysfiles.h"
#include "transfer/cblockingcall.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "x9ds/cpostpatientsforconditionp2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

using namespace kpquellarclient::consultds;
using kalvora::CCommonstore;

namespace {

constexpr int kContentThumbnailType = 24; // "UTH"

void logInfo(const QString& text) { Logsink::GetInstance().Log("Consult", Logsink::Info, text); }

// Asked of the store for each request rather than kept, so nothing here holds on to a client.
kprestclient::CHttpClient* httpClient() { return CCommonstore::getInstance().getHttpClient(); }

bool matchesWhole(const QString& pattern, const QString& text)
{
    // hasMatch() accepts a match anywhere in the text, so the whole-text match comes from the ^
    // and $ the callers write into their patterns. Case is ignored: "PDF" matches "^(pdf)$".
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(text).hasMatch();
}

// A name from the server that stays inside the folder it is put in.
bool isBareFileName(const QString& name)
{
    // Both kinds of slash are refused on every platform. Dots inside a name are fine: "a..b.jpg"
    // passes, ".." alone does not.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

CConsultDtMan* CConsultDtMan::getInstance()
{
    static CConsultDtMan manager; // one for the library's lifetime
    return &manager;
}

CConsultDtMan::CConsultDtMan()
{
    // Queued connections look argument types up by the name written in the signal or slot
    // signature, so SConsultContent is registered under both of its spellings. Dropping one would
    // break the queued connections that use it.
    qRegisterMetaType<SConsultCategory>("SConsultCategory");
    qRegisterMetaType<QVector<SConsultCategory>>("QVector<SConsultCategory>");
    qRegisterMetaType<SConsultContent>("SConsultContent");
    qRegisterMetaType<SConsultContent>("consultds::SConsultContent");
    qRegisterMetaType<QVector<SConsultContent>>("QVector<SConsultContent>");
    qRegisterMetaType<SSearchedPatient>("SSearchedPatient");
    qRegisterMetaType<QVector<SSearchedPatient>>("QVector<SSearchedPatient>");
}

// Sends the request and blocks until it is answered or the wait gives up. onReply runs only for a
// reply without error and before this returns, so callers may capture locals by reference; they
// copy results out there, and none reads the request afterwards. failureFormat takes the network
// error as %1 and the server's error as %2. failureCode is written only on a failure, not on a
// timeout or a refusal, so callers preset it.
CConsultDtMan::EWait CConsultDtMan::wait(kpquellarclient::CApiBase* request, const std::function<void()>& onReply,
                                         const char* failureFormat, int* failureCode)
{
    // Stands as the result when the callback never runs.
    EWait outcome = EWait::eTimeout;
    // A reply after the wait reaches nothing: the wait aborts the request.
    const kalvora::SServerWait answer = kalvora::CBlockingCall::wait(
        request, kalvora::CWaits::consult(), [] {}, [&](bool bNoError, int networkError, int errorCode) {
            if (bNoError) {
                outcome = EWait::eReply;
                if (onReply)
                    onReply();
            } else {
                outcome = EWait::eFailure;
                logInfo(QString::fromLatin1(failureFormat).arg(networkError).arg(errorCode));
                if (failureCode)
                    *failureCode = errorCode;
            }
        });
    // Tested before the timeout: an unsent request also leaves the outcome at eTimeout and would
    // be logged as a server that did not respond.
    if (!answer.sent)
        return EWait::eRefused;
    if (outcome == EWait::eTimeout)
        logInfo(QStringLiteral(" : Not responding"));
    return outcome;
}

// ---- categories ----

QVector<SConsultCategory> CConsultDtMan::withoutDuplicates(QVector<SConsultCategory> list)
{
    // Walking from the end lets removeAt() shift only entries already handled. Of two equal names
    // the later one goes: with "Smile" and "smile" under parent 5, i = 1 finds j = 0 and the
    // second is removed.
    for (int i = list.size() - 1; i >= 0; --i) {
        const SConsultCategory& a = list.at(i);
        for (int j = 0; j < list.size(); ++j) {
            if (j == i)
                continue;
            const SConsultCategory& b = list.at(j);
            // Equal names may stay only when both have a parent and the parents differ, such as 5
            // and 7. A category at the root (parent 0) counts as a duplicate of the same name in
            // any folder.
            const bool differentFolders = a.nParentsId > 0 && b.nParentsId > 0 && a.nParentsId != b.nParentsId;
            if (!differentFolders && a.strCategoryName.compare(b.strCategoryName, Qt::CaseInsensitive) == 0) {
                // Invalidates the reference a, so the inner loop must be left at once.
                list.removeAt(i);
                break;
            }
        }
    }
    return list;
}

namespace {

QStandardItem* categoryItem(const SConsultCategory& category)
{
    auto* item = new QStandardItem; // the model or its parent item takes it over
    // Only this role is set, no display text; getItemCategory() reads the category back from it.
    item->setData(QVariant::fromValue(category), CConsultDtMan::kCategoryRole);
    return item;
}

// Takes the first category of `list` whose parent is `parentId` out into `taken`.
bool takeFirstChild(QVector<SConsultCategory>* list, int parentId, SConsultCategory* taken)
{
    // Taking the entry out of the list is what ends the callers' while loops: each successful call
    // shortens the list, so even categories naming each other as parent cannot keep them running.
    for (int i = 0; i < list->size(); ++i) {
        if (list->at(i).nParentsId == parentId) {
            *taken = list->takeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace

// Rebuilds the tree from a flat list in which parent 0 means root level. The root pass comes first
// because the id of the user category is needed to find its children. Basic and favorites live in
// their own items outside the model, so clear() does not touch them and they keep their old
// category when the list lacks one. Only two levels below the user category are placed; deeper
// entries stay in the list and are not shown.
void CConsultDtMan::buildCategoryTree(QVector<SConsultCategory> list)
{
    // Deletes the model's items, so pointers to them from before this call are no longer valid.
    m_model.clear();
    QStandardItem* userRoot = nullptr;
    int userRootId = 0;
    SConsultCategory category;
    while (takeFirstChild(&list, 0, &category)) {
        if (category.nCategoryType == kUserCategoryType) {
            userRootId = category.nCategoryId;
            userRoot = categoryItem(category);
            m_model.appendRow(userRoot);
        } else if (category.strCategoryName.toLower() == QLatin1String("basic")) {
            m_basicItem.setData(QVariant::fromValue(category), kCategoryRole);
        } else if (category.strCategoryName.toLower() == QLatin1String("favorites")) {
            m_favoritesItem.setData(QVariant::fromValue(category), kCategoryRole);
        }
        // any other root-level category has no place in the tree
    }
    // Without a user category there is no item to hang children on, and the model stays empty.
    if (!userRoot)
        return;
    SConsultCategory child;
    while (takeFirstChild(&list, userRootId, &child)) {
        QStandardItem* childItem = categoryItem(child);
        SConsultCategory grandChild;
        // Matches on the id of the child just taken. With user category 3, child 8 (parent 3) goes
        // below it and category 9 (parent 8) below that child.
        while (takeFirstChild(&list, child.nCategoryId, &grandChild))
            childItem->appendRow(categoryItem(grandChild));
        userRoot->appendRow(childItem);
    }
}

// Reads all categories, rebuilds the tree and reports the list. On a failure the old tree is left
// as it was, and the signal carries an empty list.
void CConsultDtMan::getCategories()
{
    auto* request = new CGetCategories(httpClient());
    QVector<SConsultCategory> list;
    if (wait(request, [&] { list = withoutDuplicates(request->vecCategoryList); }) != EWait::eReply) {
        emit signalCategoryReady(false, {});
        return;
    }
    // The names stay untranslated here. The copy in strStoredName has to be made before the tree
    // is built, since each item holds its own copy of the category; a later rename compares it
    // with the server's name.
    for (SConsultCategory& category : list)
        category.strStoredName = category.strCategoryName;
    buildCategoryTree(list);
    emit signalCategoryReady(true, list);
}

void CConsultDtMan::getCartedCategories()
{
    auto* request = new CGetCartedCategories(httpClient());
    QVector<SConsultCategory> list;
    if (wait(request, [&] { list = request->vecCategoryList; }) != EWait::eReply) {
        emit signalCartedCategoryReady(false, {});
        return;
    }
    // Unlike getCategories(), this hands out translated names; the server's own name moves to
    // strStoredName.
    translateCategoryNames(list);
    emit signalCartedCategoryReady(true, list);
}

void CConsultDtMan::getCategoriesByName(const QString& name)
{
    auto* request = new CGetCategoriesByName(httpClient());
    request->name = name;
    SConsultCategory category;
    if (wait(request, [&] { category = request->vecCategoryPassInfo; }) != EWait::eReply) {
        emit signalCategoryReadyByName(false, SConsultCategory());
        return;
    }
    emit signalCategoryReadyByName(true, category);
}

// Answers two questions apart: the return value says whether the server replied, and an empty
// *found after a reply says that the name is free. A caller looking at *found alone would take a
// failed lookup for a free name.
bool CConsultDtMan::findCategoryNameOnServer(const QString& name, QString* found)
{
    found->clear();
    auto* request = new CGetCategoriesByName(httpClient());
    request->name = name;
    return wait(request, [&] { *found = request->vecCategoryPassInfo.strCategoryName; }) == EWait::eReply;
}

// Finds a free name by counting up: with "Smile" and "Smile(1)" taken, the result is "Smile(2)".
// Each candidate costs one blocking request. If any lookup fails the result is false and *unique
// is left alone.
bool CConsultDtMan::uniqueCategoryName(const QString& name, QString* unique)
{
    QString found;
    if (!findCategoryNameOnServer(name, &found))
        return false;
    // Built in a local because unique may point to the very string name refers to, as in
    // postCategories(). Writing to *unique inside the loop would turn "Smile(2)" into
    // "Smile(1)(2)".
    QString candidate = name;
    for (int n = 1; !found.isEmpty(); ++n) {
        candidate = QStringLiteral("%1(%2)").arg(name).arg(n);
        if (!findCategoryNameOnServer(candidate, &found))
            return false;
    }
    *unique = candidate;
    return true;
}

namespace {

const QString kCategoriesPath = QStringLiteral("/api/v1/consultds/categories");
const QString kContentsPath = QStringLiteral("/api/v1/fs/sysfiles");

} // namespace

// Lists the category and content creates that are still unsettled, in the form checkUnsettled()
// takes. Nothing is sent to the server by this method.
QVector<CConsultDtMan::SUnsettledCreate> CConsultDtMan::unsettledCreates()
{
    using kpquellarclient::CCreateBase;
    QVector<SUnsettledCreate> creates;
    for (const auto& create : CCreateBase::unsettledOf(CCreateBase::ePost, kCategoriesPath, QString())) {
        SUnsettledCreate one;
        // The name first asked for is preferred, because the one sent may already carry a number:
        // asked "Smile", sent "Smile(1)". The sent name serves only when no asked one was
        // recorded.
        one.name = create.content.value(QStringLiteral("askedName")).toString();
        if (one.name.isEmpty())
            one.name = create.content.value(QStringLiteral("strCategoryName")).toString();
        // For a category this field holds the parent's id; checkUnsettled() puts it back into
        // nParentsId.
        one.categoryId = create.content.value(QStringLiteral("nParentsId")).toInt();
        one.categoryType = create.content.value(QStringLiteral("nCategoryType")).toInt();
        creates << one;
    }
    for (const auto& create : CCreateBase::unsettledOf(CCreateBase::ePost, kContentsPath, QString())) {
        SUnsettledCreate one;
        one.content = true;
        one.name = create.content.value(QStringLiteral("name")).toString();
        one.categoryId = create.content.value(QStringLiteral("categoryId")).toInt();
        one.ext = create.content.value(QStringLiteral("ext")).toString();
        // toInt() gives 0 for a missing value, so a file create that names no category is left
        // out.
        if (one.categoryId > 0)
            creates << one;
    }
    return creates;
}

// Rebuilds the create from its description and sends it as a check only, so nothing new is stored.
// Returns 0 only when the server replied and the create was found as first sent; any other end
// gives a nonzero code, with the details in *outcome.
int CConsultDtMan::checkUnsettled(const SUnsettledCreate& create, int* outcome)
{
    *outcome = kpquellarclient::CCreateBase::eNotSent;
    kpquellarclient::CCreateBase* check = nullptr;
    if (create.content) {
        auto* request = new kpquellarclient::fs::CPostSysFiles(httpClient());
        request->fileType = QStringLiteral("SCU");
        request->attachedFileName = create.name;
        request->categoryId = create.categoryId;
        request->contentExt = create.ext;
        check = request;
    } else {
        auto* request = new CPostCategories(httpClient());
        request->category.strCategoryName = create.name;
        request->category.nParentsId = create.categoryId;
        request->category.nCategoryType = create.categoryType;
        request->askedName = create.name;
        check = request;
    }
    check->setCheckOnly(true);
    // Connected before the wait, since the outcome is taken when the request finishes, which
    // happens while wait() blocks.
    connect(check, &kpquellarclient::CApiBase::signalFinished, this, [check, outcome](bool) { *outcome = check->outcome(); });
    int code = -1;
    const EWait checked = wait(check, nullptr, "[Consult] check again : network error %1, error %2", &code);
    // A reply with another outcome leaves code at its preset -1. A failure reported with code 0 is
    // turned into -1 too, so that 0 keeps meaning "found".
    return checked == EWait::eReply && *outcome == kpquellarclient::CCreateBase::eFoundFirst ? 0 : (code == 0 ? -1 : code);
}

// Creates a category in up to four steps: settle an earlier create of the same name, choose the
// name to send, create, and rename if an earlier try turns out to be stored under its own name.
// One signalPostCategories ends every path. The m_lastCreate members are reset first and then hold
// the outcome, error code and asked name of this call.
void CConsultDtMan::postCategories(SConsultCategory category, const QString& attemptId)
{
    m_lastCreateOutcome = CPostCategories::eNotSent;
    m_lastCreateCode = -1;
    m_lastCreateName = category.strCategoryName;
    // Parent and name together, such as "12/Smile", so the same name in two folders makes two
    // entries. With an attempt id the entry is filed under that id instead, and asked then tells
    // whether the retry still wants the same name.
    const QString asked = QString::number(category.nParentsId) + QLatin1Char('/') + category.strCategoryName;
    const QString identity = attemptId.isEmpty() ? asked : attemptId;
    // A try after one that may have been stored sends the name that one was
    // sent under, so that the create finds it rather than a free name; a try
    // of another name settles that one first and renames what it finds.
    const bool wasUnsettled = m_unsettledNames.contains(identity);
    const QString askedName = category.strCategoryName;
    const auto earlier = CPostCategories::unsettledOf(CPostCategories::ePost, QStringLiteral("/api/v1/consultds/categories"),
                                                      CPostCategories::ownerOf(category, askedName));
    if (!wasUnsettled && !earlier.isEmpty()) {
        // Another dialog's (or run's) create of this name may be stored: it is
        // settled before a free name is chosen, so that it is not taken for
        // another category and this one sent as "name(1)".
        auto* check = new CPostCategories(httpClient());
        check->category = category;
        check->askedName = askedName;
        check->setCheckOnly(true);
        int checked = CPostCategories::eNotSent;
        // Prepared as the category to report if the check finds it: it takes the name the earlier
        // create was sent under, perhaps "Smile(1)", and the id comes from the check.
        SConsultCategory found = category;
        found.strCategoryName = earlier.first().content.value(QStringLiteral("strCategoryName")).toString();
        connect(check, &CPostCategories::signalFinished, this, [check, &checked, &found](bool) {
            checked = check->outcome();
            found.nCategoryId = check->foundId;
        });
        const EWait settled = wait(check, nullptr, "[Consult] category check : network error %1, error %2",
                                   &m_lastCreateCode);
        // Only a definite "not found" lets the create go on. If the earlier one was found, it is
        // reported as this call's result; if the check stayed open, the call fails rather than
        // risk a second category.
        if (checked != CPostCategories::eNotFound) {
            m_lastCreateOutcome = checked;
            const bool stored = settled == EWait::eReply && checked == CPostCategories::eFoundFirst;
            // The code is 0 only when the category is stored; a failure that brought 0 becomes -1.
            if (stored)
                m_lastCreateCode = 0;
            else if (m_lastCreateCode == 0)
                m_lastCreateCode = -1;
            emit signalPostCategories(stored, stored ? found : SConsultCategory());
            return;
        }
        // The check's outcome must not pass for that of the create, which has not been sent yet.
        m_lastCreateOutcome = CPostCategories::eNotSent;
    }
    // The same request tried again reuses the name sent before without a lookup. If "Smile" went
    // out as "Smile(1)" and was stored after all, a lookup would find both taken and choose
    // "Smile(2)", a second category. A retry under the same attempt id but with another name does
    // go through the lookup.
    if (wasUnsettled && m_unsettledNames.value(identity).asked == asked) {
        category.strCategoryName = m_unsettledNames.value(identity).sent;
    } else if (!uniqueCategoryName(category.strCategoryName, &category.strCategoryName)) {
        // A failed lookup is not a free name: sending then could make a duplicate.
        emit signalPostCategories(false, SConsultCategory());
        return;
    }
    auto* request = new CPostCategories(httpClient());
    request->category = category;
    // The name before any number was added; a later call looks for unsettled creates by this one.
    request->askedName = askedName;
    request->setAttemptId(attemptId);
    int foundId = 0;
    // Outcome, code and id are copied while the request finishes. foundId may be captured by
    // reference because wait() blocks until then.
    connect(request, &CPostCategories::signalFinished, this, [this, request, &foundId](bool) {
        m_lastCreateOutcome = request->outcome();
        m_lastCreateCode = request->getErrorCode();
        foundId = request->foundId;
    });
    EWait outcome = wait(request, nullptr, "[Consult] category create : network error %1, error %2",
                         &m_lastCreateCode);
    if (m_lastCreateOutcome == CPostCategories::eUnchecked) {
        // Kept as first asked: the next try of that name sends the same one.
        if (!wasUnsettled)
            m_unsettledNames.insert(identity, SUnsettledName {asked, category.strCategoryName});
    } else {
        // The create is settled one way or the other, so the next try chooses its name afresh.
        // Removing an identity that was never stored does nothing.
        m_unsettledNames.remove(identity);
    }
    if (outcome == EWait::eReply && m_lastCreateOutcome == CPostCategories::eFoundEarlier) {
        // Stored by an earlier try under its name: this try's name goes to it.
        auto* rename = new CPatchCategoriesByIDAndNewName(httpClient());
        // The id is that of the category found, whose name on the server is still the earlier
        // try's.
        rename->nCategoryId = foundId;
        rename->strNewCategoryName = category.strCategoryName;
        if (wait(rename, nullptr, "[Consult] category rename : network error %1, error %2", &m_lastCreateCode)
            != EWait::eReply) {
            // A failed rename fails the whole call, though the category exists. A timeout or
            // refusal writes no code, so a 0 left by the create is turned into -1 here.
            outcome = EWait::eFailure;
            if (m_lastCreateCode == 0)
                m_lastCreateCode = -1;
        } else
            m_lastCreateCode = 0;
    }
    if (outcome != EWait::eReply) {
        emit signalPostCategories(false, SConsultCategory());
        return;
    }
    // Carries the name that was sent, which may be numbered, not the one asked for.
    emit signalPostCategories(true, category);
}

// Tells a rename whether to hold back because the name changed on the server since it was shown.
// True means nothing is to be sent and *current is the name to keep: the server already has the
// wanted name, or the user declined to replace it. False lets the rename go on; that is also the
// answer without a shown name, when the list cannot be read or when the entry is not in it.
bool CConsultDtMan::renamedElsewhere(kalvora::CServerCopyGuard::EKind kind, int id, int categoryId, const QString& shown,
                                     const QString& name, QString* current)
{
    if (shown.isEmpty())
        return false;
    bool found = false;
    if (kind == kalvora::CServerCopyGuard::eConsultCategory) {
        auto* request = new CGetCategories(httpClient());
        if (wait(request, [&] {
                for (const SConsultCategory& one : request->vecCategoryList)
                    if (one.nCategoryId == id && !found) {
                        *current = one.strCategoryName;
                        found = true;
                    }
            }) != EWait::eReply)
            return false;
    } else {
        auto* request = new CPostContentsByCategoryId(httpClient());
        // Contents are listed per category, hence the category id; only the first page of 100 is
        // searched.
        request->nCategoryId = categoryId;
        request->pageNum = 0;
        request->numItems = 100;
        if (wait(request, [&] {
                for (const SConsultContent& one : request->contentList)
                    if (one.nContentId == id && !found) {
                        *current = one.strContentName;
                        found = true;
                    }
            }) != EWait::eReply)
            return false;
    }
    // Renamed by another workstation since shown here: to this one's name, nothing is to be sent.
    if (!found || *current == shown)
        return false;
    // Someone else already gave it the wanted name, so there is no conflict to ask about.
    if (*current == name)
        return true;
    // Shown "Smile", now "Smile A", wanted "Smile B": the user is asked, seeing the translated
    // form of "Smile A". Agreeing to replace gives false, and the rename is sent.
    return !kalvora::CServerCopyGuard::askReplace(nullptr, kind, kalvora::CConsultTitleTable::lookup(*current));
}

// Expects the new name in strCategoryName and the name last read from the server in strStoredName.
// The tree is not changed here; it follows with the next getCategories().
void CConsultDtMan::patchCategoriesByIDAndNewName(SConsultCategory category)
{
    QString kept;
    if (renamedElsewhere(kalvora::CServerCopyGuard::eConsultCategory, category.nCategoryId, 0, category.strStoredName,
                         category.strCategoryName, &kept)) {
        // The server holds the name to keep; the tree is read again.
        emit signalPatchCategoriesByIDAndNewName(true);
        return;
    }
    QString name;
    // A name already in use gets a number, as on creation. If the lookup fails nothing is sent,
    // because the name might be taken.
    if (!uniqueCategoryName(category.strCategoryName, &name)) {
        emit signalPatchCategoriesByIDAndNewName(false);
        return;
    }
    auto* request = new CPatchCategoriesByIDAndNewName(httpClient());
    request->nCategoryId = category.nCategoryId;
    request->strNewCategoryName = name;
    emit signalPatchCategoriesByIDAndNewName(wait(request, nullptr) == EWait::eReply);
}

void CConsultDtMan::deleteCategoriesByID(int categoryId)
{
    auto* request = new CDeleteCategoriesByID(httpClient());
    request->nCategoryId = categoryId;
    emit signalDeleteCategoriesByID(wait(request, nullptr) == EWait::eReply);
}

void CConsultDtMan::putCartedCategoriesByIDAndIsCarted(int categoryId, bool carted)
{
    auto* request = new CPutCartedCategoriesByIDAndIsCarted(httpClient());
    request->nCategoryId = categoryId;
    request->bIsCarted = carted;
    // Id and state are the ones asked for, also when the request failed; the first argument tells
    // whether they took effect.
    emit signalCarted(wait(request, nullptr) == EWait::eReply, categoryId, carted);
}

// Gives a default category for a null item or one without category data, so callers need no check
// of their own.
SConsultCategory CConsultDtMan::getItemCategory(const QStandardItem* item)
{
    if (!item)
        return SConsultCategory();
    const QVariant value = item->data(kCategoryRole);
    return value.canConvert<SConsultCategory>() ? value.value<SConsultCategory>() : SConsultCategory();
}

namespace {

// Searches depth first, a child before its own descendants. *found is written only when the result
// is true.
bool findBelow(const QStandardItem* item, int categoryId, SConsultCategory* found)
{
    for (int row = 0; row < item->rowCount(); ++row) {
        const QStandardItem* child = item->child(row);
        const SConsultCategory category = CConsultDtMan::getItemCategory(child);
        // An item without category data yields a default category with an empty name; the name
        // test keeps it from matching by its default id.
        if (category.nCategoryId == categoryId && !category.strCategoryName.isEmpty()) {
            *found = category;
            return true;
        }
        if (findBelow(child, categoryId, found))
            return true;
    }
    return false;
}

} // namespace

// Looks at basic and favorites first, because they are not part of the model, then at each row and
// everything below it. An unknown id gives a default category. The answer is only as fresh as the
// last getCategories() that got a reply.
SConsultCategory CConsultDtMan::findCategoryById(int categoryId) const
{
    const SConsultCategory basic = getItemCategory(&m_basicItem);
    if (basic.nCategoryId == categoryId)
        return basic;
    const SConsultCategory favorites = getItemCategory(&m_favoritesItem);
    if (favorites.nCategoryId == categoryId)
        return favorites;
    for (int row = 0; row < m_model.rowCount(); ++row) {
        const QStandardItem* item = m_model.item(row);
        const SConsultCategory category = getItemCategory(item);
        if (category.nCategoryId == categoryId)
            return category;
        SConsultCategory found;
        if (findBelow(item, categoryId, &found))
            return found;
    }
    return SConsultCategory();
}

// Only categories of the user type get the translated marker, as in "Smile (User)". The name
// itself is used as passed in; translating it is up to the caller.
QString CConsultDtMan::getCategoryDisplayName(const SConsultCategory& category)
{
    if (category.nCategoryType == kUserCategoryType)
        return category.strCategoryName + QLatin1Char(' ') + kalvora::msg("(User)");
    return category.strCategoryName;
}

void CConsultDtMan::translateCategoryName(SConsultCategory& category)
{
    // Set only while empty, so a second call does not overwrite the server's name with a
    // translated one. renamedElsewhere() compares this value with the server's; a translated name
    // there would look like a rename by someone else.
    if (category.strStoredName.isEmpty())
        category.strStoredName = category.strCategoryName;
    category.strCategoryName = kalvora::CConsultTitleTable::lookup(category.strCategoryName);
}

void CConsultDtMan::translateCategoryNames(QVector<SConsultCategory>& list)
{
    for (SConsultCategory& category : list)
        translateCategoryName(category);
}

void CConsultDtMan::translateContentNames(QVector<SConsultContent>& list)
{
    for (SConsultContent& content : list) {
        // Same rule as for categories: the server's name is saved once, before the first
        // translation.
        if (content.strStoredName.isEmpty())
            content.strStoredName = content.strContentName;
        content.strContentName = kalvora::CConsultTitleTable::lookup(content.strContentName);
    }
}

// ---- contents ----

void CConsultDtMan::postContentsByCategoryId(int categoryId, int categoryType)
{
    // Reads one page, so at most the first 100 contents of the category are reported.
    auto* request = new CPostContentsByCategoryId(httpClient());
    request->nCategoryId = categoryId;
    request->pageNum = 0;
    request->numItems = 100;
    QVector<SConsultContent> list;
    if (wait(request, [&] { list = request->contentList; }) != EWait::eReply) {
        // The three content readers share this signal: the second argument is true for favorites
        // and the fourth for recently accessed contents, so receivers can tell the lists apart.
        emit signalContentReady(false, false, categoryId, false, {});
        return;
    }
    // Stamped from the caller's value, so that each content carries the type of the category it
    // was listed for.
    for (SConsultContent& content : list)
        content.nCategoryType = categoryType;
    translateContentNames(list);
    emit signalContentReady(true, false, categoryId, false, list);
}

// The category id is not sent to the server; it only comes back in the signal so the receiver can
// match the list to its folder.
void CConsultDtMan::getFavoritedContents(int categoryId, int /*categoryType*/)
{
    auto* request = new CGetFavoritedContentsByIsPremium(httpClient());
    request->bIsPremium = false;
    QVector<SConsultContent> list;
    if (wait(request, [&] { list = request->vecFavoritedContents; }) != EWait::eReply) {
        emit signalContentReady(false, true, categoryId, false, {});
        return;
    }
    translateContentNames(list);
    emit signalContentReady(true, true, categoryId, false, list);
}

void CConsultDtMan::getRecentlyAccessedContents()
{
    auto* request = new CGetContentsByRecentlyAccessedAndIsPremium(httpClient());
    request->bIsPremium = false;
    QVector<SConsultContent> list;
    if (wait(request, [&] { list = request->vecRecentContents; }) != EWait::eReply) {
        emit signalContentReady(false, false, 1, true, {});
        return;
    }
    translateContentNames(list);
    emit signalContentReady(true, false, 1, true, list);
}

// Unlike categories, contents get no number when the name is in use: it is sent as it stands.
// After a success m_lastRenamedName holds the name the server has, which is the other
// workstation's when the user kept that one; after a failure it keeps its former value.
void CConsultDtMan::patchContentsByIDAndNewName(SConsultContent content)
{
    QString kept;
    if (renamedElsewhere(kalvora::CServerCopyGuard::eConsultContent, content.nContentId, content.nCategoryId,
                         content.strStoredName, content.strContentName, &kept)) {
        // The server holds the name to keep.
        m_lastRenamedName = kept;
        emit signalPatchContentsByIDAndNewName(true);
        return;
    }
    auto* request = new CPatchContentsByIDAndNewName(httpClient());
    request->nContentId = content.nContentId;
    request->strNewContentName = content.strContentName;
    const bool ok = wait(request, nullptr) == EWait::eReply;
    if (ok)
        m_lastRenamedName = content.strContentName;
    emit signalPatchContentsByIDAndNewName(ok);
}

// Only a success hands the content back; a failure is signalled with an empty one.
void CConsultDtMan::deleteContentsByID(SConsultContent content)
{
    auto* request = new CDeleteContentsByID(httpClient());
    request->nContentId = content.nContentId;
    if (wait(request, nullptr) == EWait::eReply)
        emit signalDeleteContentsByID(true, content);
    else
        emit signalDeleteContentsByID(false, SConsultContent());
}

void CConsultDtMan::putContentsByIDForLastAccess(int contentId)
{
    auto* request = new CPutContentsByIDForLastAccess(httpClient());
    request->nContentId = contentId;
    emit signalPutContentsByIDForLastAccess(wait(request, nullptr) == EWait::eReply);
}

// Toggles the favorite state: bFavorite is the state before the call, so its opposite is
// requested. The signal carries that requested state even on failure, beside the result. Without a
// view no signal is sent and the return value is the only answer.
bool CConsultDtMan::putFavoritedCategoriesByContentIDAndIsFavorite(viewdeck::CView* view, SConsultContent content)
{
    auto* request = new CPutFavoritedCategoriesByContentIDAndIsFavorite(httpClient());
    request->nContentId = content.nContentId;
    request->bIsFavorite = !content.bFavorite;
    const bool ok = wait(request, nullptr) == EWait::eReply;
    if (view)
        emit signalPutfavoritedcategoriesbycontentidandisfavorite(ok, !content.bFavorite, view);
    return ok;
}

// ---- patients ----

void CConsultDtMan::postPatientsForCondition(const QString& keyword, const QDate& from, const QDate& to,
                                             const QString& accountName, int select)
{
    using namespace kpquellarclient::x9ds;
    auto* request = new CPostPatientsForConditionP2(httpClient());
    request->condition.keyword = keyword;
    // An empty keyword turns the search into one by creation time alone. The dates are filled in
    // either way.
    request->condition.searchMethod = keyword.isEmpty() ? eByRecordsetCreatedTime : eByKeyword;
    // The range takes in both end days: with from and to on the same day it runs from 00:00:00 to
    // 23:59:59 of that day.
    request->condition.recordsetCreatedTimeFrom = QDateTime(from, QTime(0, 0, 0, 0)).toString(Qt::ISODate);
    request->condition.recordsetCreatedTimeTo = QDateTime(to, QTime(23, 59, 59, 999)).toString(Qt::ISODate);
    request->condition.accountName = accountName;
    request->condition.doctorAccountSelect = select;
    request->pageNum = 0;
    kalvora::CSettingData* settings = CCommonstore::getInstance().getSettingData();
    // The page size follows the user's list setting; without settings it is sent as 0.
    request->numItems = settings ? settings->getSharingSettingData()->getEnvironment()->getNumberList() : 0;
    QVector<SSearchedPatient> list;
    // Two codes are kept apart: errorCode arrives inside a good reply and is passed on with the
    // list, while failureCode belongs to a failed request. A timeout or refusal is signalled with
    // 0.
    int errorCode = 0;
    int failureCode = 0;
    const EWait outcome = wait(
        request,
        [&] {
            list = request->searchedPatientList;
            errorCode = request->errorCode;
        },
        "CPostPatientsForConditionP2 : NetworkError(%1), ErrorCode(%2)", &failureCode);
    if (outcome == EWait::eReply) {
        emit signalPostPatientsForCondition(true, list, errorCode);
        return;
    }
    // A search without an answer is reported like its other failures, so the
    // user is told rather than left waiting.
    emit signalPostPatientsForCondition(false, {}, outcome == EWait::eFailure ? failureCode : 0);
}

// ---- content files ----

int CConsultDtMan::getContentType(const QString& suffix)
{
    // Expects the suffix without its dot, in any case: "DCM" and "jpg" are images, "mp4" a video,
    // "pdf" or an empty suffix another file.
    if (matchesWhole(QStringLiteral("^(dcm)$"), suffix))
        return SConsultContent::eImage;
    if (matchesWhole(QStringLiteral("^(avi|mov|mp4|wmv)$"), suffix))
        return SConsultContent::eVideo;
    if (matchesWhole(QStringLiteral("^(png|tif|tiff|jpg|bmp)$"), suffix))
        return SConsultContent::eImage;
    return SConsultContent::eOtherFile;
}

// Uploads the file and then tries to give it a thumbnail. Only the upload decides the result: once
// the content is stored, every later obstacle is logged or passed over and the method still
// returns true. The folder is remembered before the upload, so it is kept even if that fails.
bool CConsultDtMan::addContentFile(int categoryId, const QString& name, const QString& filePath)
{
    const QFileInfo info(filePath);
    if (kalvora::CSettingData* settings = CCommonstore::getInstance().getSettingData())
        settings->getLocalSettingData()->setLastSelectedPath(info.absolutePath());
    const QString suffix = info.suffix();
    const int type = getContentType(suffix);
    // completeBaseName() cuts only the last suffix: "smile.v2.jpg" becomes the name "smile.v2"
    // with suffix "jpg".
    const QString contentName = name.isEmpty() ? info.completeBaseName() : name;

    QString stored;
    // Reset before the upload, so a caller never reads the outcome of an earlier file.
    m_lastContentOutcome = kpquellarclient::CCreateBase::eNotSent;
    m_lastContentName = contentName;
    if (kalvora::CFileTransferHelper::uploadUserContentFile(httpClient(), info.absoluteFilePath(), categoryId,
                                                            contentName, QString(), suffix, type, false, &stored,
                                                            &m_lastContentOutcome)
        != 0)
        return false;
    // Only the content this upload made gets a thumbnail, and never over the
    // thumbnail of another content ("<base name>_t.jpg" is shared by a
    // "smile.jpg" and a "smile.pdf"): a name taken, or a list that cannot be
    // read, leaves the new content without one.
    if (stored.isEmpty()) {
        logInfo(QStringLiteral("The content \"%1\" came back without a stored name; no thumbnail").arg(contentName));
        return true;
    }
    // Based on the stored name, which may differ from the one asked for: "smile(1).jpg" gives
    // "smile(1)_t.jpg".
    const QString thumbnailName = QFileInfo(stored).completeBaseName() + QStringLiteral("_t.jpg");
    // Asks the server for its current list, a blocking request, so it is called only once a
    // thumbnail is really about to be made.
    auto thumbnailFree = [&] {
        QVector<QString> thumbnails;
        if (kalvora::CFileTransferHelper::getSystemFileList(httpClient(), kContentThumbnailType, &thumbnails) == 0
            && !thumbnails.contains(thumbnailName))
            return true;
        // arg() with two strings fills both places in one pass, so a "%2" inside the stored name
        // is not taken for a placeholder.
        logInfo(QStringLiteral("No thumbnail for the content %1: the thumbnail name %2 is taken or the list could not "
                               "be read")
                    .arg(stored, thumbnailName));
        return false;
    };

    // An image's thumbnail is made from the stored content by name; the stock pictures below are
    // for other types.
    if (type == SConsultContent::eImage) {
        if (thumbnailFree())
            kalvora::CFileTransferHelper::createUserContentThumbnail(httpClient(), stored);
        return true;
    }
    // Stays empty for types without a stock picture, such as "txt"; those contents are left
    // without a thumbnail.
    QString picture;
    if (type == SConsultContent::eVideo)
        picture = QStringLiteral(":/images/img/img_movie.jpg");
    else if (matchesWhole(QStringLiteral("^(pdf)$"), suffix))
        picture = QStringLiteral(":/images/img/img_pdf.jpg");
    else if (matchesWhole(QStringLiteral("^(ppt|pptx)$"), suffix))
        picture = QStringLiteral(":/images/img/img_ppt.jpg");
    else if (matchesWhole(QStringLiteral("^(doc|docx)$"), suffix))
        picture = QStringLiteral(":/images/img/img_word.jpg");
    if (picture.isEmpty())
        return true;

    // The stored name comes from the server: its thumbnail stays in the data folder.
    if (!isBareFileName(stored) || !isBareFileName(thumbnailName)) {
        logInfo(QStringLiteral("No thumbnail for the stored content name \"%1\"").arg(stored));
        return true;
    }
    // Asked after the name check, so a refused name costs no request.
    if (!thumbnailFree())
        return true;
    // The folder may not exist yet; mkpath() creates missing parents and accepts one already
    // there.
    QDir().mkpath(kalvora::getAppDataLocation());
    const QString thumbnailPath = kalvora::getAppDataLocation() + QLatin1Char('/') + thumbnailName;
    // Written whole or not at all, so one that is there is whole; the copy
    // is writable (the resource it comes from is not).
    QString error;
    // A file left by an earlier upload is reused, not rewritten, and the local copy stays after
    // this one.
    if (!QFile::exists(thumbnailPath) && !kalvora::CDurableFile::copy(picture, thumbnailPath, &error)) {
        logInfo(QStringLiteral("Cannot write the thumbnail %1: %2").arg(thumbnailPath, error));
        return true;
    }
    QString uploaded;
    // The result is not looked at: the content is already stored, with or without its thumbnail.
    kalvora::CFileTransferHelper::uploadSystemFileToServer(httpClient(), kContentThumbnailType, thumbnailPath, &uploaded);
    return true;
}
