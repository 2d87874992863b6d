// A test may include every layer, and no layer includes it.
#include "../../high/top.h"
#include "../base.h"
