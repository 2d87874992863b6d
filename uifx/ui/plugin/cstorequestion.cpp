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
    const bool replace = CServerCopyGuard::askReplace(parent, CServerCopyGuard::eTracing, image.getFileName());
    return replace ? image.storeKVATag(notify, CRecordsetImage::eReplace) : image.keepServersKVATag(notify);
}

void showKeptUnsent(QWidget* parent, const QString& what, bool kept, const QString& localFolder)
{
    showMessageBox(msg("WARNING"), COutbox::keptMessage(what, kept, localFolder), 2, questionParent(parent));
}

} // namespace kalvora
