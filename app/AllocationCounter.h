#pragma once
#include <cstdint>

namespace gw {

/// Counts heap allocations made through operator new in this process, so that the headless
/// benchmark can show allocations per frame in steady state.
struct AllocationCounter {
    static uint64_t count();
};

} // namespace gw
