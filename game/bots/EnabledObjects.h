#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {
class Behaviour;
class GameObject;
struct TypeInfo;
} // namespace engine

// The objects of the enabled behaviours of some types, in the order of the object store (the order a
// scan of every object would visit them in), each once. A bot asks every frame; the objects are
// gathered and sorted again only when one of the runtime's lists changed or, after a hierarchy
// change (freeing an object counts as one, and moves another object's store slot), one of the
// objects is not the one listed before or not in its store slot of then.
class EnabledObjects {
public:
    EnabledObjects(std::initializer_list<const engine::TypeInfo*> types) : types_(types) {}
    const std::vector<engine::GameObject*>& Get();
    // Counts the gatherings: what a caller worked out from the objects holds while it stays the same.
    uint64_t gathering() const { return gathering_; }

private:
    std::vector<const engine::TypeInfo*> types_;
    std::vector<engine::Behaviour*> lists_; // the lists as of the last gathering, one after another
    std::vector<engine::GameObject*> owners_; // each listed behaviour's object, and its store slot then
    std::vector<std::size_t> slots_;
    uint64_t change_ = 0; // the runtime's enabled-list change count at the last look
    uint64_t hierarchy_ = UINT64_MAX;
    std::vector<engine::GameObject*> objects_;
    uint64_t gathering_ = 0;
};
