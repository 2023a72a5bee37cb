#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// Fetches the sale text from the maker's web server when the main menu starts, on a worker
/// thread so that no frame waits, and writes what arrived (or why nothing did) to the log;
/// nothing else reads it. The request is a plain GET with a short timeout that sends nothing
/// but itself: no cookies, no body, no identifying headers beyond the library's user agent.
class SaleButtonScript6 : public Component {
    GW_COMPONENT(SaleButtonScript6)
public:
    static constexpr std::string_view kPath = "/uploads/1/5/8/3/15836288/sale.txt";
    static constexpr long kTimeoutSeconds = 5;
    static constexpr size_t kMaxBytes = 64 * 1024;

    /// The server's scheme and host, e.g. "https://example.com" (configuration, scene data);
    /// empty: nothing is fetched.
    std::string ServerAddress;

    struct Fetch;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// One line for the log: the text received, or what went wrong.
    static std::string Outcome(const Fetch& fetch);

private:
    std::shared_ptr<Fetch> fetch_;
};

} // namespace gw
