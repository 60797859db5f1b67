#include "game/bots/EnabledObjects.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

const std::vector<engine::GameObject*>& EnabledObjects::Get() {
    engine::Runtime& runtime = engine::Runtime::Get();
    bool same = hierarchy_ == engine::Transform::hierarchyVersion();
    size_t at = 0;
    for (const engine::TypeInfo* type : types_) {
        const auto& list = runtime.Enabled(*type);
        same = same && at + list.size() <= lists_.size() && std::equal(list.begin(), list.end(), lists_.begin() + at);
        at += list.size();
    }
    if (same && at == lists_.size()) return objects_;
    lists_.clear();
    for (const engine::TypeInfo* type : types_) {
        const auto& list = runtime.Enabled(*type);
        lists_.insert(lists_.end(), list.begin(), list.end());
    }
    hierarchy_ = engine::Transform::hierarchyVersion();
    ++gathering_;
    objects_.clear();
    for (engine::Behaviour* b : lists_) objects_.push_back(b->gameObject());
    std::sort(objects_.begin(), objects_.end(), [](auto* a, auto* b) { return a->storeIndex() < b->storeIndex(); });
    objects_.erase(std::unique(objects_.begin(), objects_.end()), objects_.end());
    return objects_;
}
