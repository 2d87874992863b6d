#include "ringb.h"
#include "../low/base.h" // closes a loop in its layer
