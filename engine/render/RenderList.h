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
// Kept in the order the objects were made, then their components: the order of the scene.
// An item that leaves leaves a gap with its key, so leaving and joining again move nothing, and an
// item remembers where it was put, so neither searches while that holds; otherwise the search reads
// only the keys kept in the list. Gaps are closed once they are half the list.
template <class T>
class RenderList : public RenderLists {
public:
    static void Add(T* item) {
        auto& s = State();
        const Key key = KeyOf(item);
        size_t& hint = HintOf(item);
        auto at = s.At(hint, key);
        if (at == s.entries.end()) at = std::lower_bound(s.entries.begin(), s.entries.end(), key, Below);
        if (at != s.entries.end() && at->key == key) {
            if (at->item) return;
            at->item = item;
            --s.gaps;
        } else {
            at = s.entries.insert(at, Entry{key, item});
        }
        hint = static_cast<size_t>(at - s.entries.begin());
        s.stale = true;
    }
    // By its behaviour: a component's base can leave while the component itself is being destroyed.
    static void Remove(RenderedBehaviour<T>* item) {
        auto& s = State();
        const Behaviour* self = item;
        auto same = [self](const Entry& e) { return e.item && static_cast<const Behaviour*>(e.item) == self; };
        auto at = s.entries.end();
        if (item->renderHint_ < s.entries.size() && same(s.entries[item->renderHint_])) {
            at = s.entries.begin() + static_cast<std::ptrdiff_t>(item->renderHint_);
        } else if (const GameObject* go = item->gameObject()) {
            // It can only be where its key goes (the ids outlive the derived part).
            const Key key{go->GetInstanceID(), item->GetInstanceID()};
            if (s.At(item->renderHint_, key) != s.entries.end()) return; // its own gap: not listed
            at = std::lower_bound(s.entries.begin(), s.entries.end(), key, Below);
            if (at != s.entries.end() && !same(*at)) at = s.entries.end();
        } else {
            at = std::find_if(s.entries.begin(), s.entries.end(), same);
        }
        if (at == s.entries.end()) return;
        at->item = nullptr;
        s.stale = true;
        if (++s.gaps > 32 && s.gaps * 2 > s.entries.size()) {
            std::erase_if(s.entries, [](const Entry& e) { return !e.item; });
            s.gaps = 0;
        }
    }
    static const std::vector<T*>& items() {
        auto& s = State();
        if (s.stale) {
            s.view.clear();
            for (const Entry& e : s.entries)
                if (e.item) s.view.push_back(e.item);
            s.stale = false;
        }
        return s.view;
    }

private:
    using Key = std::pair<uint64_t, uint64_t>; // the object's id, the component's
    struct Entry {
        Key key;
        T* item; // null: a gap
    };
    static Key KeyOf(const T* t) { return {t->gameObject()->GetInstanceID(), t->GetInstanceID()}; }
    static bool Below(const Entry& e, const Key& k) { return e.key < k; }
    // Where the item was last put: right unless gaps were closed or items put before it since.
    static size_t& HintOf(T* t) { return static_cast<RenderedBehaviour<T>*>(t)->renderHint_; }

    struct Lists {
        std::vector<Entry> entries; // by key
        size_t gaps = 0;
        std::vector<T*> view; // the items of `entries`, made again when read after a change
        bool stale = false;

        // The entry at `hint` when it has this key, else the end.
        typename std::vector<Entry>::iterator At(size_t hint, const Key& key) {
            if (hint < entries.size() && entries[hint].key == key)
                return entries.begin() + static_cast<std::ptrdiff_t>(hint);
            return entries.end();
        }
    };
    static Lists& State() {
        static Lists& lists = Register();
        return lists;
    }
    static Lists& Register() {
        static Lists lists;
        Clears().push_back([] {
            lists.entries.clear();
            lists.view.clear();
            lists.gaps = 0;
            lists.stale = false;
        });
        return lists;
    }
};

} // namespace engine
