/*
 * Keeps callbacks under increasing ids and calls them in the order they were added.
 */
#include "ads/HandlerList.h"

#include <algorithm>

namespace gw {

int HandlerList::Add(Handler handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

void HandlerList::Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void HandlerList::Invoke(const std::string& arg) const {
    // Iterating over a copy keeps the loop valid when a handler changes the list; one removed
    // during the call still runs this time.
    std::vector<std::pair<int, Handler>> snapshot = handlers_;
    for (auto& [id, handler] : snapshot)
        if (handler) handler(arg);
}

} // namespace gw
