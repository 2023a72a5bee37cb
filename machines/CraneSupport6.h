#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Transform;

/// The two outrigger sets of a crane truck, on the first child of its crane object. The
/// support object's first and second children are the left and right arms (they slide along
/// local x); each arm's first child is its leg (it slides along local y). Opening slides the
/// arms out and then lowers the legs; closing raises the legs and then slides the arms in; each
/// at 1 unit per second, left and right side by side.
///
/// The closed positions are read when the component is created, so the truck is built with
/// its outriggers closed.
class CraneSupport6 : public Component {
    GW_COMPONENT(CraneSupport6)
public:
    Transform* LeftArms = nullptr;    ///< child 0
    Transform* RightArms = nullptr;   ///< child 1
    Transform* LeftLegs = nullptr;    ///< first child of LeftArms
    Transform* RightLegs = nullptr;   ///< first child of RightArms
    float LeftArmsOpenPos = -1.54f;   ///< local x, metres
    float RightArmsOpenPos = 1.54f;   ///< local x, metres
    float LeftLegsOpenPos = -0.75f;   ///< local y, metres
    float RightLegsOpenPos = -0.75f;  ///< local y, metres
    float LeftArmsClosePos = 0;       ///< local x read at creation
    float RightArmsClosePos = 0;
    float LeftLegsClosePos = 0;       ///< local y read at creation
    float RightLegsClosePos = 0;
    bool AlreadyOpening = false;      ///< an open sequence is running
    bool AlreadyClosing = false;      ///< a close sequence is running

    /// Arms out, then legs down. Ignored while opening; cuts a closing sequence short.
    void OpenSupportNow();
    /// Legs up, then arms in. Ignored while closing; cuts an opening sequence short.
    void CloseSupportNow();

    /// Slides Arms to ArmsLimit; unless chained (the second half of closing), then lowers
    /// Legs to LegsLimit as the second half of opening.
    Routine OperateArms(Transform* Arms, float ArmsLimit, Transform* Legs, float LegsLimit, bool chained);
    /// Slides Legs to Limit; unless chained (the second half of opening), then slides Arms
    /// to ArmsLimit as the second half of closing.
    Routine OperateLegs(Transform* Legs, float Limit, Transform* Arms, float ArmsLimit, bool chained);

    void OnCreate() override;
    /// The support object needs two children (the arms), each with a leg as its first child.
    void ValidateLevelData() const override;

private:
    /// Moves one local coordinate of part to limit at 1 unit per second, a step per frame.
    Routine SlideTo(Transform* part, float Vector3::*axis, float limit);
};

} // namespace gw
