#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"

// A floating score tip ("+200g"): it rises from where it was placed, fades, and goes by itself after
// `time` seconds. Tips beside one counter stack: a newer tip pushes the older ones up, so that no two
// overlap, and none covers the counter.
class SocreTipsFX : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> textBG;
    engine::Ref<engine::TextMesh> textMesh;
    float time = 0.5f;
    float rise = 0.8f;     // units risen over its life
    float spacing = 0.62f; // the least height between two stacked tips' centres
    static constexpr float screenMargin = 16.0f; // reference pixels a tip keeps from the screen's sides

    // Rises beside `counter` (on its right for side 1, its left for -1), `gap` units clear of it, and
    // keeps clear as the counter widens; the tips beside one counter on one side stack.
    void Beside(engine::SpriteRenderer& counter, int side, float gap);
    float age() const { return age_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    POPTOWN_COMPONENT(SocreTipsFX, engine::Behaviour, textBG, textMesh, time, rise, spacing)

private:
    engine::Routine ReleaseLater();
    void ReleaseSelf();
    // Lays out every live tip of this tip's parent, newest lowest.
    void LayOutStack();

    engine::Ref<engine::SpriteRenderer> counter_;
    float gap_ = 0;
    bool placed_ = false;
    float age_ = 0;
    int64_t order_ = 0;
    int side_ = 1;
};
