#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {

// Component types by name, for content loading. Registration is explicit (the app registers the engine's types).
class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Add(T::StaticTypeInfo());
    }
    static void Add(const TypeInfo& info);
    static const TypeInfo* Find(const std::string& name);
    static std::vector<std::string> Names();
    // Changes whenever a type is added, so what was looked up by name can be looked up again.
    static uint64_t Generation();
};

} // namespace engine
