#pragma once
#include <vector>

#include "core/ControlRecord.h"
#include "platform/math/Vector2.h"

namespace gw {

class Camera;
class Collider;
class Transform;
class VariableHolder6;
struct Touch;

/// The on-screen controls of an arm controller: its bars, laid out for the screen, and the
/// fingers that hold their thumbs. It turns the held thumbs into pushes of a ControlRecord;
/// the machine works its parts from that record alone, as it does a record a key binding, a
/// script or a bot fills (CraneMulti6).
///
/// Bar i works part i: a slider pushes its part by the thumb's offset from the bar's centre
/// in bar radii; a four-way bar works part i by its horizontal offset or part i + 1 by its
/// vertical one, whichever is larger (neither when exactly diagonal). A held thumb's part
/// is marked held in the record, so that it is worked inside the dead zone too.
class ArmThumbs {
public:
    /// What the machine does when a thumb is taken or let go, and when a four-way thumb
    /// leaves one of its two parts idle this step.
    class Listener {
    public:
        virtual void ThumbTaken(int bar) = 0;
        virtual void ThumbReleased(int bar) = 0;
        virtual void PartIdle(int part) = 0;

    protected:
        ~Listener() = default;
    };

    /// Lays the bars out at their anchors through the controls camera for a screen of
    /// `screen` pixels, and lets go of every finger.
    void Layout(const std::vector<Transform*>& bars, Camera* controlsCam, Vector2 screen);
    /// Follows one touch on the first `bars` bars: a press on a thumb takes it, a move
    /// drags the thumbs that finger holds within their bars, a lift lets them go.
    void HandleTouch(const Touch& t, int bars, Listener& machine, VariableHolder6* flags);
    /// Lets go of the thumb of bar `bar` (whether held or not): back to its bar's centre.
    void Release(int bar, Listener& machine, VariableHolder6* flags);
    /// Whether a finger holds the thumb of bar `bar`.
    bool Holds(int bar) const;
    /// Writes the pushes of the held thumbs among the first `bars` into `record`, in each
    /// part's own sense (`reversed`: the bar's sense is turned round), over what it held.
    void Overlay(ControlRecord& record, int bars, const std::vector<bool>& reversed, Listener& machine) const;

    // The layout, per bar (public for the tests).
    std::vector<int> BarsShape, ThumbsAxis;
    std::vector<float> BarsMin, BarsMax, BarsRadius;
    std::vector<Vector2> BarsCenter;
    std::vector<Transform*> Thumbs;
    std::vector<Collider*> ThumbColls;

private:
    void Take(int bar, int finger, Listener& machine, VariableHolder6* flags);
    void Drag(int bar, Vector2 at);
    void Read(int bar, ControlRecord& record, const std::vector<bool>& reversed, Listener& machine) const;

    Camera* controlsCam_ = nullptr;
    std::vector<int> fingerIds_;
};

} // namespace gw
