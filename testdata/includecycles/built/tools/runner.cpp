// Compiled by the fixture's database; its .inl is read as the compiler reads it.
#include "runner.inl"
#include "one/only.h"
