#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class GameObject;

// Calls a reflected method by name on every component of an object that has it
// (animation and timeline events). A name no component answers is logged with `origin`.
class MessageSender {
public:
    static bool Send(GameObject* target, const std::string& method, const nlohmann::json& argument,
                     const std::string& origin);
};

} // namespace engine
