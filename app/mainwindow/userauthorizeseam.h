#pragma once
// The log-in flow, when this build has it.
#if __has_include("login/cuserauthorize.h")
#include "login/cuserauthorize.h"
#define KALVORA_HAS_USER_AUTHORIZE 1
#endif
