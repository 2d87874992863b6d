#pragma once
// The local side of an import: the preview of a dropped file, its copy in
// the images folder with its thumbnails, and the upload thumbnail.

#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"
#include "x9ds/simageinfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CTagbridge;

namespace kalvora {
class CDurableGroup;
}

namespace importfiles {

// The local copy's name: "dd_HHmmss_zzz_zzz" of the time, a point and the suffix as it is.
QString localFileName(const QDateTime& when, const QString& suffix);
QString imagesPath(const QString& name);
// The suffixes a slot takes, upper case.
bool isAcceptedSuffix(const QString& path);
// The current patient's chart number, or the hub's recordsets'.
QString chartNumber();

// The slots' modalities, as the sharing settings' modality box lists them.
QStringList slotModalities();
// A server image placed in the recordset `key`: its imaging tag with the
// file's spacing sent, its tag info made and sent with its recordset
// thumbnail; false when the tag info cannot be made. Each send is kept in
// the outbox before it goes: one the server did not take waits there, and
// *notSent says so in the outbox's words (empty when all went).
bool tagPlacedServerImage(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key, QString* notSent);
// A recordset made from the server's images stored with the race chosen
// with it on the current patient ("None" keeps theirs), one kept outbox item
// from before the add until the race is stored; the hub's list read again.
// The add's result, its CCreateBase outcome in *outcome.
int storeSmartRecordset(const kalvora::CRecordset& recordset, const QString& race, const char* owner, int* outcome);
// The hub's recordsets' images and simulation data read again (after a recordset was deleted).
void reloadRecordsetData();

// A picture or DICOM image decoded at preview size; null when it does not decode.
QImage decodePreview(const QString& path, bool* dicom);
// The upload thumbnail in the program's temporary folder, once it is made;
// empty when there is none or it cannot be written.
QString writeUploadThumbnail(const QString& imagePath, QFuture<QByteArray> made);
// The pixel spacing of the file into an imaging tag (or none, uncalibrated).
void readSpacingInto(CTagbridge* tag, const QString& path);

// A dropped file copied into the images folder, with its thumbnails, its
// server record and its recordset image; `copied` false when it did not
// decode or could not be copied (nothing is left then).
struct SLocalImport
{
    bool copied = false;
    // The user stopped the decode: nothing was copied, and nothing is wrong with the file.
    bool cancelled = false;
    QString localName;
    kalvora::CRecordsetImage image;
    kpquellarclient::x9ds::SImageInfo server;
    QFuture<QByteArray> uploadThumbnail;
    // What the copy wrote without a sync.
    std::shared_ptr<kalvora::CDurableGroup> written;
};
// How the caller waits for the file's decode: the picture, or a null one
// with `*cancelled` set when the user stopped it. Without one, the decode
// runs away from the UI thread and cannot be stopped.
using DecodeWait = std::function<QImage(const std::function<QImage()>& decode, bool* cancelled)>;
SLocalImport copyLocalFile(const QString& path, const QString& modality, const kalvora::SRecordsetKey& key,
                           const char* owner, const DecodeWait& wait = {});

} // namespace importfiles
