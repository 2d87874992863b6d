#include "third.h"
#include "first.h"
