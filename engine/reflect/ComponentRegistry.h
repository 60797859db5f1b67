#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine {

// Component types by name, for content loading. Registration is explicit (see RegisterEngineComponents).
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

// Every engine component type; the game adds its own with RegisterGameComponents().
void RegisterEngineComponents();

} // namespace engine
