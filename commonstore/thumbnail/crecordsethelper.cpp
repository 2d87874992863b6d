#include "thumbnail/crecordsethelper.h"

#include "data/recordset/crecordsetimage.h"

namespace kalvora {

QImage CRecordsetHelper::getImage(CRecordsetImage& image) { return image.getImage(false); }

} // namespace kalvora
