#include "engine/core/Singleton.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

void Singletons::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Singletons::ResetAllForTests() {
    auto resets = std::move(Resets());
    Resets().clear();
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
    // A destructor may have created another global; reset those as well.
    while (!Resets().empty()) ResetAllForTests();
}

} // namespace engine
