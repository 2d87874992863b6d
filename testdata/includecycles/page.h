#pragma once
// in a cycle: page.cpp includes the manager, which includes the page.
#include "context.h"
class Page;
