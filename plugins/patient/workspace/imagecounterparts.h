#pragma once
// The film and photograph counterparts of a recordset image: a lateral or PA
// photograph is registered on the cephalogram of the same view.

#include "simageeditresult.h"

namespace kalvora {

// For "Photo_Lateral" the recordset's first "Cephalo_Lateral" image, for
// "Photo_PA" its first "Cephalo_PA"; an empty image otherwise.
inline CRecordsetImage filmOfPhoto(const QString& photoModality, const SRecordsetKey& key)
{
    return partnerCephOfPhoto(photoModality, key);
}
// For "Cephalo_Lateral" the first "Photo_Lateral" image, for "Cephalo_PA" the first "Photo_PA".
inline CRecordsetImage photoOfFilm(const QString& filmModality, const SRecordsetKey& key)
{
    return partnerPhotoOfCeph(filmModality, key);
}

} // namespace kalvora
