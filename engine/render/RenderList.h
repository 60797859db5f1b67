#pragma once
#include <algorithm>
#include <functional>
#include <iterator>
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

template <class T>
class RenderedBehaviour;

// The enabled renderables of one kind: a component joins in OnEnable and leaves in OnDisable (and
// when it is destroyed), so the renderer draws from here instead of looking through every object.
// Read in the order the objects were made, then their components: the order of the scene.
// Joining and leaving cost O(1) (an item knows its place): the list is put in order when it is read,
// merging in the few that joined out of order and closing the gaps left by those that went.
template <class T>
class RenderList : public RenderLists {
public:
    static void Add(RenderedBehaviour<T>* item) {
        auto& s = State();
        if (s.Holds(item)) return;
        T* t = static_cast<T*>(item);
        if (s.items.empty() || Before(s.items.back(), t)) {
            item->renderSlot_ = s.items.size();
            s.items.push_back(t);
        } else {
            item->renderSlot_ = kLate | s.late.size();
            s.late.push_back(t);
            if (s.late.size() > 64 && s.late.size() * 8 > s.items.size()) s.Settle();
        }
    }
    // By its behaviour: a component's base can leave while the component itself is being destroyed.
    static void Remove(RenderedBehaviour<T>* item) {
        auto& s = State();
        if (!s.Holds(item)) return;
        const size_t slot = item->renderSlot_;
        item->renderSlot_ = kNone;
        (slot & kLate ? s.late[slot & ~kLate] : s.items[slot]) = nullptr;
        ++s.holes;
        // The last is always an item, so the next in-order join compares against it.
        while (!s.items.empty() && !s.items.back()) s.items.pop_back(), --s.holes;
        if (s.holes > 64 && s.holes * 2 > s.items.size() + s.late.size()) s.Settle();
    }
    static const std::vector<T*>& items() {
        auto& s = State();
        if (s.holes || !s.late.empty()) s.Settle();
        return s.items;
    }

private:
    static constexpr size_t kNone = SIZE_MAX;
    static constexpr size_t kLate = size_t{1} << (sizeof(size_t) * 8 - 1);
    static auto KeyOf(const T* t) { return std::make_tuple(t->gameObject()->GetInstanceID(), t->GetInstanceID()); }
    static bool Before(const T* a, const T* b) { return KeyOf(a) < KeyOf(b); }

    struct Lists {
        std::vector<T*> items; // in order, with gaps (null) where items left
        std::vector<T*> late;  // joined out of order, with gaps
        size_t holes = 0;
        std::vector<T*> merged;

        bool Holds(const RenderedBehaviour<T>* item) const {
            const size_t slot = item->renderSlot_;
            const auto& v = slot & kLate ? late : items;
            const size_t at = slot & ~kLate;
            return slot != kNone && at < v.size() && static_cast<const Behaviour*>(v[at]) == item;
        }
        void Settle() {
            std::erase(items, nullptr);
            std::erase(late, nullptr);
            holes = 0;
            if (!late.empty()) {
                std::sort(late.begin(), late.end(), Before);
                merged.clear();
                merged.reserve(items.size() + late.size());
                std::merge(items.begin(), items.end(), late.begin(), late.end(), std::back_inserter(merged), Before);
                items.swap(merged);
                late.clear();
            }
            for (size_t i = 0; i < items.size(); ++i) items[i]->renderSlot_ = i;
        }
    };
    static Lists& State() {
        static Lists& lists = Register();
        return lists;
    }
    static Lists& Register() {
        static Lists lists;
        Clears().push_back([] {
            lists.items.clear();
            lists.late.clear();
            lists.holes = 0;
        });
        return lists;
    }
};

} // namespace engine
