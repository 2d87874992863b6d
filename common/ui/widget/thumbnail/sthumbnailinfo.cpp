/*
 * Packs a thumbnail's fields into drag data and unpacks them again; the read order of the stream
 * must match the write order.
 */
#include "sthumbnailinfo.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

const char* const kThumbListMimeType = "KALVORA_THUMB_LIST_DATA";
const char* const kImportImageMimeType = "KALVORA_IMPORTIMAGE_LIST_DATA";

void SThumbnailInfo::writeToMimeData(const QString& mimeType, QMimeData* mimeData) const
{
    if (!mimeData)
        return;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(id) << text << name;
    mimeData->setData(mimeType, bytes);
    mimeData->setUrls(urls);
}

void SThumbnailInfo::readFromMimeData(const QString& mimeType, const QMimeData* mimeData)
{
    if (!mimeData)
        return;
    urls = mimeData->urls();
    QDataStream stream(mimeData->data(mimeType));
    qint32 kind = 0;
    QString caption;
    QString tip;
    stream >> kind >> caption >> tip;
    // A missing or truncated payload leaves id, text and name as they were, though the URLs above
    // are already replaced.
    if (stream.status() != QDataStream::Ok)
        return;
    id = kind;
    text = caption;
    name = tip;
}

QString SThumbnailInfo::urlText(int slot) const
{
    if (slot < 0 || slot >= urls.size())
        return QString();
    return QUrl::fromPercentEncoding(urls.at(slot).toString(QUrl::FullyEncoded).toUtf8());
}

void SThumbnailInfo::setUrlText(int slot, const QString& text)
{
    if (slot < 0)
        return;
    // Setting slot 7 on a list of two adds six empty URLs, so that index 7 exists.
    while (urls.size() <= slot)
        urls.append(QUrl());
    // A space becomes %20 and a slash %2F, which urlText turns back.
    urls[slot] = QUrl(QString::fromLatin1(QUrl::toPercentEncoding(text)));
}
