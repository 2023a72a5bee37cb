#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gw {

/// The one way the game parses JSON it reads (scenes, templates, assets, preferences, ad
/// payloads) and shows JSON values in messages. Parsing caps the nesting depth, so that no
/// later walk over a value (a copy, a dump) can run out of stack, and turns every failure of
/// the library (syntax, a number out of range) into an error text.
class JsonText {
public:
    /// Far deeper than any file the game writes or ships (they nest a handful of levels).
    static constexpr int kMaxDepth = 64;
    /// Errors quote the input; this keeps one error to a line.
    static constexpr size_t kMaxErrorChars = 200;

    enum class Keys {
        LastWins,        ///< a key repeated in one object takes its last value
        RejectRepeated,  ///< a key repeated in one object is an error naming it
    };

    /// The value, or nullopt with what is wrong and where in error (when given).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error,
                                               Keys keys = Keys::LastWins);

    /// The byte offset where text first opens more than kMaxDepth arrays and objects, if it
    /// does; for parsers of other JSON types that must keep the same cap.
    static std::optional<size_t> TooDeepAt(std::string_view text);
    static std::string TooDeepMessage(size_t offset);

    /// A short one-line picture of a value for messages: at most maxChars bytes, control
    /// characters escaped, the insides of a big array or object left out.
    static std::string Excerpt(const nlohmann::json& value, size_t maxChars = 40);
};

} // namespace gw
