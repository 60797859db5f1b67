/*
 * Puts the engine's process-wide state back to a fresh start by calling the modules' own resets in
 * a fixed order. The runtime goes first and is the only one given the caller's clock.
 */
#include "engine/app/EngineState.h"

#include "engine/anim/Tween.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/host/HostPlayer.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Font.h"

namespace engine {

void EngineState::ResetForTests(const Clock* clock) {
    Runtime::Reset(clock);
    Tween::ClearAll();
    RenderLists::ResetForTests();
    Singletons::ResetAllForTests();
    Input::ResetForTests();
    HostPlayer::SetCurrentActivity(nullptr);
    PlayerPrefs::ResetForTests();
    AssetDatabase::ResetForTests();
    Application::ResetForTests();
    // Cleared only after the runtime and preferences are reset, since tearing down the world may
    // still save to this path.
    Application::SetPersistentDataPath({});
    Application::SetContentRoots({});
    WallClock::Set(nullptr);
    ForwardRendererData::Current().ResetForTests();
    Font::ResetForTests();
}

} // namespace engine
