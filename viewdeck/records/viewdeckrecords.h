#pragma once
// Every record and enumeration of the view library's boundary.
#include "simagefileinfo.h"
#include "smeshfileinfo.h"
#include "smouseeventdata.h"
#include "soverlayinfo.h"
#include "soverlaystyleinfo.h"
#include "stileinfo.h"
#include "stoastpopupinfo.h"
#include "viewdeckenums.h"
