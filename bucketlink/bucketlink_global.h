#pragma once
// Export macro of the object storage client library.

#include <QtCore/qglobal.h>

#if defined(BUCKETLINK_LIBRARY)
#define BUCKETLINK_EXPORT Q_DECL_EXPORT
#else
#define BUCKETLINK_EXPORT Q_DECL_IMPORT
#endif
