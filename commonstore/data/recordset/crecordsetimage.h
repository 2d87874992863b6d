#pragma once
// One image in one recordset of the current patient: which file it is, its
// modality, when it was imported and traced, and the cached data that belong
// to it (decoded image, thumbnail, the imaging-family tag and the program's
// own tag info). A value record; copies share the tags and the image data.

#include "commonstore_global.h"
#include "data/recordset/srecordsetkey.h"
#include "imagefile/imagefileloading.h"
#include "transfer/coutbox.h"

#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CTagbridge;
class QObject;

namespace kprestclient {
class CHttpClient;
class CServerNone;
}

namespace kalvora {

class CRequestGroup;
class CTagInfo;

class COMMONSTORE_EXPORT CRecordsetImage
{
public:
    CRecordsetImage();
    CRecordsetImage(const QString& modality, const QDateTime& importedDateTime, const QString& fileName, bool traced,
                    const QDateTime& tracedDateTime, const QString& registeredFileName);
    CRecordsetImage(const CRecordsetImage&) = default;
    CRecordsetImage(CRecordsetImage&&) = default;
    CRecordsetImage& operator=(const CRecordsetImage&) = default;
    CRecordsetImage& operator=(CRecordsetImage&&) = default;

    // Empties modality and file name, clears the traced state, the caches and
    // the three flags; keeps the registered name, the tags and the tag key.
    void clear();

    QString getModality() const { return m_modality; }
    void setModality(const QString& value) { m_modality = value; }
    QDateTime getImportedDateTime() const { return m_importedDateTime; }
    void setImportedDateTime(const QDateTime& value) { m_importedDateTime = value; }
    QString getFileName() const { return m_fileName; }
    // A new file has nothing on the server yet: sets the three not-yet-uploaded flags.
    void setFileName(const QString& value);
    bool isTraced() const { return m_traced; }
    void setTraced(const bool& value) { m_traced = value; }
    QDateTime getTracedDateTime() const { return m_tracedDateTime; }
    void setTracedDateTime(const QDateTime& value) { m_tracedDateTime = value; }
    QString getRegisteredFileName() const { return m_registeredFileName; }
    void setRegisteredFileName(const QString& value) { m_registeredFileName = value; }
    SRecordsetKey& getKVATagKey() { return m_tagKey; }
    const SRecordsetKey& getKVATagKey() const { return m_tagKey; }
    void setRecordsetKey(const SRecordsetKey& key) { m_tagKey = key; }
    // A thumbnail filling an empty cache sets the thumbnail flag.
    void setThumbnailImage(const QImage& image);
    // <images folder>/<file name>; the file need not exist.
    QString getLocalFileName() const;

    // Server side (blocking).
    QImage getImage(bool reload);
    QImage getThumbnailImage();
    // getImage in two steps, for a caller that decodes elsewhere: the file
    // fetched as getImage fetches it (blocking), and a decoder of it that may
    // run on any thread. Empty when there is nothing to decode: the held
    // picture, or none when the fetch failed, is then what getImage gives.
    std::function<QImage()> fetchImage(bool reload);
    // The decoder's picture held as getImage holds it; a null one is logged.
    void takeDecodedImage(const QImage& decoded);
    // getThumbnailImage in two steps, as fetchImage: the thumbnail file
    // fetched (blocking) and a decoder of it for any thread, `own` telling
    // whether it is the recordset's own thumbnail. Empty when there is
    // nothing to decode: held already, on its way in a package, or none.
    std::function<QImage()> fetchThumbnail(bool* own);
    // The decoder's thumbnail held as getThumbnailImage holds it.
    void takeDecodedThumbnail(const QImage& decoded, bool own);
    // The picture held now; never reads or downloads one.
    const QImage& cachedImage() const { return m_image; }
    // The thumbnail held now; never reads or downloads one.
    const QImage& cachedThumbnailImage() const { return m_thumbnail; }
    bool uploadThumbnailImage();
    // A thumbnail or calibration tag the server did not take is kept beside
    // the tags, an item of the outbox that names the image: sent again with
    // the other unsent work or with the next upload of it.
    // The outbox's sender of a thumbnail or calibration tag.
    static int sendOutboxItem(const COutbox::SItem& item);

    // An image import of a Save, kept in the outbox (kind eImport, under the
    // name of its copy in the images folder) before its upload goes: after a
    // restart its upload (looked for on the server first: an image of its
    // acquisition time whose file equals the copy was taken), its
    // registration into the recordset and its side files are finished once.
    struct SImportKeep
    {
        QString localName;
        QString chartNo;
        QString modality;
        int imageKind = 0;
        QString acqTime; // the upload's identity on the server
        QDateTime imported;
        SRecordsetKey key; // invalid: placed into no recordset
        QString sourceName; // the user's file, for the messages
    };
    // False when its mark did not reach the disk (COutbox::put).
    static bool keepImport(const SImportKeep& import, CDurableGroup* group = CDurableGroup::current());
    // The name the server gave the upload, kept in the import's item; once
    // that is durable (or when the item is taken) the upload, kept in the
    // create base until then (EUploadForgotten::eOnCallersNote), is forgotten.
    static void keepImportUploaded(const QString& localName, const QString& serverName);
    // A side file of the import (`side`: "imagingTag", "tagInfo" or
    // "thumbnail") sent by the Save, noted durably at once: a restart does
    // not send it again over what a later edit of the image stored.
    static void noteImportSideSent(const QString& localName, const char* side);
    // While a Save holds an import it finishes it itself: the outbox leaves it.
    static void holdImport(const QString& localName, bool held);
    static void takeImport(const QString& localName);
    // The outbox's sender of an import.
    static int sendImportItem(const COutbox::SItem& item);
    // The tag's last change is kept on this computer, in the outbox (it goes
    // with the next save or with the other unsent work).
    bool isKVATagKeptUnsent() const;
    S3DPhotoFile get3DPFile(bool reload);
    bool isRegisteredImageToServer(const SRecordsetKey& key) const;
    int addToRecordset(SRecordsetKey key);
    int removeFromRecordset(SRecordsetKey key);
    int removeImageRelatedFilesFromRecordset(SRecordsetKey key);

    // Tags.
    QSharedPointer<CTagbridge> getX9Tag(bool reload);
    void setX9Tag(QSharedPointer<CTagbridge> tag) { m_x9Tag = std::move(tag); }
    QSharedPointer<CTagbridge> createX9Tag();
    bool uploadX9Tag(SRecordsetKey key);
    QSharedPointer<CTagInfo> getKVATag(SRecordsetKey key, bool reload);
    void setKVATag(const SRecordsetKey& key, QSharedPointer<CTagInfo> tagInfo);
    // A new tag info for the recordset `key` made from the imaging tag and
    // sent with the recordset's thumbnail (a copy of the image's), each kept
    // in the outbox before it goes and taken out once the server has it;
    // the server names of those it did not take go into *notSent.
    QSharedPointer<CTagInfo> createKVATag(SRecordsetKey key, QStringList* notSent = nullptr);
    QSharedPointer<CTagInfo> createEmptyKVATag(SRecordsetKey key);
    // Stores the held tag info in its local file and on the server. Asked
    // first (eAskFirst), a tag another workstation stored since the one the
    // held tag info was read from (tagBase()) is left alone and
    // eChangedElsewhere answered: the caller asks the user, then stores with
    // eReplace or keeps the server's with keepServersKVATag().
    enum EStoreChoice { eAskFirst, eReplace };
    EStoreResult storeKVATag(bool notify, EStoreChoice choice = eAskFirst);
    // The server's tag in place of the held one: downloaded, held and
    // shown to the image lists; the local change leaves the outbox.
    EStoreResult keepServersKVATag(bool notify);
    // After eChangedElsewhere: the held tag's changes from the copy it was
    // read from, merged onto the server's current copy, which becomes its
    // base; `choose` is asked only where both changed one element (given
    // those changes in words) and picks whose version of them stays. False,
    // with nothing changed, when the copy it was read from is not the
    // edit's base, an unsent change waits, or a copy could not be read or
    // merged: the caller asks the whole-copy question then.
    bool mergeKVATagOntoServers(const std::function<bool(const QStringList& both)>& keepMine);
    // storeKVATag(notify) == eStored.
    bool uploadKVATag(bool notify);
    // The server copy the held tag info was read from or stored as (a
    // digest, "absent", empty when unknown), shared by the copies holding
    // it; a view that shows an older read sets its own.
    QByteArray tagBase() const;
    void setTagBase(const QByteArray& base);
    // uploadKVATag(notify) and uploadThumbnailImage() with their first uploads
    // on the way at once, waited for here; each answer as its own call gives it.
    void uploadKVATagAndThumbnail(bool notify, bool* tagged, bool* thumbnail);
    // Whether uploadKVATag would send anything: the held tag info differs from
    // its local file, or that file holds changes the server does not have.
    bool hasKVATagToSend() const;
    static QSharedPointer<CTagInfo> loadKVATag(const QString& fileName);
    static bool saveKVATag(QSharedPointer<CTagInfo> tagInfo, const QString& fileName);

    // File names derived from an image file name.
    static QString getX9TagFileName(const QString& fileName);
    static QString getKVATagFileName(const SRecordsetKey& key, const QString& fileName);
    static QString getKVATagBackupFileName(const SRecordsetKey& key, const QString& fileName);
    // Uploads a side file of an image of the recordset `key` (types 3, 4 and
    // 5), stored as "<image base name>_rs<yyyyMMdd>_<number>.<extension of
    // the type>"; the transfer helper's codes.
    static int uploadSideFile(kprestclient::CHttpClient* client, int fileType, const QString& localFile,
                              const QString& imageFileName, const SRecordsetKey& key);

    bool isX9TagNotUploaded() const { return m_x9TagNotUploaded; }
    bool isKVATagNotUploaded() const { return m_kvaTagNotUploaded; }
    bool isThumbnailNotUploaded() const { return m_thumbnailNotUploaded; }

    // One side file's send: its first upload may go out beside another's
    // (started, as a member of a request group), the rest of the send follows it.
    struct SSideFileSend
    {
        QString name; // on the server
        QString path; // the local file
        bool firstUpload = false;
        bool started = false;
        int member = -1; // the first upload's in its group, when started
        int result = -1;
    };
    // The side files of one call in flight: the imaging tag (first), or the
    // tag info (first) and the thumbnail (second).
    struct SSideSends
    {
        SSideFileSend first;
        SSideFileSend second;
        bool sendFirst = false;
        bool sendSecond = false;
        bool answerFirst = false;
        bool answerSecond = false;
        // The group members of the first uploads on their way.
        QVector<int> members() const;
    };
    // uploadX9Tag, and uploadKVATag(notify) with uploadThumbnailImage(), for a
    // caller that goes on meanwhile: prepare… writes the files (into the current
    // durable scope's group), send… sends their first uploads as members of
    // `group`; finish…, called once the group's wait for them ended, does
    // the rest of each send and answers as the whole call. An upload the wait
    // cut is sent again as one that failed. A caller that prepares several
    // makes their files durable at once before it sends them.
    void prepareX9TagSend(SSideSends* sends);
    void sendPreparedX9Tag(SSideSends* sends, CRequestGroup* group);
    bool finishX9TagSend(SRecordsetKey key, const SSideSends& sends);
    void prepareKVATagAndThumbnailSend(SSideSends* sends);
    void sendPreparedKVATagAndThumbnail(SSideSends* sends, CRequestGroup* group);
    void finishKVATagAndThumbnailSend(bool notify, const SSideSends& sends, bool* tagged, bool* thumbnail);

private:
    // A new tag made from the image's X9 tag: on the user's own start, or on
    // the server's word that it holds none (never after a read that failed).
    QSharedPointer<CTagInfo> createKVATagFromX9Tag(SRecordsetKey key);
    QSharedPointer<CTagInfo> createKVATagForNone(SRecordsetKey key, const kprestclient::CServerNone& none);

    // The halves of uploadKVATag and uploadThumbnailImage: begin… does the
    // work before the send and answers false when the call ends there, its
    // answer in *answer; start… sends a first upload without waiting; end…
    // finishes the send (the first upload too when it was not started).
    bool beginKVATagSend(EStoreChoice choice, EStoreResult* answer, SSideFileSend* send);
    void startKVATagUpload(SSideFileSend* send, CRequestGroup* group);
    EStoreResult endKVATagSend(bool notify, const SSideFileSend& send);
    bool beginThumbnailSend(bool* answer, SSideFileSend* send);
    void startThumbnailUpload(SSideFileSend* send, CRequestGroup* group);
    bool endThumbnailSend(const SSideFileSend& send);
    bool beginX9TagSend(SSideFileSend* send);
    bool endX9TagSend(SRecordsetKey key, const SSideFileSend& send);

    static void setFileUnsent(const QString& name, bool unsent, const QString& imageFileName = QString());
    QSharedPointer<CTagbridge> readX9Tag();
    QSharedPointer<CTagInfo> readKVATag(const SRecordsetKey& key, bool reload);
    int createKVAThumbnailFromX9Thumbnail(const SRecordsetKey& key, const QString& fileName, QStringList* notSent);

    QString m_modality;
    QDateTime m_importedDateTime;
    QString m_fileName;
    bool m_traced = false;
    QDateTime m_tracedDateTime;
    QImage m_thumbnail;
    QImage m_image;
    QString m_registeredFileName;
    QSharedPointer<CTagbridge> m_x9Tag;
    QSharedPointer<CTagInfo> m_tagInfo;
    SRecordsetKey m_tagKey;
    bool m_x9TagNotUploaded = false;
    bool m_kvaTagNotUploaded = false;
    bool m_thumbnailNotUploaded = false;
};

} // namespace kalvora

Q_DECLARE_METATYPE(kalvora::CRecordsetImage)
