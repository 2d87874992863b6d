#pragma once
// A captured picture stored as a new "Captured" image of a recordset of the
// current patient, as the view captures and the chart capture store it.

#include "commonstore_global.h"
#include "data/recordset/srecordsetkey.h"
#include "transfer/coutbox.h"

#include <QImage>
#include <QString>

namespace kalvora {

class CRecordsetImage;

enum class ECapturedStore {
    eStored,        // uploaded, in the recordset, with its tag files
    eNotWritten,    // a file could not be written here: nothing sent
    eNotUploaded,   // the upload failed: nothing stored, nothing kept
    eNotRegistered, // the recordset refused it: what was uploaded is removed again
    eNotTagged,     // in the recordset, but its tag files could not be made
    eKeptUnsent,    // an answer was lost: kept on this computer, finished by the outbox
};

// Writes the picture as a JPEG file, whole or not at all.
COMMONSTORE_EXPORT bool writeJpegFile(const QImage& image, const QString& path);

// Uploads the picture file for the current patient with its thumbnail (the
// server's and the images folder's copy of the image's own and of the
// recordset's thumbnail), registers it in the recordset `key` and makes its
// calibration tag and its tag info. One outbox item (kind eCapturedImage),
// kept with copies of both files before the upload, each step noted as
// done: a program that ends between them, or a step whose answer was lost,
// leaves the steps not done to the outbox, which runs them after a restart
// (the upload and the row settled by the server's list first). A refused
// registration removes again what was uploaded, as a step of the same item
// (noted first: a restart finishes it, and names the capture as not
// stored). Failures are logged under
// `owner`; the caller tells the user. `captured` gets the registered image.
COMMONSTORE_EXPORT ECapturedStore storeCapturedImage(const QString& imageFile, const QImage& thumbnail,
                                                     const SRecordsetKey& key, CRecordsetImage* captured,
                                                     const char* owner);

// The outbox's sender of kind eCapturedImage.
COMMONSTORE_EXPORT int sendCapturedImage(const COutbox::SItem& item);

} // namespace kalvora
