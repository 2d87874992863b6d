#pragma once
// in a cycle: no rule names this folder, the knot is found all the same.
#include "tie.h"
class Knot;
