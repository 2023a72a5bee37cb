#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;
class TextMesh;

/// A one-line text field on a 3D text: a touch on its collider gives it the focus (the
/// desktop then types into it through its text input), Backspace erases the last character,
/// and a touch anywhere else, Enter once something other than spaces is typed, or the field
/// being hidden, ends the editing: the message EndEditMessage is then sent by name to
/// EndEditTarget.
///
/// Text is kept as UTF-8 code points: control characters and malformed bytes are dropped,
/// and at most MaxCharacters characters are kept. The placeholder shows while it is empty.
class TextEntryField : public Component {
    GW_COMPONENT(TextEntryField)
public:
    Camera* ControlsCam = nullptr;
    Collider* FieldColl = nullptr;
    TextMesh* Display = nullptr;
    std::string Placeholder;
    int MaxCharacters = 24;
    SceneObject* EndEditTarget = nullptr;
    std::string EndEditMessage;
    std::string text;  ///< UTF-8
    bool focused = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    /// Appends typed UTF-8 to `to`, keeping printable code points up to `maxCharacters`.
    static void AppendTyped(std::string& to, std::string_view typed, int maxCharacters);
    static void EraseLast(std::string& from);
    static int CountCharacters(std::string_view utf8);

private:
    void Focus(bool on);
    void Show();
};

} // namespace gw
