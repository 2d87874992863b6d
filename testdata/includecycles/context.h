#pragma once
// Header of its own, used by both sides of the first cycle: in none.
// #include "manager.h" in a comment is no include.
class Context;
