#pragma once
// The highest layer uses the middle one and, through it, the low one.
#include "../middle/mid.h"
#include "base.h"
class Top;
