#include "game/ui/Progress.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"

void Progress::Awake() { ShowMask(false); }

void Progress::Update() {
    if (!play) return SetPassAwake(kUpdatePass, false); // until StartPlay
    if (auto* m = progressMask.get()) m->SetValue(value);
    if (value < 1) return;
    onFinish.Invoke();
    StopPlay();
    value = 0;
}

void Progress::StartPlay() {
    play = true;
    SetPassAwake(kUpdatePass, true);
    ShowMask(true);
}

void Progress::StopPlay() {
    play = false;
    ShowMask(false);
}

void Progress::ShowMask(bool shown) {
    if (auto* m = progressMask.get()) m->gameObject()->SetActive(shown);
}

POPTOWN_REFLECT(Progress)
