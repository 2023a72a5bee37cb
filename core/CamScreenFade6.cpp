/*
 * Restarts the cover at full alpha on each enable, then a routine lowers it once per frame until
 * it is used up.
 */
#include "core/CamScreenFade6.h"

#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(CamScreenFade6) {
    type.Field("fadeSpeed", &CamScreenFade6::fadeSpeed)
        .Field("ThisRenderer", &CamScreenFade6::ThisRenderer)
        .Method("FadeToBlack", &CamScreenFade6::FadeToBlack);
}

void CamScreenFade6::OnEnable() {
    if (!ThisRenderer) return;
    ThisRenderer->material.color.a = 1;
    StartRoutine(FadeToClear());
}

Routine CamScreenFade6::FadeToClear() {
    Color c = ThisRenderer->material.color;
    while (c.a > 0) {
        // Scaled by frame time: at 0.3 per second, going from 1 to 0 takes about 3.3 seconds.
        c.a -= fadeSpeed * world().time().dt();
        ThisRenderer->material.color = c;
        co_await NextFrame{};
    }
    sceneObject().SetActive(false);
}

} // namespace gw
