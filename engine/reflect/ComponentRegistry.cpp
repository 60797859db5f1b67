/*
 * Keeps one map from type name to type description for the whole process, filled by Add and
 * searched by name.
 */
#include "engine/reflect/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<std::string, const TypeInfo*>& Types() {
    // Created on first use, so a registration made during static initialisation finds it ready.
    static std::map<std::string, const TypeInfo*> t;
    return t;
}
uint64_t g_generation = 0;
} // namespace

void ComponentRegistry::Add(const TypeInfo& info) {
    // The first type to take a name keeps it: adding the same one again is silent, a different one
    // is logged and dropped. The map holds a pointer, so `info` must outlive it.
    auto [it, inserted] = Types().emplace(info.name, &info);
    if (inserted) ++g_generation;
    if (!inserted && it->second != &info) Log::Error("ComponentRegistry: two types named " + info.name);
}

const TypeInfo* ComponentRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

uint64_t ComponentRegistry::Generation() { return g_generation; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    // The map is ordered by key, so the names come out sorted.
    for (auto& [n, _] : Types()) out.push_back(n);
    return out;
}

} // namespace engine
