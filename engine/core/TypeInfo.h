#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;

// What a field setter needs while content is loaded: object paths and late binding.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object at a path from the prefab root ("." is the root); null with `error` set.
    virtual GameObject* ResolvePath(const std::string& path, std::string& error) = 0;
    // Runs after every object of the prefab exists (references are bound then).
    virtual void Defer(std::function<void()> fn) = 0;
    // Reports a problem with a deferred value (file and path are added by the loader).
    virtual void Report(const std::string& message) = 0;
};

// Sets a field of a new component to a value decoded ahead (see FieldInfo::prepare).
using FieldStep = std::function<void(Component*, LoadContext&)>;

struct FieldInfo {
    std::string name;
    std::function<bool(Component*, const nlohmann::json&, LoadContext&, std::string& error)> set;
    std::function<nlohmann::json(const Component*)> get;
    // Decodes a content value once, for templates that build many components: setting the step's
    // result is the same as `set` with that value. Null (or a null step) when the value has to be
    // read at every load: it names an asset or objects, has side effects, or does not decode.
    std::function<FieldStep(const nlohmann::json&)> prepare;
};

struct MethodInfo {
    std::string name;
    // The argument is null for methods without one.
    std::function<void(Component*, const nlohmann::json&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<Component*(GameObject&)> add; // null for abstract types
    // The runtime's enabled lists this type is counted in (bit i: its i-th tracked type), as of
    // trackedVersion (see Runtime::Enabled).
    mutable uint64_t trackedMask = 0;
    mutable uint64_t trackedVersion = 0;
    mutable int depth = -1; // see Depth()

    const FieldInfo* FindField(const std::string& n) const {
        for (const TypeInfo* t = this; t; t = t->base)
            for (auto& f : t->fields)
                if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* FindMethod(const std::string& n) const {
        for (const TypeInfo* t = this; t; t = t->base)
            for (auto& m : t->methods)
                if (m.name == n) return &m;
        return nullptr;
    }
    bool IsA(const TypeInfo& other) const {
        // Only the ancestor as far from the root as `other` can be it.
        int up = Depth() - other.Depth();
        if (up < 0) return false;
        const TypeInfo* t = this;
        for (; up > 0; --up) t = t->base;
        return t == &other;
    }
    // Steps from this type to the root of its chain, counted at the first ask.
    int Depth() const {
        if (depth < 0) {
            int d = 0;
            for (const TypeInfo* t = base; t; t = t->base) ++d;
            depth = d;
        }
        return depth;
    }
};

} // namespace engine
