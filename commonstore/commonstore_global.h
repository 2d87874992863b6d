/*
 * Exports the marked types when building the library, otherwise imports them.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(COMMONSTORE_LIBRARY)
#define COMMONSTORE_EXPORT Q_DECL_EXPORT
#else
#define COMMONSTORE_EXPORT Q_DECL_IMPORT
#endif
