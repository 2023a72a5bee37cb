#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gw {

/// Lists of switched-on components where each item keeps its own slot (a private int32_t
/// member, -1 while out of the list), so adding and removing take constant time. Removal
/// moves the last item into the gap.
template <class T> void AddIndexed(std::vector<T*>& list, T& item, int32_t T::*slot) {
    if (item.*slot >= 0) return;
    item.*slot = int32_t(list.size());
    list.push_back(&item);
}

/// False when the item was not in the list.
template <class T> bool RemoveIndexed(std::vector<T*>& list, T& item, int32_t T::*slot) {
    int32_t i = item.*slot;
    if (i < 0) return false;
    T* last = list.back();
    list[std::size_t(i)] = last;
    last->*slot = i;
    list.pop_back();
    item.*slot = -1;
    return true;
}

} // namespace gw
