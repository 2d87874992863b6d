// A middle file that includes a test's file breaks the map.
#include "mid.h"
#include "test_base.cpp" // breaks the map
