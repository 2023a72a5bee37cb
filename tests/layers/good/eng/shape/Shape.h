#pragma once
// A layer inside eng/ includes the one below it.
#include "eng/base/Base.h"

struct Shape : Base {};
