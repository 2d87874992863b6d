// in a cycle
#include "knot.h"
