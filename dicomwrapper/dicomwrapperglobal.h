#pragma once
// Export macro of the DICOM wrapper library.

#include <QtCore/qglobal.h>

#if defined(DICOMWRAPPER_LIBRARY)
#define DICOMWRAPPER_EXPORT Q_DECL_EXPORT
#else
#define DICOMWRAPPER_EXPORT Q_DECL_IMPORT
#endif
