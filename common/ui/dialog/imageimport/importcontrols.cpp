/*
 * Fills and searches the dialog's recordset list, and sends a 3D model to the server straight
 * away. fillRecordsets takes the recordsets from the shared store into the control, and
 * recordsetRow finds a row again by its key. uploadModel readies a thumbnail and sends it with the
 * model through CImportSave.
 */
#include "importcontrols.h"

#include "analysis/imagetypes.h"
#include "appfolders.h"
#include "ccontrolitemrecordsetimport.h"
#include "cdurablefile.h"
#include "cimportsave.h"
#include "crecordsetlistwidgetitem.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "importfiles.h"
#include "logsink.h"
#include "translation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>

using kalvora::CRecordset;

namespace importcontrols {

// False means there is nothing to select: no store or no recordsets, with the list left cleared. A
// null select, or a key that is not found, leaves the store's selected index alone.
bool fillRecordsets(CControlitemRecordsetImport* item, const kalvora::SRecordsetKey* select)
{
    item->clearRecordsets();
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return false;
    const QVector<CRecordset> recordsets = data->getRecordsets();
    for (int i = 0; i < recordsets.size(); ++i) {
        item->addRecordset(recordsets.at(i));
        if (select && recordsets.at(i).getRecordsetKey() == *select)
            data->setSelectedRecordsetIdx(i);
    }
    if (recordsets.isEmpty())
        return false;
    item->selectCurrentRecordset();
    return true;
}

// The list is looked up by its object name; if no child has that name, the result is null for
// every key.
QListWidgetItem* recordsetRow(CControlitemRecordsetImport* item, const kalvora::SRecordsetKey& key)
{
    auto* list = item->findChild<QListWidget*>(QStringLiteral("lstControlRecordset"));
    for (int row = 0; list && row < list->count(); ++row) {
        const auto* recordset = dynamic_cast<const CRecordsetListWidgetItem*>(list->item(row));
        if (recordset && recordset->getRecordset().getRecordsetKey() == key)
            return list->item(row);
    }
    return nullptr;
}

namespace {

// The placeholder thumbnail of a model slot in the images folder; empty for another slot.
QString modelThumbnail(int imageKind, const char* owner)
{
    if (imageKind != kalvora::eImageTypeModel3DUpper && imageKind != kalvora::eImageTypeModel3DLower)
        return QString();
    const QString name = imageKind == kalvora::eImageTypeModel3DUpper ? QStringLiteral("img_scan_upper.jpg")
                                                                      : QStringLiteral("img_scan_lower.jpg");
    const QString path = importfiles::imagesPath(name);
    // The picture is copied out of the resources once and then reused. A failed save is logged and
    // the path returned all the same.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(kalvora::getImagesFolder());
        if (!kalvora::CDurableFile::savePicture(QImage(QStringLiteral(":/images/img/") + name), path, "jpg"))
            Logsink::GetInstance().Log(owner, Logsink::Warning, QStringLiteral("Failed to save thumbnail: %1").arg(path));
    }
    return path;
}

} // namespace

QString uploadModel(QWidget* parent, const char* owner, int imageKind, const QString& path)
{
    const QString thumbnail = modelThumbnail(imageKind, owner);
    // An empty path means the kind is not a model slot, so nothing is uploaded and no message
    // shown.
    if (thumbnail.isEmpty())
        return QString();
    QString serverName;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = CImportSave::uploadModel(importfiles::chartNumber(), imageKind, path, thumbnail, &serverName);
    // Override cursors stack, so the set above needs this restore. It comes before the message
    // box, which would otherwise show the wait cursor.
    QApplication::restoreOverrideCursor();
    // A result of 0 without a server name counts as a failure too.
    if (result == 0 && !serverName.isEmpty())
        return serverName;
    Logsink::GetInstance().Log(owner, Logsink::Warning, QStringLiteral("Failed to upload 3D photo file"));
    kalvora::showMessageBox(QStringLiteral("WARNING"), kalvora::msg("The 3D model could not be uploaded."), 2, parent);
    return QString();
}

} // namespace importcontrols
