#pragma once
// Storing a created 3D photo and reading back the points of an earlier one:
// the photos' stored point files, the ".3dp" package as the recordset's
// "Photo_3D" image, the face model, and the thumbnail for the upload.
// All calls block on the server (GUI thread, as the transfer helpers do).

#include "transfer/coutbox.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kprestclient {
class CReadState;
}

namespace kalvora {

class CRecordset;
struct SRecordsetKey;

namespace photo3d {

// "<base name of imageFileName>_photo3d.bpt.xml": the local and given name of
// a photo's stored points.
QString storedPointFileName(const QString& imageFileName);

// The stored-points name on the server:
// "<base>_photo3d_rs<yyyyMMdd>_<number>.<extension>".
QString sideFileServerName(const SRecordsetKey& key, const QString& imageFileName, const QString& extension);

// Reads a stored point file (the face library's XML archive). 0 when its
// count is at least 1 and matches the items, else -1.
int readStoredPoints(const QString& path, QVector<QPoint>* points);

// Puts the library's points into landmark-list order (11 frontal, 9 profile).
// -1 for a point set of another length than its table.
int reorderStoredPoints(QVector<QPoint>* points, bool frontal);

// For one photo of the recordset: downloads its stored points into the Images
// folder, reads and reorders them. 0 or -1; after -1, *read is the server's
// "none" only on its own word that it has no such file (then new points may
// be placed), else could not be read (a failure, or a file that does not read).
int loadStoredPoints(const CRecordset& recordset, const QString& imageFileName, bool frontal,
                     QVector<QPoint>* points, kprestclient::CReadState* read = nullptr);

// Uploads the stored point file of every recordset image whose modality is in
// modalities (recordset order). 0, or -1 at the first missing file or failure.
// Only the first image of each modality counts: the one the 3D photo is made of.
int uploadStoredPointFiles(const CRecordset& recordset, const QStringList& modalities);

// Writes the thumbnail of a new 3D photo into the Images folder once; its
// path in *path. False when it cannot be written.
bool makeThumbnailFile(QString* path);

// Adds a "Photo_3D" image of fileName to the recordset (imported now).
int addPhoto3DImage(CRecordset& recordset, const QString& fileName);

// Packs the exported mesh of the Images folder and stores it: mode 0 as a new
// "Photo_3D" image of the recordset, modes 1 and 2 over the recordset's first
// "Photo_3D" image (its cached copy removed, the recordset's images reloaded).
// *resultFileName is the server file name, set only once stored. 0 or -1.
// `acqTime` (ISO 8601 with milliseconds) is a new package's identity on the
// server, the same on every try of one creation: a try after a lost answer
// finds the package stored (see CFileTransferHelper::startImageUpload).
int savePackage(CRecordset& recordset, int mode, QString* resultFileName, const QString& acqTime = QString());

// Uploads the fitted model at modelPath as "<base of resultFileName>.fg".
// 0 or -1 (also when modelPath does not exist).
int uploadModelFile(const CRecordset& recordset, const QString& modelPath, const QString& resultFileName);

// What the store of a created 3D photo did.
struct SStoreResult
{
    enum EState { eStored, eKeptUnsent, eFailed };
    EState state = eFailed;
    const char* failure = nullptr; // eFailed: the step that failed, for the user
    QString resultFileName;        // the package's server file name, once stored
};

// The whole store of a created 3D photo (the dialog's OK): the photos'
// stored points, the package (mode 0: a new "Photo_3D" image of the
// recordset, its row and its recordset thumbnail; modes 1 and 2: over the
// first one) and the fitted model at modelPath. One outbox item (kind
// e3DPhoto), kept with copies of every file before the first step, each
// step noted as done: a program that ends between them, a step that fails
// after the first, or a create whose answer was lost leaves the steps not
// done to the outbox, which runs them after a restart (the upload settled
// by its `acqTime` identity, the row by the server's list first). Refused
// at its first step, nothing is stored and nothing waits.
SStoreResult storeCreated(CRecordset& recordset, int mode, const QString& modelPath, const QString& acqTime);

// The outbox's sender of kind e3DPhoto.
int sendKeptStore(const COutbox::SItem& item);

} // namespace photo3d
} // namespace kalvora
