/*
 * Fits a string into the object's UiRect and says where the resulting block starts. Layout is the
 * centre of it: the height and the origin both come from the block it returns, and it calls
 * UiTextLayout::Build again only when something the lines depend on has changed. The strings table
 * is consulted once, at creation.
 */
#include "platform/ui/UiText.h"

#include "platform/scene/LoadContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Strings.h"
#include "platform/scene/World.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace gw {

GW_REGISTER(UiText) {
    type.Field("text", &UiText::text)
        .Field("key", &UiText::key)
        .Field("fontSize", &UiText::fontSize)
        .Field("lineSpacing", &UiText::lineSpacing)
        .Field("color", &UiText::color)
        .Field("alignment", &UiText::alignment)
        .Field("marginLeft", &UiText::marginLeft)
        .Field("marginBottom", &UiText::marginBottom)
        .Field("marginRight", &UiText::marginRight)
        .Field("marginTop", &UiText::marginTop);
}

void UiText::ValidateLevelData() const {
    if (fontSize <= 0) throw DataError("fontSize: must be above 0, got " + std::to_string(fontSize));
}

void UiText::OnCreate() {
    if (key.empty()) return;
    if (const std::string* translated = world().strings().Find(key)) text = *translated;
}

float UiText::lineStep() const {
    if (lineSpacing > 0) return lineSpacing;
    UiFont* font = world().system<UiSystem>().font();
    return font ? font->lineHeight() * float(fontSize) : float(fontSize);
}

const UiTextBlock& UiText::Layout() {
    UiFont* font = world().system<UiSystem>().font();
    auto* rect = sceneObject().GetComponent<UiRect>();
    float width = (rect ? rect->ResolveFrame().local.width : 0) - marginLeft - marginRight;
    float step = lineStep();
    if (!font) {
        block_ = {};
        return block_;
    }
    // The colour is not compared because it moves no glyph. Callers get a reference to block_, so
    // the next rebuild changes what they hold.
    if (text != laidText_ || width != laidWidth_ || fontSize != laidSize_ || step != laidStep_ ||
        alignment != laidAlignment_) {
        UiTextLayout::Build(*font, text, float(fontSize), step, width, alignment, block_);
        laidText_ = text;
        laidWidth_ = width;
        laidSize_ = fontSize;
        laidStep_ = step;
        laidAlignment_ = alignment;
    }
    return block_;
}

Vector2 UiText::LayoutOrigin() {
    auto* rect = sceneObject().GetComponent<UiRect>();
    Rect r = rect ? rect->ResolveFrame().local : Rect{0, 0, 0, 0};
    float height = Layout().height;
    float top = r.yMax() - marginTop, bottom = r.y + marginBottom;
    int row = int(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    // y is the block's top. With top 100, bottom 0 and a height of 40 it is 100, 70 or 40 for the
    // upper, middle and lower rows; at 70 the block spans 70 to 30, with its middle at 50.
    float y = row == 0 ? top : row == 2 ? bottom + height : (top + bottom + height) * 0.5f;
    return {r.x + marginLeft, y};
}

float UiText::PreferredHeight() { return Layout().height + marginTop + marginBottom; }

} // namespace gw
