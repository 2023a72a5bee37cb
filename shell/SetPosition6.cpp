/*
 * Moves a 3D object once, at creation, to one of nine anchor points on the screen: its renderer's
 * bounds are projected to pixels, Target works out the wanted pixel point, and the camera turns
 * that back into a world position. Separately, the per-frame update waits for a press on one
 * collider, which hides a hint object and sets a preference. That preference, read at creation,
 * keeps the hint hidden next time.
 */
#include "shell/SetPosition6.h"

#include <cmath>

#include "core/MenuKit.h"
#include "core/PrefKeys.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(SetPosition6) {
    type.Field("SwitchMachButtColl", &SetPosition6::SwitchMachButtColl)
        .Field("newHelp3", &SetPosition6::newHelp3)
        .Field("ControlsCam", &SetPosition6::ControlsCam)
        .Field("SelectPosition6", &SetPosition6::SelectPosition6)
        .Field("XAxisDist", &SetPosition6::XAxisDist)
        .Field("YAxisDist", &SetPosition6::YAxisDist);
}

Vector2 SetPosition6::Target(SelectedPosition6 where, float dx, float dy, float W, float H, float xMargin, float yMargin) {
    // Half the size plus the margin puts the control's edge, not its centre, at the margin. Both
    // margins scale with H, so equal percentages leave equal pixel gaps: dx = 100, a margin of 2
    // and H = 1000 give hx = 50 + 20 = 70, and TopRight with W = 1500 lands at x = 1430.
    const float hx = dx * 0.5f + xMargin / 100 * H;
    const float hy = dy * 0.5f + yMargin / 100 * H;
    switch (where) {
    case SelectedPosition6::TopLeft: return {hx, H - hy};
    case SelectedPosition6::TopRight: return {W - hx, H - hy};
    case SelectedPosition6::BottomLeft: return {hx, hy};
    case SelectedPosition6::BottomRight: return {W - hx, hy};
    case SelectedPosition6::InTheMiddle: return {W / 2, H / 2};
    case SelectedPosition6::BottomMiddle: return {W / 2, hy};
    case SelectedPosition6::TopMiddle: return {W / 2, H - hy};
    case SelectedPosition6::LeftMiddle: return {hx, H / 2};
    case SelectedPosition6::RightMiddle: return {W - hx, H / 2};
    }
    // SelectPosition6 is a plain int cast to the enum, so a value outside 0 to 8 ends up here and
    // is centred.
    return {W / 2, H / 2};
}

void SetPosition6::OnCreate() {
    ThisRenderer = sceneObject().GetComponent<Renderer>();
    if (ThisRenderer && ControlsCam) {
        const Bounds bounds = ThisRenderer->bounds();
        const Vector3 lo = ControlsCam->WorldToScreenPoint(bounds.min());
        const Vector3 hi = ControlsCam->WorldToScreenPoint(bounds.max());
        const float W = static_cast<float>(world().screenWidth());
        const float H = static_cast<float>(world().screenHeight());
        // The projected corners can come out in either order, depending on how the camera faces
        // the object, hence the absolute differences.
        const Vector2 at = Target(static_cast<SelectedPosition6>(SelectPosition6), std::fabs(hi.x - lo.x),
                                  std::fabs(hi.y - lo.y), W, H, XAxisDist, YAxisDist);
        const float depth = ControlsCam->WorldToScreenPoint(transform().position()).z;
        transform().setPosition(ControlsCam->ScreenToWorldPoint({at.x, at.y, depth}));
    }
    if (world().prefs().GetInt(PrefKeys::NewHelp3, 0) == PrefValues::FlagSet) MenuKit::Show(newHelp3, false);
}

void SetPosition6::OnUpdate() {
    Preferences& prefs = world().prefs();
    if (prefs.GetInt(PrefKeys::NewHelp3, 0) != 0) return;
    MenuKit::ForEachPress(world(), ControlsCam, [&](Collider& hit) {
        if (&hit != SwitchMachButtColl) return false;
        MenuKit::Show(newHelp3, false);
        prefs.SetInt(PrefKeys::NewHelp3, PrefValues::FlagSet);
        return true;
    });
}

} // namespace gw
