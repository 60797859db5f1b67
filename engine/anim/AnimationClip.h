#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Keyframed motion of an object tree, with events that call methods by name.
// JSON: {"name", "length", "loop", "curves": [{"path", "property", "keys": [{"t", "v"}]}],
//        "events": [{"time", "function", "argument"}]}
// Properties: "localPosition", "localScale", "localEulerAngles" (3 numbers), "active" (bool),
// or "<ComponentType>.<field>" (numbers are interpolated, anything else steps).
class AnimationClip {
public:
    struct Key {
        float t = 0;
        nlohmann::json v;
    };
    struct Curve {
        std::string path; // from the animated root; "" is the root
        std::string property;
        std::vector<Key> keys; // by time
        // For a transform property whose keys all hold 3 numbers: each key as floats (what a key
        // itself sets) and as doubles (what the interpolation between keys works on), so sampling
        // reads no JSON.
        enum class Target : uint8_t { Other, LocalPosition, LocalScale, LocalEulerAngles } target = Target::Other;
        std::vector<glm::vec3> points;
        std::vector<glm::dvec3> exact;
    };
    struct Event {
        float time = 0;
        std::string function;
        nlohmann::json argument;
    };

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events; // by time

    // Null with a log line naming `label` when the JSON is not a clip.
    static std::shared_ptr<AnimationClip> Parse(const nlohmann::json& j, const std::string& label);

    // Writes every curve's value at `t` (seconds, clamped to the clip) onto the tree under `root`.
    void Sample(GameObject* root, float t) const;
    // Calls the events whose time lies in (from, to] on `root`; from < 0 includes time 0.
    void FireEvents(GameObject* root, float from, float to) const;
    // Advances a play head by `dt`, firing the events passed (wrapping when `looping`). Returns the new
    // time; `finished` becomes true when a play that does not loop reached the end. A time below 0
    // is a fresh start that includes the events at 0.
    float Advance(GameObject* root, float time, float dt, bool looping, bool& finished) const;

private:
    template <class Fail>
    static std::shared_ptr<AnimationClip> ParseObject(const nlohmann::json& j, const std::string& label, Fail fail);
};

} // namespace engine
