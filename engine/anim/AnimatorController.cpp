/*
 * Builds the parameters, states and transitions of an animator from JSON and refuses the whole
 * document on the first error. States are read before transitions, so each target can be checked
 * with FindState. Missing required keys and wrong types throw inside the try block and end in the
 * same logged null as the explicit checks.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>
#include "engine/core/Log.h"

namespace engine {

// The pointer leads into states, so it holds only while that vector is unchanged. Of two states
// with one name the first is found.
const AnimatorController::State* AnimatorController::FindState(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const nlohmann::json& j, const std::string& label) {
    auto fail = [&label](const std::string& why) {
        Log::Error(label + ": bad animator controller: " + why);
        return std::shared_ptr<AnimatorController>();
    };
    if (!j.is_object()) return fail("not a JSON object");
    auto c = std::make_shared<AnimatorController>();
    try {
        for (auto& p : j.value("parameters", nlohmann::json::array())) {
            Parameter param{p.at("name").get<std::string>()};
            const std::string type = p.value("type", "bool");
            if (type == "bool") param.type = ParamType::Bool;
            else if (type == "trigger") param.type = ParamType::Trigger;
            else if (type == "float") param.type = ParamType::Float;
            else if (type == "int") param.type = ParamType::Int;
            else return fail("unknown parameter type " + type);
            // Stored as a float whatever the type: true becomes 1 and a whole number 3 becomes
            // 3.0.
            if (p.contains("default")) param.value = p["default"].is_boolean() ? float(p["default"].get<bool>()) : p["default"].get<float>();
            c->parameters.push_back(param);
        }
        for (auto& s : j.value("states", nlohmann::json::array()))
            c->states.push_back({s.at("name").get<std::string>(), s.value("clip", ""), s.value("loop", true), s.value("speed", 1.0f)});
        for (auto& t : j.value("transitions", nlohmann::json::array())) {
            Transition tr{t.value("from", "Any"), t.at("to").get<std::string>(), t.value("exitTime", -1.0f), {}};
            if (!c->FindState(tr.to)) return fail("transition to unknown state " + tr.to);
            for (auto& k : t.value("conditions", nlohmann::json::array()))
                tr.conditions.push_back({k.at("parameter").get<std::string>(), k.value("mode", "If"), k.value("threshold", 0.0f)});
            c->transitions.push_back(std::move(tr));
        }
        // Without a defaultState the first listed state is used; with no states the name is empty
        // and the Animator enters none on waking.
        c->defaultState = j.value("defaultState", c->states.empty() ? std::string() : c->states.front().name);
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    return c;
}

} // namespace engine
