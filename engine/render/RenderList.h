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
        auto same = [item](const T* t) { return static_cast<const Behaviour*>(t) == item; };
        // Sorted: it can only be where its key goes (the ids outlive the derived part).
        if (const GameObject* go = item->gameObject()) {
            const auto key = std::make_tuple(go->GetInstanceID(), item->GetInstanceID());
            auto at = std::lower_bound(v.begin(), v.end(), key, [](const T* t, const auto& k) { return KeyOf(t) < k; });
            if (at != v.end() && same(*at)) v.erase(at);
            return;
        }
        auto at = std::find_if(v.begin(), v.end(), same);
        if (at != v.end()) v.erase(at);
    }
    static const std::vector<T*>& items() { return Items(); }

private:
    static auto KeyOf(const T* t) { return std::make_tuple(t->gameObject()->GetInstanceID(), t->GetInstanceID()); }
    static bool Before(const T* a, const T* b) { return KeyOf(a) < KeyOf(b); }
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
