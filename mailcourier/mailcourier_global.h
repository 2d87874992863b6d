#pragma once
// Export macro of the mail sender library.

#include <QtCore/qglobal.h>

#if defined(MAILCOURIER_LIBRARY)
#define MAILCOURIER_EXPORT Q_DECL_EXPORT
#else
#define MAILCOURIER_EXPORT Q_DECL_IMPORT
#endif
