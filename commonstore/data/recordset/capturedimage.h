#pragma once
// A captured picture stored as a new "Captured" image of a recordset of the
// current patient, as the view captures and the chart capture store it.

#include "commonstore_global.h"
#include "data/recordset/srecordsetkey.h"

#include <QImage>
#include <QString>

namespace kalvora {

class CRecordsetImage;

enum class ECapturedStore { eStored, eNotWritten, eNotUploaded, eNotRegistered };

// Writes the picture as a JPEG file, whole or not at all.
COMMONSTORE_EXPORT bool writeJpegFile(const QImage& image, const QString& path);

// Uploads the picture file for the current patient with its thumbnail (the
// server's and the images folder's copy of the image's own and of the
// recordset's thumbnail) and registers it in the recordset `key`. A refused
// registration removes again what was uploaded. Failures are logged under
// `owner`; the caller tells the user. `captured` gets the registered image.
COMMONSTORE_EXPORT ECapturedStore storeCapturedImage(const QString& imageFile, const QImage& thumbnail,
                                                     const SRecordsetKey& key, CRecordsetImage* captured,
                                                     const char* owner);

} // namespace kalvora
