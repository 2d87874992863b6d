#pragma once
// One thumbnail of a thumbnail list and the payload of thumbnail drags.
//
// `urls` carries texts by slot, each stored percent-encoded as a URL: slot 0
// the file name, 1 the modality, 2 a date text (server images), 7 the full
// path of a local file. A drag carries the slots as the MIME data's URL list
// and, under the list's format, a QDataStream of id (32-bit), text and name.

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

class QMimeData;

struct SThumbnailInfo {
    // Item kinds of `id`.
    static constexpr int kRecordsetImageSlot = 2; // empty file name: a drop invitation
    static constexpr int kHidden = 3;             // not painted at all

    int id = 0;
    QImage image;
    QString text;       // caption
    QString name;       // tool tip
    QList<QUrl> urls;

    void writeToMimeData(const QString& mimeType, QMimeData* mimeData) const;
    // Takes the URL list, then id, text and name; the image stays as it is.
    void readFromMimeData(const QString& mimeType, const QMimeData* mimeData);
    // The text of a slot; empty beyond the list.
    QString urlText(int slot) const;
    // Pads the list with empty URLs up to the slot.
    void setUrlText(int slot, const QString& text);

    // Names the image dialogs use for the same members.
    void readMimeData(const QString& mimeType, const QMimeData* mimeData) { readFromMimeData(mimeType, mimeData); }
    QString extraText(int slot) const { return urlText(slot); }
    QList<QUrl>& extra() { return urls; }
    const QList<QUrl>& extra() const { return urls; }
};

// Drag formats of the thumbnail lists and of the import dialog's slot list.
extern const char* const kThumbListMimeType;   // "KALVORA_THUMB_LIST_DATA"
extern const char* const kImportImageMimeType; // "KALVORA_IMPORTIMAGE_LIST_DATA"
