#pragma once
// Platform services by interface type: the store, the web reader, the ad SDK and the like.
#include <typeindex>
#include <unordered_map>

namespace engine {

class Services {
public:
    template <class I>
    void set(I* service) {
        map_[typeid(I)] = service;
    }
    template <class I>
    I* get() const {
        auto it = map_.find(typeid(I));
        return it == map_.end() ? nullptr : static_cast<I*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> map_;
};

}  // namespace engine
