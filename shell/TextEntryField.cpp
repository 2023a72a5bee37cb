/*
 * Edits one line of text in place: touches decide whether the field has the focus, and while it
 * does, each update applies the frame's keys to the text and redraws the label. Every change of
 * focus goes through Focus, which switches the platform's text input, redraws and reports the end
 * of an edit. The text helpers work on raw UTF-8 bytes but add or erase a multi-byte character
 * whole.
 */
#include "shell/TextEntryField.h"

#include "core/ControlHitTest.h"
#include "core/MenuKit.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(TextEntryField) {
    type.Field("ControlsCam", &TextEntryField::ControlsCam)
        .Field("FieldColl", &TextEntryField::FieldColl)
        .Field("Display", &TextEntryField::Display)
        .Field("Placeholder", &TextEntryField::Placeholder)
        .Field("MaxCharacters", &TextEntryField::MaxCharacters)
        .Field("EndEditTarget", &TextEntryField::EndEditTarget)
        .Field("EndEditMessage", &TextEntryField::EndEditMessage)
        .Field("text", &TextEntryField::text);
}

namespace {

/// The length of the UTF-8 sequence starting at s[i] and its code point; 0 when malformed.
size_t DecodeOne(std::string_view s, size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; its low bits and six from each following byte build the code
    // point. C3 A9 has length 2: 0x03 shifted by six, plus 0x29, is 0xE9.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 0x2) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length and refuses overlong forms: C0 80 decodes to 0 in two bytes, below
    // 0x80.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool Printable(char32_t cp) { return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0); }

} // namespace

int TextEntryField::CountCharacters(std::string_view utf8) {
    int count = 0;
    for (unsigned char c : utf8)
        if ((c >> 6) != 0x2) ++count;
    return count;
}

void TextEntryField::AppendTyped(std::string& to, std::string_view typed, int maxCharacters) {
    int count = CountCharacters(to);
    for (size_t i = 0; i < typed.size();) {
        char32_t cp = 0;
        const size_t n = DecodeOne(typed, i, cp);
        if (n == 0) {
            // Moving on by one byte, not by the length the lead byte claimed, keeps a valid
            // character right after a bad byte.
            ++i;
            continue;
        }
        if (Printable(cp) && count < maxCharacters) {
            to.append(typed.substr(i, n));
            ++count;
        }
        i += n;
    }
}

void TextEntryField::EraseLast(std::string& from) {
    while (!from.empty()) {
        const auto c = static_cast<unsigned char>(from.back());
        from.pop_back();
        if ((c >> 6) != 0x2) return;
    }
}

void TextEntryField::OnEnable() { Show(); }

void TextEntryField::OnDisable() { Focus(false); }

void TextEntryField::OnUpdate() {
    Input& input = world().input();
    for (const Touch& touch : input.touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        // A null hit would equal an unset FieldColl, hence the second test. With several new
        // touches in one frame, the last one decides.
        Focus(ControlHitTest::Hit(ControlsCam, touch) == FieldColl && FieldColl);
    }
    if (!focused) return;
    if (input.keyPressedThisFrame(Key::Backspace)) EraseLast(text);
    if (!input.typedText().empty()) AppendTyped(text, input.typedText(), MaxCharacters);
    // Enter confirms what was typed, as a touch elsewhere does; a blank entry is no entry,
    // so the field keeps the focus and waits for one.
    if (input.keyPressedThisFrame(Key::Enter) && text.find_first_not_of(" \t") != std::string::npos) return Focus(false);
    Show();
}

void TextEntryField::Focus(bool on) {
    // Disabling an unfocused field stops here and sends no message. The flag changes before the
    // message goes out, so a receiver that disables the field cannot cause a second one.
    if (on == focused) return;
    focused = on;
    world().input().SetTextInputWanted(on);
    Show();
    if (!on && EndEditTarget && !EndEditMessage.empty()) EndEditTarget->SendByName(EndEditMessage);
}

void TextEntryField::Show() {
    if (!Display) return;
    // A focused empty field shows the cursor alone, without the placeholder.
    std::string shown = text.empty() && !focused ? Placeholder : text;
    if (focused) shown += "_";
    if (Display->text != shown) Display->text = std::move(shown);
}

} // namespace gw
