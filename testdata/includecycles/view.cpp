#include "view.h"
#include "page.h"
