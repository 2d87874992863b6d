// Includes the reader must see: through a macro, and after a comment.
#define LOW_TOP "../high/top.h"
#include LOW_TOP // breaks the map
#include LOW_NOWHERE // through an unknown macro
/* a comment first */ #include "../middle/mid.h" // breaks the map
