#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct PrefabPlan; // engine/assets/PrefabLoader.cpp

// A parsed prefab file: the JSON the instantiation builds objects from.
struct Prefab {
    std::string address;
    nlohmann::json root;
    // The JSON decoded for building (names, component types, field values), made at the first
    // instantiation and gone with the template.
    mutable std::shared_ptr<PrefabPlan> plan;
};

} // namespace engine
