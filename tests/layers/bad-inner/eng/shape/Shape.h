/*
 * Derives an empty struct from Base, whose full definition the include must supply.
 */
#pragma once
#include "eng/base/Base.h"

struct Shape : Base {};
