#pragma once
// The recordset types of the shared library that the plug-in base passes on.
// KALVORA_UIFX_HAS_RECORDSETDATA is set by the build when the shared library
// has its recordset data object.

#include "data/recordset/srecordsetkey.h"
