#include "game/runner/hazards/Pulsation.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/runner/hazards/Spikes.h"

void Pulsation::Start() {
    allPoint.clear();
    for (engine::Transform* c : transform()->children()) allPoint.emplace_back(c->gameObject());
    lestTime = -999;
}

void Pulsation::Update() {
    if (!stop) return;
    const float now = engine::Time::time();
    if (now <= lestTime + time) return;
    if (num >= 0 && num < static_cast<int>(allPoint.size()) && allPoint[static_cast<size_t>(num)])
        if (auto* spikes = allPoint[static_cast<size_t>(num)]->GetComponent<Spikes>()) spikes->SetEnabled(true);
    lestTime = now;
    ++num;
    // It stops before the last child; with fewer than two children it stops after the first start.
    if (num >= static_cast<int>(allPoint.size()) - 1) stop = false;
}

POPTOWN_REFLECT(Pulsation)
