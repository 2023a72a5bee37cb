#include "low/Low.h"

// The wrong way: low/ sits below mid/.
#include "mid/Mid.h"
