#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ContentReport.h"

namespace gw {

class Component;
class World;

/// The content checker's checks, contributed per component type: each type's file in
/// app/checks registers what its component relies on but never checks while playing
/// (docs/content-checker.md). A check sees the component after its scene is loaded and left
/// switched off, so it may look at any object of the scene but nothing has run.
class ContentChecks {
public:
    using Check = std::function<void(const Component&, ContentReport&)>;
    /// Adds a check for components of the registered type `type` and of types derived from it.
    static bool Add(std::string type, Check check);
    /// Runs every check that applies to the component's type and its bases.
    static void Run(const Component& component, ContentReport& report);
    /// Checks of the whole game rather than of one component (calls by name).
    using GameCheck = std::function<void(ContentReport&)>;
    static bool AddGameCheck(GameCheck check);
    static void RunGameChecks(ContentReport& report);
};

} // namespace gw

#define GW_CONTENT_CHECK_CAT2(a, b) a##b
#define GW_CONTENT_CHECK_CAT(a, b) GW_CONTENT_CHECK_CAT2(a, b)

/// In a file of app/checks: registers a check of component type T and opens its body, which
/// sees `c` (const T&) and `report` (ContentReport&).
#define GW_CONTENT_CHECK(T)                                                                          \
    static void GW_CONTENT_CHECK_CAT(CheckContent_, T)(const T& c, ::gw::ContentReport& report);     \
    [[maybe_unused]] static const bool GW_CONTENT_CHECK_CAT(gw_content_check_, T) =                   \
        ::gw::ContentChecks::Add(#T, [](const ::gw::Component& c, ::gw::ContentReport& r) {          \
            GW_CONTENT_CHECK_CAT(CheckContent_, T)(static_cast<const T&>(c), r);                     \
        });                                                                                          \
    static void GW_CONTENT_CHECK_CAT(CheckContent_, T)([[maybe_unused]] const T& c,                  \
                                                       [[maybe_unused]] ::gw::ContentReport& report)
