#include "platform/scene/Routine.h"

namespace gw {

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
