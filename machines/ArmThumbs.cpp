/*
 * Turns touches on an arm's on-screen bars into pushes for the machine. Layout must come first: it
 * sizes the per-bar lists that the other methods index. HandleTouch then ties a finger to a thumb
 * and moves that thumb within its bar, while Overlay later reads the thumb's world position back
 * as a push. The thumb's position is thus the only store of how far it is pushed, and the finger
 * id the only store of whether it is held.
 */
#include "machines/ArmThumbs.h"

#include <cmath>
#include <string>

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/VariableHolder6.h"
#include "machines/CraneBar.h"
#include "platform/input/Touch.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace gw {

namespace {

// The per-bar lists are indexed by the bar numbers the machine's fields and methods give as int.
size_t AsIndex(int i) { return static_cast<size_t>(i); }

} // namespace

// Refilling the lists also forgets which fingers held thumbs, without calling the listener or
// moving any thumb back. A bar skipped below, for want of a shape, a renderer or a camera, keeps
// radius 0, which Read takes as no push at all.
void ArmThumbs::Layout(const std::vector<Transform*>& bars, Camera* controlsCam, Vector2 screen) {
    controlsCam_ = controlsCam;
    const size_t n = bars.size();
    BarsShape.assign(n, 0);
    ThumbsAxis.assign(n, 0);
    BarsMin.assign(n, 0);
    BarsMax.assign(n, 0);
    BarsCenter.assign(n, Vector2{});
    BarsRadius.assign(n, 0);
    Thumbs.assign(n, nullptr);
    ThumbColls.assign(n, nullptr);
    fingerIds_.assign(n, HeldControl::kFree);
    for (size_t i = 0; i < n; ++i) {
        Thumbs[i] = bars[i]->GetChild(0);
        ThumbColls[i] = Thumbs[i] ? Thumbs[i]->sceneObject().GetComponent<Collider>() : nullptr;
        const std::string& name = bars[i]->sceneObject().name();
        int shape = CraneBar::ShapeOf(name);
        auto* renderer = bars[i]->sceneObject().GetComponent<Renderer>();
        if (shape == CraneBar::kNoShape || !renderer || !controlsCam) continue;
        CraneBar::Span span = CraneBar::Layout(*controlsCam, *bars[i], *renderer, shape, CraneBar::AnchorOf(name), screen);
        BarsShape[i] = ThumbsAxis[i] = shape;
        BarsMin[i] = span.min;
        BarsMax[i] = span.max;
        BarsCenter[i] = span.centre;
        BarsRadius[i] = span.radius;
    }
}

// A press takes one thumb at most, the first whose collider was hit. A move needs the finger to be
// over some control of the camera, though not over its own thumb, so off the controls the thumb
// stays where it was last dragged.
void ArmThumbs::HandleTouch(const Touch& t, int bars, Listener& machine, VariableHolder6* flags) {
    if (Collider* hit = ControlHitTest::Hit(controlsCam_, t)) {
        if (HeldControl::IsPress(t)) {
            for (int i = 0; i < bars; ++i)
                if (ThumbColls[AsIndex(i)] == hit) {
                    Take(i, t.fingerId, machine, flags);
                    break;
                }
        } else if (t.phase == TouchPhase::Moved) {
            Vector3 p = controlsCam_->ScreenToWorldPoint({t.position.x, t.position.y, 0});
            for (int i = 0; i < bars; ++i)
                if (fingerIds_[AsIndex(i)] == t.fingerId) Drag(i, {p.x, p.y});
        }
    }
    // Kept outside the hit test, so that a finger lifted away from the controls still lets go of
    // its thumb.
    if (HeldControl::IsLift(t))
        for (int i = 0; i < bars; ++i)
            if (fingerIds_[AsIndex(i)] == t.fingerId) Release(i, machine, flags);
}

// The range test lets this be asked before Layout, when the list is still empty.
bool ArmThumbs::Holds(int bar) const {
    return bar >= 0 && AsIndex(bar) < fingerIds_.size() && fingerIds_[AsIndex(bar)] != HeldControl::kFree;
}

void ArmThumbs::Take(int bar, int finger, Listener& machine, VariableHolder6* flags) {
    fingerIds_[AsIndex(bar)] = finger;
    if (flags) flags->ControlsTouched = true;
    machine.ThumbTaken(bar);
}

void ArmThumbs::Drag(int bar, Vector2 at) {
    const size_t i = AsIndex(bar);
    Transform* thumb = Thumbs[i];
    if (!thumb) return;
    Vector3 now = thumb->position();
    switch (BarsShape[i]) {
    case CraneBar::kHorizontal: thumb->setPosition({MathUtil::Clamp(at.x, BarsMin[i], BarsMax[i]), now.y, now.z}); break;
    case CraneBar::kVertical: thumb->setPosition({now.x, MathUtil::Clamp(at.y, BarsMin[i], BarsMax[i]), now.z}); break;
    case CraneBar::kFourWay: {
        Vector2 d = at - BarsCenter[i];
        // Pulls the thumb back onto the circle in the same direction: with radius 2, an offset of
        // (6, 8) has length 10 and becomes (1.2, 1.6).
        if (d.magnitude() > BarsRadius[i]) d = d.normalized() * BarsRadius[i];
        // The thumb keeps its depth, as the sliders' do: a controls plane away from world
        // z = 0 (a rig placed anywhere but z = 0) would otherwise lose the thumb from view.
        thumb->setPosition({BarsCenter[i].x + d.x, BarsCenter[i].y + d.y, now.z});
        break;
    }
    default: break;
    }
}

void ArmThumbs::Release(int bar, Listener& machine, VariableHolder6* flags) {
    const size_t i = AsIndex(bar);
    if (i < Thumbs.size() && Thumbs[i]) Thumbs[i]->setLocalPosition(Vector3::zero());
    // One release clears the flag even while another thumb is held: the chase camera may
    // then take the other finger as an orbit until that finger lifts.
    if (flags) flags->ControlsTouched = false;
    // The listener is told before the finger id is cleared, so Holds still answers true for a held
    // bar during this call.
    machine.ThumbReleased(bar);
    if (i < fingerIds_.size()) fingerIds_[i] = HeldControl::kFree;
}

// Bars are read in rising order, so when a four-way bar has written part i + 1 and bar i + 1
// pushes that part too, the later bar's value stands.
void ArmThumbs::Overlay(ControlRecord& record, int bars, const std::vector<bool>& reversed, Listener& machine) const {
    for (int i = 0; i < bars; ++i)
        if (Holds(i)) Read(i, record, reversed, machine);
}

void ArmThumbs::Read(int bar, ControlRecord& record, const std::vector<bool>& reversed, Listener& machine) const {
    const size_t s = AsIndex(bar);
    Transform* thumb = Thumbs[s];
    float r = BarsRadius[s];
    if (!thumb || r <= 0) return;  // a bar with no size cannot give a direction
    auto inPartSense = [&](size_t k, float push) { return reversed[k] ? -push : push; };
    Vector3 at = thumb->position();
    if (BarsShape[s] == CraneBar::kFourWay) {
        // Centre minus thumb, so a thumb to the right or above gives a negative push before any
        // reversal. Offsets of -0.6 and 0.3 idle part bar + 1 and push part bar by -0.6. A thumb
        // still at the centre ties at 0 and marks neither part held.
        float dx = (BarsCenter[s].x - at.x) / r;
        float dy = (BarsCenter[s].y - at.y) / r;
        if (std::fabs(dx) > std::fabs(dy)) {
            machine.PartIdle(bar + 1);
            record.arm[s] = inPartSense(s, dx);
            record.armHeld[s] = true;
        } else if (std::fabs(dy) > std::fabs(dx)) {
            machine.PartIdle(bar);
            // The second part takes its own reversal flag, so `reversed` and the record need an
            // entry past this bar's.
            record.arm[s + 1] = inPartSense(s + 1, dy);
            record.armHeld[s + 1] = true;
        }
        return;
    }
    // The axis doubles as the index into the position, 0 for x and 1 for y.
    int a = ThumbsAxis[s];
    float centre = a == 0 ? BarsCenter[s].x : BarsCenter[s].y;
    // With the centre at 3, the thumb at 4 and radius 2 the push is -0.5, or 0.5 when the part is
    // reversed.
    record.arm[s] = inPartSense(s, (centre - at[a]) / r);
    record.armHeld[s] = true;
}

} // namespace gw
