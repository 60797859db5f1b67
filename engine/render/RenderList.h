#pragma once
#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

// Empties every render list (tests; the lists also empty themselves as objects go).
class RenderLists {
public:
    static void ResetForTests() {
        for (auto& clear : Clears()) clear();
    }

protected:
    static std::vector<std::function<void()>>& Clears() {
        static std::vector<std::function<void()>> clears;
        return clears;
    }
};

// The enabled renderables of one kind: a component joins in OnEnable and leaves in OnDisable (and
// when it is destroyed), so the renderer draws from here instead of looking through every object.
// Kept in the order the objects were made, then their components: the order of the scene.
template <class T>
class RenderList : public RenderLists {
public:
    static void Add(T* item) {
        auto& v = Items();
        auto at = std::lower_bound(v.begin(), v.end(), item, Before);
        if (at == v.end() || *at != item) v.insert(at, item);
    }
    // By its behaviour: a component's base can leave while the component itself is being destroyed.
    static void Remove(const Behaviour* item) {
        auto& v = Items();
        auto at =
            std::find_if(v.begin(), v.end(), [item](const T* t) { return static_cast<const Behaviour*>(t) == item; });
        if (at != v.end()) v.erase(at);
    }
    static const std::vector<T*>& items() { return Items(); }

private:
    static bool Before(const T* a, const T* b) {
        return std::make_tuple(a->gameObject()->GetInstanceID(), a->GetInstanceID()) <
               std::make_tuple(b->gameObject()->GetInstanceID(), b->GetInstanceID());
    }
    static std::vector<T*>& Items() {
        static std::vector<T*>& items = Register();
        return items;
    }
    static std::vector<T*>& Register() {
        static std::vector<T*> items;
        Clears().push_back([] { items.clear(); });
        return items;
    }
};

} // namespace engine
