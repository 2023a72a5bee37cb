#pragma once
#include <string_view>

namespace gw::KRVConfig {

/// The ad gateway's version, reported to channel support.
struct KRVConfig {
    static constexpr std::string_view Version = "Version-3.1.0";
};

} // namespace gw::KRVConfig
