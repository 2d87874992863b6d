#pragma once
// Two folders of one layer that include each other: no unit cycle, a loop of the layer.
#include "../lowside/ringb.h" // closes a loop in its layer
