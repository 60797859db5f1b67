/*
 * Keeps reusable items in one last-in, first-out stack per key: PushOneIn stores an item and
 * PopOneOut hands back the newest.
 */
#pragma once
#include <map>
#include <stack>

// Items kept by key; popping an empty key's stack asks CreateInstance.
template <class TK, class TV>
class ObjectPool {
public:
    virtual ~ObjectPool() = default;

    std::map<TK, std::stack<TV>> objects;

    TV PopOneOut(const TK& key) {
        auto& s = GetPoolStack(key);
        if (s.empty()) return CreateInstance(key);
        TV v = s.top();
        s.pop();
        return v;
    }
    virtual TV CreateInstance(const TK&) { return TV{}; }
    virtual void PushOneIn(const TK& key, TV item) { GetPoolStack(key).push(std::move(item)); }
    // operator[] adds an empty stack for an unknown key, so even a pop that finds nothing leaves
    // an entry behind.
    std::stack<TV>& GetPoolStack(const TK& key) { return objects[key]; }
    virtual void ClearOnePool(const TK& key) {
        auto it = objects.find(key);
        if (it == objects.end()) return;
        while (!it->second.empty()) it->second.pop();
        objects.erase(it);
    }
    // Ends only because ClearOnePool erases its key; an override has to do so too, or this loops
    // forever.
    void ClearAll() {
        while (!objects.empty()) ClearOnePool(objects.begin()->first);
    }
};
