#pragma once
// KpDICOMJ2K: the wrapper's JPEG 2000 class; the decoding itself is
// KpDICOMFile's (kpdicomj2k.cpp).

#include "dicomwrapperglobal.h"
#include "kpobject.h"

class DICOMWRAPPER_EXPORT KpDICOMJ2K : public KpObject
{
public:
    virtual ~KpDICOMJ2K();
};
