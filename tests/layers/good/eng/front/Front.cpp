// The top of eng/: its own row, and eng/base/ through eng/shape/.
#include "eng/base/Base.h"
#include "eng/shape/Shape.h"
