#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A parsed prefab file: the JSON the instantiation builds objects from.
struct Prefab {
    std::string address;
    nlohmann::json root;
};

} // namespace engine
