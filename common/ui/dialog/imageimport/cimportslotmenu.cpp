/*
 * Builds the context menu of a slot and carries out the entries that leave the recordset as it is.
 * exec picks the entries from the clicked slot's file name and modality; edit, remove and paste go
 * back through m_actions. Export and e-mail start from selectedImages. copyToClipboard and the
 * paste test in exec belong together: the test looks for the picture and URL that the copy puts
 * there.
 */
#include "cimportslotmenu.h"

#include "cemailsenddialog.h"
#include "cfileinformationdialog.h"
#include "cimageexportdialog.h"
#include "crecordsetimagelistwidgetitem.h"
#include "imagefile/imagefileloading.h"
#include "cuifxmessagedialog.h"
#include "logsink.h"
#include "translation.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

using kalvora::CRecordsetImage;

namespace {

// A null item or one of another class gives a default image, so callers look at the file name
// instead of checking for null.
CRecordsetImage slotImageOf(const QListWidgetItem* item)
{
    const auto* slot = dynamic_cast<const CRecordsetImageListWidgetItem*>(item);
    return slot ? slot->getRecordsetImage() : CRecordsetImage();
}

} // namespace

CImportSlotMenu::CImportSlotMenu(QWidget* parent, QListWidget* list, const char* owner, SActions actions)
    : m_parent(parent)
    , m_list(list)
    , m_owner(owner)
    , m_actions(std::move(actions))
{
}

void CImportSlotMenu::exec(const QPoint& position, QListWidgetItem* item)
{
    if (!item)
        return;
    QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.size() > 1) {
        for (QListWidgetItem* other : qAsConst(selected)) {
            if (other != item && slotImageOf(other).getFileName().isEmpty()) {
                m_list->setCurrentItem(item);
                break;
            }
        }
    }
    const int selectedCount = selected.size();
    const CRecordsetImage image = slotImageOf(item);

    QMenu menu(m_parent);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    // The entry shows the translated text, while the log gets the key as written. The lambdas hold
    // this object and bare pointers, which works because menu.exec below blocks until a choice is
    // made.
    auto add = [this, &menu](const char* text, std::function<void()> action) {
        QAction* entry = menu.addAction(kalvora::msg(text));
        entry->setShortcut(QKeySequence());
        QObject::connect(entry, &QAction::triggered, m_parent, [this, text, action] {
            Logsink::GetInstance().Log(m_owner, Logsink::Debug, QString::fromUtf8(text));
            action();
        });
        return entry;
    };
    if (!image.getFileName().isEmpty()) {
        const QString modality = image.getModality();
        const bool model = modality == QLatin1String("Photo_3D") || modality == QLatin1String("Model3D_Upper")
                           || modality == QLatin1String("Model3D_Lower");
        // With several slots selected, only the entries that work on the whole selection are
        // offered; the others act on the one clicked image.
        if (selectedCount >= 2) {
            add("Export Image", [this] { exportImages(); });
            add("Send E-mail", [this] { sendEmail(); });
        } else {
            if (!model)
                add("Edit Image", [this, image] { m_actions.edit(image); });
            add("Remove from Recordset", [this, image] {
                if (kalvora::showMessageBox(kalvora::msg("WARNING"), kalvora::msg("Are you sure you want to delete it?"),
                                            2, m_parent, true, true)
                    == QDialog::Accepted)
                    m_actions.remove(image);
            });
            add("Export Image", [this] { exportImages(); });
            if (!model)
                add("Copy to Clipboard", [this, image] { copyToClipboard(image); });
            add("Send E-mail", [this] { sendEmail(); });
            add("File Information", [this, image] { showFileInformation(image); });
        }
    } else {
        m_list->clearSelection();
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        // Paste is offered only while this program owns the clipboard and it holds both a picture
        // and a URL, as after copyToClipboard. Otherwise exec returns here, so no empty menu pops
        // up.
        if (!clipboard || !clipboard->ownsClipboard() || !data || !data->hasImage() || !data->hasUrls())
            return;
        add("Paste", [this, item] { m_actions.paste(item); });
    }
    menu.exec(position);
}

// Empty slots are left out, so the result may be shorter than the selection or have nothing in it;
// both callers then open no dialog.
QVector<CRecordsetImage> CImportSlotMenu::selectedImages()
{
    QVector<CRecordsetImage> images;
    for (QListWidgetItem* item : m_list->selectedItems()) {
        CRecordsetImage image = slotImageOf(item);
        if (image.getFileName().isEmpty())
            continue;
        image.getImage(false); // fetches the file; the picture is not kept
        images.append(image);
    }
    return images;
}

void CImportSlotMenu::exportImages()
{
    const QVector<CRecordsetImage> images = selectedImages();
    if (images.isEmpty())
        return;
    CImageExportDialog dialog(images, m_parent);
    dialog.setOwner(m_owner);
    kalvora::execExportDialog(&dialog);
}

void CImportSlotMenu::sendEmail()
{
    const QVector<CRecordsetImage> images = selectedImages();
    if (images.isEmpty())
        return;
    // The attachments are local paths, so the files have to be fetched by now; selectedImages has
    // asked for each one.
    QStringList files;
    for (const CRecordsetImage& image : images)
        files << image.getLocalFileName();
    CEmailSendDialog dialog(m_parent);
    dialog.setOwner(m_owner);
    dialog.setAttachments(files);
    kalvora::execExportDialog(&dialog);
}

// Works on its own copy of the image. If the file cannot be read as a picture, the clipboard keeps
// what it had.
void CImportSlotMenu::copyToClipboard(CRecordsetImage image)
{
    image.getImage(false);
    const QString path = image.getLocalFileName();
    const QImage picture = kalvora::loadImageFile(path);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (picture.isNull() || !clipboard)
        return;
    auto* data = new QMimeData; // the clipboard takes it over
    data->setImageData(picture);
    // The paste test in exec needs this URL beside the picture; a picture alone would bring up no
    // Paste entry.
    data->setUrls({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
    clipboard->setMimeData(data);
}

void CImportSlotMenu::showFileInformation(const CRecordsetImage& image)
{
    kalvora::CFileInformationDialog dialog(image, m_parent);
    dialog.setOwner(m_owner);
    dialog.exec();
}
