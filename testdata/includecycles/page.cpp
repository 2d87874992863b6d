#include "page.h"
#include "manager.h"
