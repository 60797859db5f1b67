/*
 * Finds a method by name in each component's type info and calls it with the JSON argument.
 * Disabled behaviours are skipped, while components that are not behaviours have no such check and
 * take part.
 */
#include "engine/anim/MessageSender.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {

bool MessageSender::Send(GameObject* target, const std::string& method, const nlohmann::json& argument,
                         const std::string& origin) {
    if (!target) return false;
    // Snapshot: a receiver may add or destroy components.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components()) receivers.emplace_back(c.get());
    bool found = false;
    for (auto& r : receivers) {
        Component* c = r.get();
        // Null when an earlier receiver destroyed this component.
        if (!c) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
        if (const MethodInfo* m = c->GetTypeInfo().FindMethod(method)) {
            // Set before the call, so a wrong argument logs its own error and not a missing
            // receiver as well.
            found = true;
            try {
                m->call(c, argument);
            } catch (const nlohmann::json::exception&) {
                Log::Error(origin + ": wrong argument for " + method + ": " + argument.dump());
            }
        }
    }
    if (!found) Log::Warning(origin + ": no receiver for " + method + " on " + target->name());
    return found;
}

} // namespace engine
