#pragma once
// Export macro of the input blocker library.

#include <QtCore/qglobal.h>

#if defined(INPUTGUARD_LIBRARY)
#define INPUTGUARD_EXPORT Q_DECL_EXPORT
#else
#define INPUTGUARD_EXPORT Q_DECL_IMPORT
#endif
