/*
 * Dresses a notice panel from a configuration asset chosen by the running channel. Adapt does the
 * work, at creation or when called by name: it loads the asset into current_, applies sprites,
 * text and colour to whichever parts are set, scales the background, and leaves the text margins
 * to the subclass through ApplyMargins. ClosePanel only hides the object, which can be shown
 * again.
 */
#include "ads/KRVPanel.h"

#include "ads/KRVGlobal.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Resources.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace gw {

using KRVType::Channel;

GW_REGISTER(KRVPanel) {
    type.Field("configs", &KRVPanel::configs)
        .Field("config", &KRVPanel::config)
        .Field("content", &KRVPanel::content)
        .Field("panel", &KRVPanel::panel)
        .Field("close", &KRVPanel::close)
        .Method("Adapt", &KRVPanel::Adapt)
        .Method("ClosePanel", &KRVPanel::ClosePanel);
}

namespace {
/// The shares of the canvas a fitted background grows to: its height on a landscape
/// screen, its width on a portrait one.
constexpr float kLandscapeShare = 0.85f, kPortraitShare = 0.8f;

// These indexes are the order of the configs list saved with the panel; changing one gives
// channels each other's texts. -1 selects the shared config.
int ConfigIndex(Channel channel) {
    switch (channel) {
    case Channel::HUAWEI: return 0;
    case Channel::XIAOMI: return 1;
    case Channel::VIVO: return 2;
    case Channel::OPPO: return 3;
    default: return -1;
    }
}
} // namespace

std::string KRVPanel::ConfigFor(Channel channel) const {
    int i = ConfigIndex(channel);
    if (i < 0) return config;
    if (size_t(i) < configs.size()) return configs[size_t(i)];
    Log::Warning("notice panel \"" + sceneObject().name() + "\": no configuration for " + KRVType::ChannelName(channel) +
                 "; the panel's own is used");
    return config;
}

void KRVPanel::OnCreate() { Adapt(); }

void KRVPanel::Adapt() {
    std::string asset = ConfigFor(KRVGlobal::GetChannel());
    // When loading fails current_ keeps its values: the defaults the first time, the previous
    // dressing on a later call.
    if (auto loaded = world().resources().Load<KRVPanelConfig>(asset)) current_ = *loaded;  // a failure is logged
    world().KeepAcrossLoads(sceneObject());
    if (panel) {
        panel->SetSprite(current_.panel);
        // The native size has to be set before FitBackground, which measures the rectangle to work
        // out the scale.
        panel->SetNativeSize();
        FitBackground();
    }
    if (content) {
        content->color = current_.color == KRVWordColor::WHITE ? Color::white() : Color::black();
        content->text = current_.content;
    }
    if (close) {
        close->SetSprite(current_.close);
        close->SetNativeSize();
    }
    ApplyMargins();
}

void KRVPanel::FitBackground() {
    auto* rect = panel->sceneObject().GetComponent<UiRect>();
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    Vector2 canvasSize = canvas->size();
    bool landscape = world().screenWidth() > world().screenHeight();
    // On a landscape screen with a canvas 1000 high the limit is 850, so a background 500 high is
    // scaled by 1.7; one 900 high is left as it is.
    float limit = landscape ? kLandscapeShare * canvasSize.y : kPortraitShare * canvasSize.x;
    float measure = landscape ? rect->size().y : rect->size().x;
    // Only a background smaller than the limit grows; a larger one keeps its scale.
    if (measure > 0 && measure < limit) {
        float s = limit / measure;
        panel->transform().setLocalScale({s, s, 0});
    }
}

// With the anchors on the parent's corners the offsets act as margins, and the upper pair is
// negated to point inwards. Left 20, bottom 40, right 30, top 10 give offsetMin (20, 40) and
// offsetMax (-30, -10).
void KRVPanel::SetInsets(UiRect& element) const {
    element.anchorMin = {0, 0};
    element.anchorMax = {1, 1};
    element.offsetMax = {-float(current_.right), -float(current_.top)};
    element.offsetMin = {float(current_.left), float(current_.bottom)};
}

void KRVPanel::ClosePanel() {
    // The camera's own enabled state is not tested, since a switched-off one is what this has to
    // find; its object must still be active.
    for (auto& o : world().objects())
        if (o->activeInHierarchy() && o->CompareTag("MainCamera"))
            if (auto* camera = o->GetComponent<Camera>()) camera->setEnabled(true);
    sceneObject().SetActive(false);
}

} // namespace gw
