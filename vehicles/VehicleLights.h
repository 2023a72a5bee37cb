#pragma once

namespace gw {

class GameObject;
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
    GameObject* brake() const { return brake_; }
    GameObject* reverse() const { return reverse_; }

private:
    GameObject* brake_ = nullptr;
    GameObject* reverse_ = nullptr;
};

} // namespace gw
