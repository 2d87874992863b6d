#pragma once
// Used by the manager, found by the end of its path; uses the context a
// folder up, which is in none: in none.
#include "../context.h"
class Item;
