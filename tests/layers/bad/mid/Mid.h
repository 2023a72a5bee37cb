/*
 * Derives an empty type from the one in low/.
 */
#pragma once
#include "low/Low.h"

struct Mid : Low {};
