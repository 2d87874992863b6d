/*
 * Decides for the slot under the pointer whether dragged data fits it, and hands accepted drops on
 * through signalDrop. The move and the drop handler both ask acceptsDrop, so the feedback during a
 * drag and its result follow the same rules. Those rules compare the modality of the slot with
 * that of the source, which may be a thumbnail, another slot or plain files. In the other
 * direction, the mouseMoveEvent of the base class calls createDragMimeData to pack the current
 * slot.
 */
#include "cimportimagelistwidget.h"

#include "analysis/imagetypes.h"
#include "crecordsetimagelistwidgetitem.h"
#include "sthumbnailinfo.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

namespace {

bool is3DModel(int kind)
{
    return kind == kalvora::eImageTypeModel3DUpper || kind == kalvora::eImageTypeModel3DLower;
}

bool isStl(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("stl"), Qt::CaseInsensitive) == 0;
}

} // namespace

CImportImageListWidget::CImportImageListWidget(QWidget* parent)
    : CThumbnailListWidget(parent)
{
    // The base class writes drags under this type; a type of its own lets acceptsDrop tell a
    // dragged slot from a dragged thumbnail.
    m_mimeType = QString::fromLatin1(kImportImageMimeType);
    setDragEnabled(true);
}

bool CImportImageListWidget::acceptsDrop(const QListWidgetItem* target, const QMimeData* mimeData)
{
    const auto* slot = dynamic_cast<const CRecordsetImageListWidgetItem*>(target);
    if (!slot || !mimeData)
        return false;
    const int targetKind = kalvora::imageTypeFromString(slot->getRecordsetImage().getModality());

    // For a thumbnail, text 1 is the modality and text 7 a local file path; an empty path marks a
    // source without such a file.
    if (mimeData->hasFormat(QString::fromLatin1(kThumbListMimeType))) {
        SThumbnailInfo source;
        source.readFromMimeData(QString::fromLatin1(kThumbListMimeType), mimeData);
        const int sourceKind = kalvora::imageTypeFromString(source.urlText(1));
        const QString localPath = source.urlText(7);
        if (targetKind == kalvora::eImageTypePhoto3D)
            return localPath.isEmpty() && sourceKind == kalvora::eImageTypePhoto3D;
        // A 3D model slot takes an STL file whatever its modality, but without a file the kinds
        // must match, so an upper model does not land on a lower slot.
        if (is3DModel(targetKind))
            return localPath.isEmpty() ? sourceKind == targetKind : isStl(localPath);
        // From here on the target is neither a 3D photo nor a 3D model, so model sources and STL
        // files are refused.
        if (is3DModel(sourceKind))
            return false;
        return !isStl(localPath);
    }
    if (mimeData->hasFormat(QString::fromLatin1(kImportImageMimeType))) {
        SThumbnailInfo source;
        source.readFromMimeData(QString::fromLatin1(kImportImageMimeType), mimeData);
        const int sourceKind = kalvora::imageTypeFromString(source.urlText(1));
        auto special = [](int kind) { return kind == kalvora::eImageTypePhoto3D || is3DModel(kind); };
        // Equal kinds are refused as well, which includes dropping a slot onto itself.
        return sourceKind != targetKind && !special(sourceKind) && !special(targetKind);
    }
    // One file may go onto any slot, but three files only onto a 3D photo slot; data without URLs
    // is refused.
    const int files = mimeData->urls().size();
    return files >= 1 && (files == 1 || targetKind == kalvora::eImageTypePhoto3D);
}

void CImportImageListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepted without a check because Qt sends move events only after an accepted enter; the
    // decision per slot is made there.
    event->acceptProposedAction();
}

void CImportImageListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrop(itemAt(event->pos()), event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CImportImageListWidget::dropEvent(QDropEvent* event)
{
    QListWidgetItem* target = itemAt(event->pos());
    if (!acceptsDrop(target, event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit signalDrop(target, event->mimeData());
}

QMimeData* CImportImageListWidget::createDragMimeData() const
{
    const auto* slot = dynamic_cast<const CRecordsetImageListWidgetItem*>(currentItem());
    if (!slot)
        return nullptr;
    const kalvora::CRecordsetImage image = slot->getRecordsetImage();
    if (image.getFileName().isEmpty())
        return nullptr;
    SThumbnailInfo info;
    info.setUrlText(0, image.getFileName());
    info.setUrlText(1, image.getModality());
    auto* mimeData = new QMimeData; // the caller's
    info.writeToMimeData(m_mimeType, mimeData);
    return mimeData;
}
