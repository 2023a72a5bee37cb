#include "mid/Mid.h"
// Reached through mid/, so allowed.
#include "low/Low.h"
#include <vector>

struct Top : Mid {};
