#pragma once
// The file names of thumbnails, and the thumbnails on their way from the
// server: what an image needs of the thumbnails without their manager.

#include "commonstore_global.h"
#include "data/recordset/srecordsetkey.h"

#include <QSet>
#include <QString>

namespace kalvora {
namespace thumbnailnames {

// "t" before the last "_" (when there is one), base name, ".jpg".
COMMONSTORE_EXPORT QString fromImage(const QString& imageFileName);
// "<plain thumbnail base>_rs<yyyyMMdd>_<number>.jpg"; the plain name for an invalid key.
COMMONSTORE_EXPORT QString ofRecordset(const QString& imageFileName, const SRecordsetKey& key);
// The thumbnails that started packages bring, by file name.
COMMONSTORE_EXPORT QSet<QString>& coming();

} // namespace thumbnailnames
} // namespace kalvora
