/*
 * Registers the world-space text component with the type registry and ties its enabled state to
 * the camera system. Scene data passes through the two enum codecs and the field table,
 * ValidateLevelData then checks the sizes, and OnCreate may swap in a translated text. Each enable
 * adds the mesh to CameraSystem and each disable takes it out again. Shown works apart from any
 * instance and filters key hints out of a string.
 */
#include "platform/render/TextMesh.h"

#include "platform/render/CameraSystem.h"
#include "platform/render/EnumNames.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Strings.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

// Decode and Encode share this table, so a name that reads in also writes out. A new anchor needs
// an entry here and in TypeName's text.
const EnumNames<TextAnchor> kAnchorNames = {
    {"upperLeft", TextAnchor::UpperLeft},   {"upperCenter", TextAnchor::UpperCenter},
    {"upperRight", TextAnchor::UpperRight}, {"middleLeft", TextAnchor::MiddleLeft},
    {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
    {"lowerLeft", TextAnchor::LowerLeft},   {"lowerCenter", TextAnchor::LowerCenter},
    {"lowerRight", TextAnchor::LowerRight},
};

const EnumNames<TextAlignment> kAlignmentNames = {
    {"left", TextAlignment::Left},
    {"center", TextAlignment::Center},
    {"right", TextAlignment::Right},
};

} // namespace

const char* FieldCodec<TextAnchor>::TypeName() {
    return "\"upperLeft\", \"upperCenter\", \"upperRight\", \"middleLeft\", \"middleCenter\", "
           "\"middleRight\", \"lowerLeft\", \"lowerCenter\" or \"lowerRight\"";
}

// This full specialisation wins over the general enum codec in FieldCodec.h, which is why anchors
// are read as names and not as integers.
void FieldCodec<TextAnchor>::Decode(const nlohmann::json& j, TextAnchor& out, LoadContext&) {
    out = DecodeEnumName(j, kAnchorNames, TypeName());
}

nlohmann::json FieldCodec<TextAnchor>::Encode(TextAnchor a) { return EncodeEnumName(a, kAnchorNames); }

void FieldCodec<TextAlignment>::Decode(const nlohmann::json& j, TextAlignment& out, LoadContext&) {
    out = DecodeEnumName(j, kAlignmentNames, TypeName());
}

nlohmann::json FieldCodec<TextAlignment>::Encode(TextAlignment a) { return EncodeEnumName(a, kAlignmentNames); }

GW_REGISTER(TextMesh) {
    type.Field("text", &TextMesh::text)
        .Field("key", &TextMesh::key)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment);
}

void TextMesh::ValidateLevelData() const {
    // Written as negated comparisons so that a NaN characterSize, which fails every comparison, is
    // refused too.
    if (!(fontSize > 0)) throw DataError("fontSize must be above 0");
    if (!(characterSize >= 0)) throw DataError("characterSize must not be negative");
}

std::string_view TextMesh::Shown(std::string_view text, bool keyHints, std::string& scratch) {
    // Only "[" is looked for, so a text with a lone "]" comes back unchanged.
    if (text.find('[') == std::string_view::npos) return text;
    // `text` must not view `scratch`, which is emptied here before it is read. The result lasts
    // until `scratch` next changes.
    scratch.clear();
    bool inHint = false;
    for (char c : text) {
        // "UP[ · I]" gives "UP · I" with hints and "UP" without. Comparing bytes is enough, since
        // no byte of a multi-byte UTF-8 character equals a bracket.
        if (c == '[' || c == ']') inHint = c == '[';
        else if (!inHint || keyHints) scratch.push_back(c);
    }
    return scratch;
}

void TextMesh::OnCreate() {
    if (key.empty()) return;
    // A key the table lacks leaves `text` as the scene data set it.
    if (const std::string* translated = world().strings().Find(key)) text = *translated;
}

void TextMesh::OnEnable() { world().system<CameraSystem>().Add(*this); }

void TextMesh::OnDisable() {
    // Does nothing when there is no camera system to leave.
    if (auto* s = world().findSystem<CameraSystem>()) s->Remove(*this);
}

} // namespace gw
