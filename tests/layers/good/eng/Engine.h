#pragma once
// A file of eng/ itself is held to eng/'s row, which names none of its inner layers.
#include "eng/Version.h"
