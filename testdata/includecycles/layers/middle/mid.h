#pragma once
// The middle layer uses the low one, by a ".." path too: keeps the map.
#include "../low/base.h"
#include "base.h"
class Mid;
