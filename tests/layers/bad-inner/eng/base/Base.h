/*
 * Supplies an empty base struct and includes nothing, depending on no other layer.
 */
#pragma once
struct Base {};
