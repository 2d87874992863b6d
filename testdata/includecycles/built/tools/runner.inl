// Found in both include folders of the target: which one is meant depends on their order.
#include "common.h" // names two files
