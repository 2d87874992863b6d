// A low file that reaches up: by the end of the path, and by a ".." path.
#include "base.h"
#include "top.h" // breaks the map
#include "../high/top.h" // breaks the map
#include "../middle/mid.h" // breaks the map
