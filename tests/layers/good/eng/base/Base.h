/*
 * Defines the empty struct that Shape inherits, so it must be complete here.
 */
#pragma once
struct Base {};
