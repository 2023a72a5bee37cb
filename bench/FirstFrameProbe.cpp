// Preloaded into a GL program by bench/compare.sh (LD_PRELOAD) to time its start to its first
// frame shown: the first buffer swap, through SDL (the game) or GLX (glxgears), is made,
// waited for, and the process ends there at once, so the caller's wall clock around the run
// is the start-up alone, measured alike for both programs. GW_PROBE_FRAME=N waits for the
// N-th swap instead.
#include <dlfcn.h>
#include <cstdlib>
#include <unistd.h>

namespace {

template <class Fn> Fn Next(const char* name) { return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name)); }

/// The swap that ends the run: the first, or the one GW_PROBE_FRAME names (2: the game's first
/// drawn frame after its opening frame of a plain colour).
int SwapToEndAt() {
    const char* asked = getenv("GW_PROBE_FRAME");
    const int n = asked ? atoi(asked) : 1;
    return n > 0 ? n : 1;
}

/// glFinish through the process's own GL: the swap is queued until the frame is drawn.
void FinishAndEnd() {
    static int swaps = 0;
    if (++swaps < SwapToEndAt()) return;
    using Finish = void (*)();
    if (auto finish = Next<Finish>("glFinish")) finish();
    _exit(0);
}

} // namespace

extern "C" {

void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    if (auto swap = Next<Swap>("SDL_GL_SwapWindow")) swap(window);
    FinishAndEnd();
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    using Swap = void (*)(void*, unsigned long);
    if (auto swap = Next<Swap>("glXSwapBuffers")) swap(display, drawable);
    FinishAndEnd();
}

} // extern "C"
