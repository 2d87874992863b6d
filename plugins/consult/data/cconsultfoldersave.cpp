#include "cconsultfoldersave.h"

#include "cconsultdtman.h"
#include "logsink.h"
#include "translation.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

#include <functional>

using kalvora::COutbox;

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Consult", level, text); }

QString describeSave(const COutbox::SItem& item)
{
    return kalvora::msg("Consult category \"%1\" with %2 files")
        .arg(item.details.value(QStringLiteral("name")).toString())
        .arg(item.details.value(QStringLiteral("files")).toArray().size());
}

// The outbox finishes folder saves through this.
[[maybe_unused]] const bool kSendsFolderSaves =
    COutbox::setSender(COutbox::eConsultCategory, {&CConsultFolderSave::send, &describeSave, {}, {}, {}});

void note(const QString& attemptId, const std::function<void(QJsonObject&)>& change)
{
    COutbox::noteHeld(COutbox::eConsultCategory, attemptId, change);
}

// The category of that name on the server under `parent`: its id, 0 when
// there is none, -1 when the server could not be read.
int listedCategory(const QString& name, int parent)
{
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
    if (!read)
        return -1;
    return found.strCategoryName == name && found.nParentsId == parent ? found.nCategoryId : 0;
}

} // namespace

bool CConsultFolderSave::keep(const SSave& save)
{
    if (save.attemptId.isEmpty() || save.category.strCategoryName.isEmpty())
        return false;
    QString taken;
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

void CConsultFolderSave::noteCategory(const QString& attemptId, int categoryId)
{
    note(attemptId, [categoryId](QJsonObject& details) { details.insert(QStringLiteral("categoryId"), categoryId); });
}

void CConsultFolderSave::noteFile(const QString& attemptId, const QString& file)
{
    note(attemptId, [&file](QJsonObject& details) {
        QJsonArray stored = details.value(QStringLiteral("stored")).toArray();
        stored.append(file);
        details.insert(QStringLiteral("stored"), stored);
    });
}

void CConsultFolderSave::take(const QString& attemptId) { COutbox::takeHeld(COutbox::eConsultCategory, attemptId); }

void CConsultFolderSave::release(const QString& attemptId)
{
    COutbox::releaseHeld(COutbox::eConsultCategory, attemptId);
}

bool CConsultFolderSave::holds(const QString& attemptId) { return COutbox::holds(COutbox::eConsultCategory, attemptId); }

int CConsultFolderSave::send(const COutbox::SItem& item)
{
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    CConsultDtMan* man = CConsultDtMan::getInstance();
    const QJsonObject& details = item.details;
    const QString attemptId = details.value(QStringLiteral("attemptId")).toString();
    SConsultCategory category;
    category.strCategoryName = details.value(QStringLiteral("name")).toString();
    category.nParentsId = details.value(QStringLiteral("parentId")).toInt();
    category.nCategoryType = details.value(QStringLiteral("type")).toInt();
    if (attemptId.isEmpty() || category.strCategoryName.isEmpty())
        return -1;
    int id = details.value(QStringLiteral("categoryId")).toInt();
    if (id <= 0) {
        bool unsettled = false;
        for (const CConsultDtMan::SUnsettledCreate& create : CConsultDtMan::unsettledCreates())
            unsettled = unsettled
                        || (!create.content && create.name == category.strCategoryName
                            && create.categoryId == category.nParentsId);
        // The program may have ended after the create was stored and before
        // that was noted: a category of a name that was free is this one.
        if (!unsettled && details.value(QStringLiteral("nameWasFree")).toBool()) {
            id = listedCategory(category.strCategoryName, category.nParentsId);
            if (id < 0)
                return -1;
        }
        if (id <= 0) {
            // The create of the same identity settles one whose answer was lost first.
            bool stored = false;
            SConsultCategory made;
            const auto connection = QObject::connect(man, &CConsultDtMan::signalPostCategories, man,
                                                     [&](bool ok, SConsultCategory posted) {
                                                         stored = ok;
                                                         made = posted;
                                                     });
            man->createCategory(category, attemptId);
            QObject::disconnect(connection);
            if (!stored)
                return man->lastCreateCode() != 0 ? man->lastCreateCode() : -1;
            id = listedCategory(made.strCategoryName, category.nParentsId);
            if (id <= 0)
                return -1;
        }
        noteCategory(attemptId, id);
        log(Logsink::Info, QStringLiteral("Consult category %1 stored after a restart").arg(category.strCategoryName));
    }
    QSet<QString> stored;
    for (const QJsonValue& file : details.value(QStringLiteral("stored")).toArray())
        stored.insert(file.toString());
    int result = 0;
    for (const QJsonValue& value : details.value(QStringLiteral("files")).toArray()) {
        const QString file = value.toString();
        if (stored.contains(file))
            continue;
        const QFileInfo info(file);
        if (!info.isFile()) {
            // Gone from the user's folder since: nothing left to store.
            log(Logsink::Warning, QStringLiteral("A file of consult category %1 is gone: %2").arg(category.strCategoryName, file));
            noteFile(attemptId, file);
            continue;
        }
        if (!man->addContent(id, info.completeBaseName(), file)) {
            result = -1;
            continue;
        }
        noteFile(attemptId, file);
    }
    return result;
}
