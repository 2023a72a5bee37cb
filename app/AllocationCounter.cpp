/*
 * Replaces the global operator new and delete so that heap requests made through them can be
 * counted and, while tracing is on, reported on stderr with their call stack. The operators pass
 * through Count, which bumps a process-wide atomic and then offers the size to the tracer, before
 * the memory comes from the C allocator. A request is therefore counted even if it then fails.
 */
#include "app/AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#if !defined(__EMSCRIPTEN__)
#include <execinfo.h>
#endif

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
// Per thread, so a trace in progress silences only its own thread; an operator new reached from
// inside the trace is still counted but cannot recurse into it.
thread_local bool t_inTrace = false;

/// Writes the caller's stack to stderr without allocating through operator new (the symbols
/// are module offsets: addr2line -f -C -e BINARY turns them into functions and lines).
void TraceAllocation(std::size_t size) {
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    char line[64];
    const int len = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (len > 0) std::fwrite(line, 1, static_cast<std::size_t>(len), stderr);
    std::fflush(stderr);
#if !defined(__EMSCRIPTEN__)  // the browser's C library has no stack walk; the size is told alone
    void* frames[24];
    const int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, 2);
#endif
    t_inTrace = false;
}

void Count(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation(size);
}

void* Allocate(std::size_t size) {
    Count(size);
    // A zero-byte request asks for one byte, because malloc(0) may return null, which would be
    // mistaken here for exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count(size);
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes aligned to 16
    // gives 35 / 16 * 16 = 32. Size 0 stays 0, so one whole alignment unit is requested instead.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
} // namespace

uint64_t gw::AllocationCounter::count() { return g_allocations.load(std::memory_order_relaxed); }
void gw::AllocationCounter::Trace(bool on) { g_tracing.store(on, std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size ? size : 1);
}
// Both malloc and aligned_alloc memory is released by free, so these forms ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
