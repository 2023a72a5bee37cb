#include "platform/scene/Routine.h"

namespace gw {

namespace {

/// Free lists of coroutine frames in 64-byte size classes up to 4 KiB; larger frames use the
/// heap directly. The engine runs routines on its one main thread, so no locking is needed.
class FramePool {
public:
    static constexpr std::size_t kClass = 64;
    static constexpr std::size_t kClasses = 64;

    static void* Take(std::size_t size) {
        std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        Node*& head = Lists()[c];
        if (head) {
            Node* n = head;
            head = n->next;
            return n;
        }
        return ::operator new((c + 1) * kClass);
    }

    /// Frames made ahead in the small classes, where routines' frames fall: the first routine
    /// of its size in play (a machine's fill) then takes no heap memory.
    static void Reserve(std::size_t perClass, std::size_t upTo) {
        for (std::size_t c = 0; c < kClasses && c * kClass < upTo; ++c) {
            std::size_t have = 0;
            for (Node* n = Lists()[c]; n; n = n->next) ++have;
            for (; have < perClass; ++have) Give(::operator new((c + 1) * kClass), (c + 1) * kClass);
        }
    }

    static void Give(void* frame, std::size_t size) {
        std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator delete(frame);
        Node* n = static_cast<Node*>(frame);
        n->next = Lists()[c];
        Lists()[c] = n;
    }

private:
    struct Node {
        Node* next;
    };
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kClass; }
    static Node** Lists() {
        static Node* lists[kClasses] = {};
        return lists;
    }
};

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame goes to the heap, so that a use after free is caught.
void Routine::ReserveFrames() {}
void* Routine::promise_type::operator new(std::size_t size) { return ::operator new(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t) { ::operator delete(frame); }
#else
void Routine::ReserveFrames() { FramePool::Reserve(8, 1024); }
void* Routine::promise_type::operator new(std::size_t size) { return FramePool::Take(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) { FramePool::Give(frame, size); }
#endif

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    frame = clock ? clock->frame : 0;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::GameSeconds;
    until = (clock ? clock->gameTime : 0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = WaitKind::RealSeconds;
    until = (clock ? clock->realTime : 0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Condition;
    condition = std::move(w.condition);
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child), this};
}

bool Routine::promise_type::ChildAwaiter::await_ready() {
    if (!child.valid()) return true;
    child.Begin(*parent->clock);
    if (child.done()) return true;
    parent->wait = WaitKind::Child;
    parent->child = Handle::from_address(child.handle_.address());
    return false;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::Resume(Handle h, const RoutineClock& clock) {
    h.promise().clock = &clock;
    h.promise().wait = WaitKind::None;
    h.promise().condition = nullptr;
    h.resume();
}

void Routine::Begin(const RoutineClock& clock) {
    if (handle_ && !handle_.done()) Resume(handle_, clock);
}

bool Routine::Ready(promise_type& p, const RoutineClock& clock) {
    switch (p.wait) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return clock.frame > p.frame;
    case WaitKind::GameSeconds: return clock.gameTime >= p.until;
    case WaitKind::RealSeconds: return clock.realTime >= p.until;
    case WaitKind::Condition: return !p.condition || p.condition();
    case WaitKind::Child: return false;
    }
    return true;
}

bool Routine::Tick(const RoutineClock& clock) {
    if (done()) return true;
    // Walk down to the innermost running child: only it can be waiting on time.
    Handle h = handle_;
    while (h.promise().wait == WaitKind::Child) {
        Handle c = h.promise().child;
        if (c.done()) {
            // The child finished on its last step; the parent resumes now.
            h.promise().child = {};
            h.promise().wait = WaitKind::None;
            break;
        }
        h = c;
    }
    if (!Ready(h.promise(), clock)) return false;
    Resume(h, clock);
    // Finished children hand control back up the chain within the same tick.
    while (h.done() && h != handle_) {
        Handle parent = handle_;
        while (parent.promise().child != h) parent = parent.promise().child;
        parent.promise().child = {};
        Resume(parent, clock);
        h = parent;
    }
    return handle_.done();
}

} // namespace gw
