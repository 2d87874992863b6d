#pragma once
// in a cycle of three, closed by headers and sources alike.
#include "second.h"
