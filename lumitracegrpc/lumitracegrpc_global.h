#pragma once
// Export macro of the tracing service client library.

#include <QtCore/qglobal.h>

#if defined(LUMITRACEGRPC_LIBRARY)
#define LUMITRACEGRPC_EXPORT Q_DECL_EXPORT
#else
#define LUMITRACEGRPC_EXPORT Q_DECL_IMPORT
#endif
