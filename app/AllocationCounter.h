#pragma once
#include <cstdint>

namespace gw {

/// Counts heap allocations made through operator new in this process, so that the headless
/// benchmark can show allocations per frame in steady state.
struct AllocationCounter {
    static uint64_t count();
    /// While on, every counted allocation writes its call stack to stderr (the benchmark turns
    /// it on after the warm-up when GW_TRACE_ALLOCATIONS is set, to show what a frame allocates).
    static void Trace(bool on);
};

} // namespace gw
