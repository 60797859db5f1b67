#include "game/bots/EnabledObjects.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

const std::vector<engine::GameObject*>& EnabledObjects::Get() {
    engine::Runtime& runtime = engine::Runtime::Get();
    const uint64_t change = engine::Runtime::enabledChange();
    bool same = change == change_;
    if (!same) { // a list changed somewhere: maybe not one of these, or back to what it was
        same = true;
        size_t at = 0;
        for (const engine::TypeInfo* type : types_) {
            const auto& list = runtime.Enabled(*type);
            same = same && at + list.size() <= lists_.size() && std::equal(list.begin(), list.end(), lists_.begin() + at);
            at += list.size();
        }
        same = same && at == lists_.size();
        // Asking may have started tracking a type, which counts as a change.
        change_ = engine::Runtime::enabledChange();
    }
    if (same && hierarchy_ == engine::Transform::hierarchyVersion()) return objects_;
    if (same) {
        // The hierarchy changed (a parent set, an object freed) with the same behaviours enabled: their
        // objects are alive, and only a free moves an object in the store. The same objects in the same
        // store slots give the same answer (coins changing parents do this every home frame).
        for (size_t i = 0; i < lists_.size() && same; ++i)
            same = lists_[i]->gameObject() == owners_[i] && owners_[i]->storeIndex() == slots_[i];
        if (same) {
            hierarchy_ = engine::Transform::hierarchyVersion();
            return objects_;
        }
    }
    lists_.clear();
    for (const engine::TypeInfo* type : types_) {
        const auto& list = runtime.Enabled(*type);
        lists_.insert(lists_.end(), list.begin(), list.end());
    }
    change_ = engine::Runtime::enabledChange();
    hierarchy_ = engine::Transform::hierarchyVersion();
    ++gathering_;
    owners_.clear();
    slots_.clear();
    for (engine::Behaviour* b : lists_) {
        owners_.push_back(b->gameObject());
        slots_.push_back(b->gameObject()->storeIndex());
    }
    objects_ = owners_;
    std::sort(objects_.begin(), objects_.end(), [](auto* a, auto* b) { return a->storeIndex() < b->storeIndex(); });
    objects_.erase(std::unique(objects_.begin(), objects_.end()), objects_.end());
    return objects_;
}
