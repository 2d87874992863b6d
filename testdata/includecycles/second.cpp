#include "second.h"
#include <sub/third.h>
