/*
 * Marks classes exported while building the library, imported for its users.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(VIEWDECK_LIBRARY)
#define VIEWDECK_EXPORT Q_DECL_EXPORT
#else
#define VIEWDECK_EXPORT Q_DECL_IMPORT
#endif
