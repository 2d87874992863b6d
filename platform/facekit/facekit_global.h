#pragma once
// Export macro of the face-modelling kit.

#if defined(FACEKIT_LIBRARY)
#define FACEKIT_EXPORT __attribute__((visibility("default")))
#else
#define FACEKIT_EXPORT
#endif
