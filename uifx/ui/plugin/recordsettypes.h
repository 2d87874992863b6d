#pragma once
// The recordset types of the shared library that the plug-in base passes on.

#include "data/recordset/srecordsetkey.h"
