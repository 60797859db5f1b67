/*
 * Runs the settings window. Each switch handler flips a flag on the shared PlayerSystem, stores it
 * in the preferences as 0 or 1, applies it and redraws the buttons. A setting is drawn by a pair
 * of buttons, one for on and one for off, both bound to the same handler. The flags in
 * PlayerSystem decide what is drawn, so a handler changes its flag first and calls RefreshUI last.
 */
#include "game/windows/ConfigUI.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/services/AudioMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"

namespace {
constexpr const char* kButtonSound = "Assets/PackResources/Audio/sfx_button_press.ogg";

void PlayButtonSound() {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(kButtonSound, 1);
}

// An unset button reference is skipped, so a layout may leave out a button without breaking the
// rest.
void Connect(const engine::Ref<engine::Button>& button, std::function<void()> fn) {
    if (auto* b = button.get()) b->onClick.Add(std::move(fn));
}

// Switches the whole game objects, so the hidden half of a pair cannot be tapped. With isOn true
// the first is active and the second hidden.
void ShowPair(const engine::Ref<engine::Button>& on, const engine::Ref<engine::Button>& off, bool isOn) {
    if (auto* b = on.get()) b->gameObject()->SetActive(isOn);
    if (auto* b = off.get()) b->gameObject()->SetActive(!isOn);
}

// A home has no level at all.
void ContinueLevel() {
    if (auto* level = LevelSystem::Instance.get()) level->Continued();
}
} // namespace

void ConfigUI::Start() {
    RefreshUI();
    const auto* scenes = SceneMgr::Instance.get();
    // The image is hidden only when a SceneMgr exists and reports HOME; with no SceneMgr it stays
    // shown.
    if (auto* image = bg.get())
        image->gameObject()->SetActive(!(scenes && scenes->curSceneIndex() == ESCENEINDEX::HOME));
    Connect(continueBtn, [this] { OnClickContinue(); });
    // A tap on this button does the same as the continue button.
    Connect(backGround, [this] { OnClickContinue(); });
    Connect(vibraBtn_on, [this] { OnClickVibration(); });
    Connect(vibraBtn_off, [this] { OnClickVibration(); });
    Connect(musicBtn_on, [this] { OnClickMusic(); });
    Connect(musicBtn_off, [this] { OnClickMusic(); });
    Connect(audioBtn_on, [this] { OnClickFx(); });
    Connect(audioBtn_off, [this] { OnClickFx(); });
    Connect(batteryBtn_on, [this] { OnClickBattery(); });
    Connect(batteryBtn_off, [this] { OnClickBattery(); });
    Connect(exitBtn, [this] { OnClickExit(); });
    RefreshUI();
}

void ConfigUI::RefreshUI() {
    const auto& player = PlayerSystem::Instance();
    ShowPair(vibraBtn_on, vibraBtn_off, player.canVibra);
    ShowPair(musicBtn_on, musicBtn_off, player.canMusic);
    ShowPair(audioBtn_on, audioBtn_off, player.canSound);
    ShowPair(batteryBtn_on, batteryBtn_off, player.saveBattery);
}

// The buzz comes after the flip, so switching on gives a sample at once and switching off gives
// none.
void ConfigUI::OnClickVibration() {
    PlayButtonSound();
    auto& player = PlayerSystem::Instance();
    player.canVibra = !player.canVibra;
    engine::PlayerPrefs::SetInt("canVibra", player.canVibra ? 1 : 0);
    if (player.canVibra) player.MakePhoneVibra(0.5f);
    RefreshUI();
}

void ConfigUI::OnClickMusic() {
    PlayButtonSound();
    auto& player = PlayerSystem::Instance();
    player.canMusic = !player.canMusic;
    engine::PlayerPrefs::SetInt("canMusic", player.canMusic ? 1 : 0);
    if (auto* audio = AudioMgr::Instance.get()) audio->SetMusicVolume(player.canMusic ? 100 : 0);
    RefreshUI();
}

// The click is requested before the volume changes, under the setting that held when the button
// was tapped.
void ConfigUI::OnClickFx() {
    PlayButtonSound();
    auto& player = PlayerSystem::Instance();
    player.canSound = !player.canSound;
    engine::PlayerPrefs::SetInt("canSound", player.canSound ? 1 : 0);
    if (auto* audio = AudioMgr::Instance.get()) audio->SetFxVolume(player.canSound ? 100 : 0);
    RefreshUI();
}

void ConfigUI::OnClickBattery() {
    PlayButtonSound();
    auto& player = PlayerSystem::Instance();
    player.saveBattery = !player.saveBattery;
    engine::PlayerPrefs::SetInt(PlayerSystem::saveBatteryKey, player.saveBattery ? 1 : 0);
    // The call takes no argument, so the flag has to be flipped before it.
    player.ApplyFrameRate();
    RefreshUI();
}

// With no level present, as at home, the window still closes and the time scale still returns to
// 1.
void ConfigUI::OnClickContinue() {
    PlayButtonSound();
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::CONFIG, EWINDOWCLOSEMODE::NORMAL);
    ContinueLevel();
    engine::Time::SetTimeScale(1);
}

void ConfigUI::OnClickExit() { engine::Application::Quit(); }
