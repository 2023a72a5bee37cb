#pragma once

namespace gw {

class SceneObject;
class Transform;

/// The brake and reverse lights of a player vehicle: children 1 and 2 of the vehicle's
/// lights object (its root's child 2). A vehicle without them shows nothing.
class VehicleLights {
public:
    static constexpr int kLightsChild = 2;
    static constexpr int kBrakeChild = 1;
    static constexpr int kReverseChild = 2;

    /// Finds the lights under the vehicle root.
    void Find(Transform& root);
    void ShowBrake(bool on);
    void ShowReverse(bool on);
    SceneObject* brake() const { return brake_; }
    SceneObject* reverse() const { return reverse_; }

private:
    SceneObject* brake_ = nullptr;
    SceneObject* reverse_ = nullptr;
};

} // namespace gw
