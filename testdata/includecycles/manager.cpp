#include "manager.h"
#include "page.h"
#include "sub/item.h"
