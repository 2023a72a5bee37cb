#pragma once
#include <climits>
#include <cstring>
#include <string_view>

namespace gw {

/// A file name spelled in a fixed buffer (on the caller's stack): the system calls take no
/// path of PATH_MAX bytes or more, so a name that does not fit would fail there anyway, and
/// a save in play takes no heap memory for the names it forms.
class PathText {
public:
    /// The parts joined; false (and empty) when they do not fit.
    bool Assign(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        size_ = 0;
        text_[0] = '\0';
        if (a.size() + b.size() + c.size() >= sizeof text_) return false;
        Append(a);
        Append(b);
        Append(c);
        text_[size_] = '\0';
        return true;
    }
    const char* c_str() const { return text_; }
    std::string_view view() const { return {text_, size_}; }

private:
    void Append(std::string_view part) {
        if (part.empty()) return;  // an empty view may hold no pointer at all
        std::memcpy(text_ + size_, part.data(), part.size());
        size_ += part.size();
    }

    char text_[PATH_MAX];
    size_t size_ = 0;
};

} // namespace gw
