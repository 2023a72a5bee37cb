#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/UiTextLayout.h"

namespace gw {

/// Interface text inside the element's rectangle (UiRect on the same object), wrapped to its
/// width, placed by `alignment` (the block's corner or centre in the rectangle, and how lines
/// line up). Drawn with the interface font; layout is the same with and without a window.
class UiText : public Component {
    GW_COMPONENT(UiText)
public:
    std::string text;   ///< UTF-8; "\n" breaks lines
    /// The key of the text in the run's strings table (docs/strings.md); when the table has
    /// it, it replaces `text` as the object is created. Empty: `text` is shown as it is.
    std::string key;
    int fontSize = 32;  ///< canvas units, the em height
    /// Canvas units between baselines; 0 takes the font's own line height at fontSize.
    float lineSpacing = 0;
    Color color = Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Inset of the text inside the rectangle: left, bottom, right, top (canvas units).
    float marginLeft = 0, marginBottom = 0, marginRight = 0, marginTop = 0;

    /// The lines at the current width, laid out again only when the text, size or width
    /// changed. Empty without a font.
    const UiTextBlock& Layout();
    /// Canvas units the text needs at the current width, margins included.
    float PreferredHeight();
    float lineStep() const;
    /// Where the layout's glyph pens start from, in the element's own frame: the left edge
    /// inside the margins, and the block's top as `alignment` places it vertically.
    Vector2 LayoutOrigin();

    /// A font size of 0 or less is refused.
    void ValidateLevelData() const override;
    void OnCreate() override;

private:
    UiTextBlock block_;
    std::string laidText_;
    float laidWidth_ = -1, laidStep_ = -1;
    int laidSize_ = -1;
    TextAnchor laidAlignment_ = TextAnchor::UpperLeft;
};

} // namespace gw
