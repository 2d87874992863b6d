/*
 * Saves an image's tag in steps: a plain store first, a merge when that answers eChangedElsewhere,
 * and the question of replacing or keeping the other copy only when the merge fails. Each path
 * ends in an EStoreResult for the caller. The warning for a save that was not taken is separate
 * and looks for a parent widget when it is given none.
 */
#include "cstorequestion.h"

#include "cuifxmessagedialog.h"
#include "transfer/cservercopyguard.h"
#include "translation.h"

#include <QApplication>
#include <QWidget>

namespace kalvora {

namespace {

QWidget* questionParent(QWidget* parent)
{
    if (parent)
        return parent;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

EStoreResult storeTagAsking(CRecordsetImage& image, bool notify, QWidget* parent)
{
    const EStoreResult result = image.storeKVATag(notify);
    if (result != EStoreResult::eChangedElsewhere)
        return result;
    // What this edit changed goes onto the other workstation's copy; only
    // what both changed asks.
    const auto keepMine = [&](const QStringList& both) {
        return CServerCopyGuard::askReplace(parent, CServerCopyGuard::eTracing, image.getFileName(), both);
    };
    if (image.mergeKVATagOntoServers(keepMine)) {
        // A merge still has to be stored. Only eStored becomes eMerged; another result, even a new
        // eChangedElsewhere, reaches the caller unchanged.
        const EStoreResult merged = image.storeKVATag(notify);
        return merged == EStoreResult::eStored ? EStoreResult::eMerged : merged;
    }
    const bool replace = CServerCopyGuard::askReplace(parent, CServerCopyGuard::eTracing, image.getFileName());
    return replace ? image.storeKVATag(notify, CRecordsetImage::eReplace) : image.keepServersKVATag(notify);
}

void showKeptUnsent(QWidget* parent, const QString& what, bool kept, const QString& localFolder)
{
    showMessageBox(msg("WARNING"), COutbox::keptMessage(what, kept, localFolder), 2, questionParent(parent));
}

} // namespace kalvora
