#include "game/ui/Progress.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"

void Progress::Awake() { ShowMask(false); }

void Progress::Update() {
    if (!play) return SetPassAwake(kUpdatePass, false); // until StartPlay
    if (auto* m = progressMask.get()) m->SetValue(value);
    // Shown: the next frames would show the same fill again, until the value is set (a locked skin
    // pad plays its bar in every home frame).
    if (value < 1) return SetPassAwake(kUpdatePass, false);
    onFinish.Invoke();
    StopPlay();
    value = 0;
}

void Progress::StartPlay() {
    play = true;
    SetPassAwake(kUpdatePass, true);
    ShowMask(true);
}

void Progress::SetValue(float num) {
    value = num;
    if (play) SetPassAwake(kUpdatePass, true);
}

void Progress::ReSet() { SetValue(0); }

void Progress::StopPlay() {
    play = false;
    ShowMask(false);
}

void Progress::ShowMask(bool shown) {
    if (auto* m = progressMask.get()) m->gameObject()->SetActive(shown);
}

POPTOWN_REFLECT(Progress)
