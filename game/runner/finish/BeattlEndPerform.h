#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/render/Camera.h"

namespace engine {
class GameObject;
class RectTransform;
class TextMesh;
}

// The finish tower: the character rides up a rainbow column as high as its score, beside a ruler of
// weight marks, driven by a timeline whose events end the level and open the settlement.
class BeattlEndPerform : public engine::Behaviour {
public:
    static constexpr const char* victorySound = "Assets/PackResources/Audio/sfx_victory.ogg";
    static constexpr const char* wheelSound = "Assets/PackResources/Audio/sfx_wheel_spin.ogg";
    static constexpr const char* cheerSound = "Assets/PackResources/Audio/sfx_cheer.ogg";
    static constexpr float camHeight = 10.91f;
    static constexpr int scrollsPerStep = 5;
    static constexpr const char* topBarPath = "TopBar"; // the runner window's bar, in its template
    static constexpr float barMargin = 16; // screen pixels kept clear between a mark's label and the top bar
    static constexpr float nearBar = 160;  // further below the bar than this, no label can reach it

    engine::Ref<engine::GameObject> rainbow;
    engine::Ref<engine::GameObject> rainbowPlane;
    engine::Ref<engine::GameObject> timeline;
    engine::Ref<engine::GameObject> camPoint;
    engine::Ref<engine::GameObject> end;
    engine::Ref<engine::GameObject> grey;
    engine::Ref<engine::GameObject> Text;
    engine::Ref<engine::Animator> charRootAni;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> mainCharacter;
    engine::Ref<engine::GameObject> control;
    bool goScroll = false;
    engine::Ref<engine::GameObject> lowPoint;
    int highY = 0;
    int lowY = 20;
    bool isEnd = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void TextPoint(const std::vector<engine::GameObject*>& marks);
    void MoveText();
    void ChangeText(engine::GameObject* mark);
    // Hides the marks whose labels would reach into the runner window's top bar (the camera climbs
    // past them), so the bar always reads clean.
    void KeepMarksOffTopBar();
    // The top bar's lower edge in screen pixels; the screen's top when no bar shows.
    float TopBarBottom();
    // The screen height of a label's top edge.
    static float LabelTop(const engine::Camera& c, const engine::TextMesh& text) {
        return LabelTop(c, c.viewMatrix(), c.projectionMatrix(), text);
    }
    static float LabelTop(const engine::Camera& c, const glm::mat4& view, const glm::mat4& projection,
                          const engine::TextMesh& text);
    // Timeline events.
    void GoUp0();
    void WinAudio();
    void Win();

    // The column's vertical scale for a score: one unit per gram to 10 g, per 10 g to 100 g, per 100 g above.
    static int ColumnScale(int score);
    // A float as the player reads it: up to 7 significant digits, no trailing zeros.
    static std::string FloatText(float v);
    // The weight a ruler mark at local height y stands for, and its label in the counter's units.
    static float MarkGrams(float y);
    static std::string MarkText(float y);

    POPTOWN_COMPONENT_DECL(BeattlEndPerform, engine::Behaviour, rainbow, rainbowPlane, timeline, camPoint, end, grey, Text,
                      charRootAni, cam, goScroll, highY, lowY, GoUp0, WinAudio, Win)

private:
    void StartShow();
    void PlaceRuler(float h);
    engine::Ref<engine::RectTransform> topBar_;
    std::vector<engine::Ref<engine::TextMesh>> labels_; // the ruler's labels, found once
    const std::vector<engine::GameObject*>& Marks();
    // The ruler's labels on one line, projected at its two ends (ok is false when they are not on one line).
    struct RulerLine {
        bool ok = false;
        bool orthographic = false;
        float lowY = 0, highY = 0; // the end marks' heights on the ruler
        glm::vec4 viewLow{0}, viewHigh{0}, clipLow{0}, clipHigh{0};
    };
    RulerLine ProjectRulerLine(const engine::Camera& c, const glm::mat4& view, const glm::mat4& projection) const;
    // Whether the label surely keeps its state this frame, from the line's projection.
    bool SureUnchanged(const RulerLine& line, const engine::TextMesh& text, float limit) const;
    const engine::GameObject* markRoot_ = nullptr;
    uint64_t markTreeVersion_ = 0;
    std::vector<engine::RectTransform*> markRects_; // every rectangle below the ruler, shown or not
    std::vector<engine::GameObject*> marks_;
};
