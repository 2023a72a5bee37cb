#pragma once

namespace gw {

/// A class-wide reference to the most recently created component of type T (derived from
/// LatestInstance<T>), cleared when that one is destroyed. A reward that arrives after its
/// menu is gone (a rewarded video's success action) finds no menu instead of a freed one.
template <class T> class LatestInstance {
public:
    /// The most recently created one, or nullptr once it is destroyed.
    static T* instance() { return latest_; }

protected:
    LatestInstance() = default;
    ~LatestInstance() {
        if (holder_ == this) {
            holder_ = nullptr;
            latest_ = nullptr;
        }
    }
    /// Called by the component when it is created.
    void BecomeLatest(T& self) {
        holder_ = this;
        latest_ = &self;
    }

private:
    // The base is compared with itself, so that no cast touches an object being destroyed.
    static inline const LatestInstance* holder_ = nullptr;
    static inline T* latest_ = nullptr;
};

} // namespace gw
