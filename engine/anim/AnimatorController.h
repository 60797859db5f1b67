#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

// The states and transitions an Animator runs. JSON:
// {"parameters": [{"name", "type": "bool"|"trigger"|"float"|"int", "default"}],
//  "defaultState": "Idle",
//  "states": [{"name", "clip": address, "loop", "speed"}],
//  "transitions": [{"from": name|"Any", "to", "exitTime" (normalized, optional),
//                   "conditions": [{"parameter", "mode": "If"|"IfNot"|"Greater"|"Less"|"Equals", "threshold"}]}]}
class AnimatorController {
public:
    enum class ParamType { Bool, Trigger, Float, Int };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        float value = 0;
    };
    struct State {
        std::string name;
        std::string clip;
        bool loop = true;
        float speed = 1;
    };
    struct Condition {
        std::string parameter;
        std::string mode = "If";
        float threshold = 0;
    };
    struct Transition {
        std::string from; // "Any" from every state but `to`
        std::string to;
        float exitTime = -1; // < 0: no exit time
        std::vector<Condition> conditions;
    };

    std::vector<Parameter> parameters;
    std::string defaultState;
    std::vector<State> states;
    std::vector<Transition> transitions;

    const State* FindState(const std::string& name) const;
    static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& j, const std::string& label);
};

} // namespace engine
