#pragma once
// Image kinds: the position of a modality name in the fixed list of 41
// modality names ("Photo_Lateral" 0 ... "Captured" 40), -1 for any other name.

#include "analysis/zezedor/canalysiscodes.h"

#include <QString>

namespace kalvora {

enum EImageType { eImageTypePhoto3D = 4, eImageTypeModel3DUpper = 17, eImageTypeModel3DLower = 18 };

inline int imageTypeFromString(const QString& modality)
{
    return kpquellarclient::zezedor::CAnalysisCodes::modalityIndex(modality);
}

// The empty text for -1 and any other index outside the list.
inline QString imageTypeToString(int type)
{
    return kpquellarclient::zezedor::CAnalysisCodes::modalityName(type);
}

// The names the definitions and requests use for the same look-ups.
inline int modalityIndexFromName(const QString& modality)
{
    return imageTypeFromString(modality);
}
inline QString modalityNameFromIndex(int index)
{
    return imageTypeToString(index);
}
inline QString getModalityName(int index)
{
    return modalityNameFromIndex(index);
}

} // namespace kalvora
