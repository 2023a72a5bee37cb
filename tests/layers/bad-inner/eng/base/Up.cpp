#include "eng/base/Base.h"

// The wrong way: eng/base/ sits below eng/shape/, though both are inside eng/.
#include "eng/shape/Shape.h"
