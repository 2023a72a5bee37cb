#pragma once
// A folder whose row names eng/ may include the layers inside it.
#include "eng/shape/Shape.h"

struct Low {};
