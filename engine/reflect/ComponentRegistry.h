#pragma once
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
};

} // namespace engine
