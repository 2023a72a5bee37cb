#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// Which point of the text block sits at the object's position. Written in scene data as
/// "upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter", "middleRight",
/// "lowerLeft", "lowerCenter" or "lowerRight".
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// How lines line up with each other. Written in scene data as "left", "center" or "right".
enum class TextAlignment { Left, Center, Right };

template <> struct FieldCodec<TextAnchor> {
    static const char* TypeName();
    static void Decode(const nlohmann::json& j, TextAnchor& out, LoadContext&);
    static nlohmann::json Encode(TextAnchor a);
};

template <> struct FieldCodec<TextAlignment> {
    static const char* TypeName() { return "\"left\", \"center\" or \"right\""; }
    static void Decode(const nlohmann::json& j, TextAlignment& out, LoadContext&);
    static nlohmann::json Encode(TextAlignment a);
};

/// Text drawn in the world at the object's transform, in its local XY plane facing −Z (read
/// from a camera looking along +Z). `text` is UTF-8 ("\n" breaks lines). A glyph is
/// fontSize pixels tall in the font atlas and characterSize × fontSize / 100 world units tall
/// on screen, before the transform's scale. Drawn by cameras whose culling mask holds the
/// object's layer; enabled text meshes of active objects are listed by CameraSystem.
class TextMesh : public Component {
    GW_COMPONENT(TextMesh)
public:
    std::string text;
    /// The key of the text in the run's strings table (docs/strings.md); when the table has
    /// it, it replaces `text` as the object is created. Empty: `text` is shown as it is.
    std::string key;
    Color color = Color::white();
    float characterSize = 1;  ///< world units per 100 font pixels
    int fontSize = 32;        ///< pixels, the glyph height in the font atlas
    float lineSpacing = 1;    ///< × the font's line height
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;

    /// World units from one baseline to the next at scale 1.
    float lineHeight() const { return characterSize * float(fontSize) / 100.0f * lineSpacing; }

    /// The text as the player sees it. A key hint is written between "[" and "]" ("[W / ↑]",
    /// "UP[ · I]"): shown without its brackets while the controls show their keys
    /// (Input::keyHintsShown), left out while the player plays by touch. A text without
    /// brackets is returned as it is; otherwise the result is built in `scratch`.
    static std::string_view Shown(std::string_view text, bool keyHints, std::string& scratch);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// A font size of 0 or less and a negative character size are refused.
    void ValidateLevelData() const override;

private:
    friend class CameraSystem;
    int32_t listIndex_ = -1;  ///< slot in CameraSystem's list while enabled
};

} // namespace gw
