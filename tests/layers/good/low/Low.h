/*
 * Stands alone with one empty type for others to extend.
 */
#pragma once

struct Low {};
