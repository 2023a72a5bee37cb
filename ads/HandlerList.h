#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gw {

/// Handlers taking one text argument, called in registration order.
class HandlerList {
public:
    using Handler = std::function<void(const std::string&)>;

    /// Returns the id to remove the handler with.
    int Add(Handler handler);
    void Remove(int id);
    /// Calls every handler registered when the call starts; handlers may add or remove
    /// handlers meanwhile.
    void Invoke(const std::string& arg) const;
    bool empty() const { return handlers_.empty(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

} // namespace gw
