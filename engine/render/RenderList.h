#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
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
// A component keeps its entry (with its key) while it is off, so leaving and joining again move
// nothing, and it knows where its entry is, so neither searches; entries of destroyed components
// go once they are half the list.
template <class T>
class RenderList : public RenderLists {
public:
    static void Add(RenderedBehaviour<T>* item) { Set(item, State::kListed); }
    static void Remove(RenderedBehaviour<T>* item) { Set(item, State::kOff); }
    // For the destructor: after this the entry no longer points at the component.
    static void Forget(RenderedBehaviour<T>* item) { Set(item, State::kGone); }

    static const std::vector<T*>& items() {
        auto& s = Get();
        if (s.stale) {
            s.view.clear();
            for (const Entry& e : s.entries)
                if (e.state == State::kListed) s.view.push_back(e.item);
            s.stale = false;
        }
        return s.view;
    }

private:
    enum class State : uint8_t { kListed, kOff, kGone };
    using Key = std::pair<uint64_t, uint64_t>; // the object's id, the component's
    struct Entry {
        Key key;
        T* item;
        State state;
    };
    struct Lists {
        std::vector<Entry> entries; // by key
        size_t gone = 0;
        std::vector<T*> view; // the listed items of `entries`, made again when read after a change
        bool stale = false;
    };

    static void Set(RenderedBehaviour<T>* item, State to) {
        auto& s = Get();
        const GameObject* go = item->gameObject();
        if (!go) return; // never joined
        // The ids outlive the derived part, so the key is known while the component is destroyed.
        const Key key{go->GetInstanceID(), item->GetInstanceID()};
        size_t at = item->renderAt_;
        if (at >= s.entries.size() || s.entries[at].key != key || s.entries[at].state == State::kGone) {
            // Mostly a new component, the newest so far.
            auto it = !s.entries.empty() && s.entries.back().key < key
                          ? s.entries.end()
                          : std::lower_bound(s.entries.begin(), s.entries.end(), key,
                                             [](const Entry& e, const Key& k) { return e.key < k; });
            at = static_cast<size_t>(it - s.entries.begin());
            if (it == s.entries.end() || it->key != key || it->state == State::kGone) {
                if (to != State::kListed) return; // not in the list
                s.entries.insert(it, Entry{key, static_cast<T*>(item), State::kOff});
            }
            item->renderAt_ = at;
        }
        Entry& e = s.entries[at];
        if (e.state == to) return;
        if (e.state == State::kListed || to == State::kListed) s.stale = true;
        e.state = to;
        if (to == State::kGone && ++s.gone > 32 && s.gone * 2 > s.entries.size()) Close(s);
    }
    // Drops the entries of destroyed components; the others learn where they are now.
    static void Close(Lists& s) {
        std::erase_if(s.entries, [](const Entry& e) { return e.state == State::kGone; });
        s.gone = 0;
        for (size_t i = 0; i < s.entries.size(); ++i) s.entries[i].item->renderAt_ = i;
    }
    static Lists& Get() {
        static Lists& lists = Register();
        return lists;
    }
    static Lists& Register() {
        static Lists lists;
        Clears().push_back([] {
            lists.entries.clear();
            lists.view.clear();
            lists.gone = 0;
            lists.stale = false;
        });
        return lists;
    }
};

} // namespace engine
