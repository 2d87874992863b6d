#pragma once
// Parameter type names used in the framework's signal and slot signatures;
// string-based connections spell them this way.

typedef int VINT;
typedef bool VBOOL;
typedef double VDOUBLE;
typedef float VFLOAT;

// Registers the framework's images (the static library's resource file).
void kalvoraInitUifxResources();
