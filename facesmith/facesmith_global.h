#pragma once
// Export macro of the face generation library.

#if defined(FACESMITH_LIBRARY)
#define FACESMITH_EXPORT __attribute__((visibility("default")))
#else
#define FACESMITH_EXPORT
#endif
