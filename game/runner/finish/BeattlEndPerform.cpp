/*
 * Runs the finish once the player enters the trigger: the score becomes a column scale h, from
 * which the column, the platform's target and the player's own mark take their heights. StartShow
 * stops input and track, starts the timeline and places the marks; GoUp0 later releases the climb,
 * and Win ends the level and opens the settlement. During the climb FixedUpdate moves passed marks
 * from the bottom of the ruler to its top, while LateUpdate hides labels too close to the top bar.
 * ColumnScale and MarkGrams must stay matched, or the ruler shows wrong weights.
 */
#include "game/runner/finish/BeattlEndPerform.h"

#include "engine/reflect/Reflect.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/core/StringHelper.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/finish/BattleEndTimeLine.h"
#include "game/runner/character/CharacterModel.h"
#include "game/runner/finish/GoUp.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/track/PlateSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/character/SetCamera.h"
#include "game/services/AudioMgr.h"
#include "game/services/RenderFeatureMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"

namespace {
void PlayOnce(const char* address) {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(address, 1, false);
}

} // namespace

// The ruler's marks: every shown object with a layout rectangle in its hierarchy, the root first.
// The rectangles are gathered again only when the tree changed; the scroll asks five times a step.
const std::vector<engine::GameObject*>& BeattlEndPerform::Marks() {
    engine::GameObject* ruler = Text.get();
    if (ruler != markRoot_ || engine::Transform::hierarchyVersion() != markTreeVersion_) {
        markRoot_ = ruler;
        markTreeVersion_ = engine::Transform::hierarchyVersion();
        markRects_.clear();
        if (ruler) ruler->GetComponentsInChildren(markRects_, true);
    }
    // The gathered rectangles include inactive ones, so visibility is checked again on each call.
    // The list is a shared member: the next call rebuilds it under anyone still holding the
    // reference.
    marks_.clear();
    for (auto* rect : markRects_)
        if (rect->gameObject()->activeInHierarchy()) marks_.push_back(rect->gameObject());
    return marks_;
}

std::string BeattlEndPerform::FloatText(float v) { return StringHelper::FloatText(v); }

// Integer division drops the remainder, so 50 and 57 both give 5 + 9 = 14. The offsets join the
// ranges: 100 gives 19, and so does 101 as 1 + 18.
int BeattlEndPerform::ColumnScale(int score) {
    if (score <= 10) return score;
    if (score <= 100) return score / 10 + 9;
    return score / 100 + 18;
}

// Undoes ColumnScale for a mark at y = 2 * scale - 1. Scale 14 stands at 27, giving ((27 - 19) *
// 0.5 + 1) * 10 = 50; scale 20 stands at 39, giving 4 * 50 = 200.
float BeattlEndPerform::MarkGrams(float y) {
    if (y <= 20) return (y + 1) * 0.5f;
    if (y <= 38) return ((y - 19) * 0.5f + 1) * 10;
    return (y - 35) * 50;
}

std::string BeattlEndPerform::MarkText(float y) { return StringHelper::WeightText(MarkGrams(y)); }

void BeattlEndPerform::Awake() { cam = engine::Camera::main(); }

void BeattlEndPerform::Start() {
    // A tower built with the scene's track can wake before the scene's camera does.
    if (!cam) cam = engine::Camera::main();
    PlayerSystem& player = PlayerSystem::Instance();
    // The character is found as the parent of the effect root; while mainCharacter is empty,
    // StartShow skips the seating.
    if (auto* fx = player.effectRoot.get())
        if (auto* parent = fx->transform()->parent()) mainCharacter = parent->gameObject();
    control = player.charRoot;
    goScroll = false;
    isEnd = false;
}

void BeattlEndPerform::FixedUpdate() {
    if (!goScroll) return;
    // Scrolling moves marks and changes their texts, never which marks are shown: one gathering serves the step.
    const std::vector<engine::GameObject*>& marks = Marks();
    // Each pass moves at most one mark, so a step can lift up to five, which is 10 units of ruler.
    for (int i = 0; i < scrollsPerStep; ++i) TextPoint(marks);
}

// The labels' shown flags only decide what is drawn: a run that draws no frames leaves them be.
void BeattlEndPerform::LateUpdate() {
    if (!engine::Application::isBatchMode) KeepMarksOffTopBar();
}

float BeattlEndPerform::TopBarBottom() {
    // The lookup repeats on each call until the window and its bar exist, then the result is kept.
    if (!topBar_) {
        auto* window = UIWindowMgr::Instance().GetWindow(EWINDOWINDEX::BATTLE);
        engine::Transform* bar = window ? window->transform()->Find(topBarPath) : nullptr;
        if (bar) topBar_ = bar->gameObject()->GetComponent<engine::RectTransform>();
    }
    const engine::RectTransform* bar = topBar_.get();
    if (!bar || !bar->gameObject()->activeInHierarchy()) return engine::Camera::kScreenHeight;
    return bar->GetWorldRect().y;
}

float BeattlEndPerform::LabelTop(const engine::Camera& c, const glm::mat4& view, const glm::mat4& projection,
                                 const engine::TextMesh& text) {
    const glm::vec2 o = text.origin();
    const glm::vec4 top = text.transform()->localToWorldMatrix() * glm::vec4(o.x + text.size().x / 2, o.y, 0, 1);
    return c.WorldToScreenPoint(glm::vec3(top), view, projection).y;
}

void BeattlEndPerform::KeepMarksOffTopBar() {
    const engine::Camera* c = cam.get();
    if (!c || !Text) return;
    // Inactive labels are gathered too, because the list is not refreshed once it has entries.
    if (labels_.empty())
        for (auto* t : Text->GetComponentsInChildren<engine::TextMesh>(true)) labels_.emplace_back(t);
    const float limit = TopBarBottom() - barMargin;
    const glm::mat4 view = c->viewMatrix(), projection = c->projectionMatrix();
    const RulerLine line = ProjectRulerLine(*c, view, projection);
    for (const auto& label : labels_) {
        engine::TextMesh* text = label.get();
        if (!text) continue;
        if (line.ok && SureUnchanged(line, *text, limit)) continue;
        // A label's top is never below its anchor point; only one close to the bar needs its text measured.
        const glm::vec3 at = c->WorldToScreenPoint(text->transform()->position(), view, projection);
        // With a limit of 1000, an anchor at 840 or lower shows without measuring, one above 1000
        // hides, and one between is decided by its text's top edge. A label behind the camera
        // counts as shown.
        bool show = at.z <= 0 || at.y <= limit - nearBar;
        if (!show && at.y <= limit) show = LabelTop(*c, view, projection, *text) <= limit;
        // Renderers are touched only on a change, and the tick meshes below a label switch
        // together with it.
        if (text->enabled() == show) continue;
        text->SetEnabled(show);
        for (auto* tick : text->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) tick->SetEnabled(show);
    }
}

// The marks stand on one vertical line of the ruler (the same parent, x and z): a label's view and
// clip coordinates are then the end marks' ones interpolated by its height. Only a label sure to keep
// its state (a pixel or more from every edge of the decision) skips its own projection; the others
// are projected as they always were, so the result does not depend on the interpolation's rounding.
BeattlEndPerform::RulerLine BeattlEndPerform::ProjectRulerLine(const engine::Camera& c, const glm::mat4& view,
                                                                const glm::mat4& projection) const {
    RulerLine line;
    const engine::TextMesh *low = nullptr, *high = nullptr;
    const engine::Transform* ruler = nullptr;
    for (const auto& label : labels_) {
        const engine::TextMesh* text = label.get();
        if (!text) continue;
        const engine::Transform* t = text->transform();
        if (!low) {
            low = high = text;
            ruler = t->parent();
            continue;
        }
        const glm::vec3& p = t->localPosition();
        const glm::vec3& first = low->transform()->localPosition();
        // The comparison is exact: a single label off the line leaves ok false, and every label
        // then takes the full projection.
        if (t->parent() != ruler || p.x != first.x || p.z != first.z) return line;
        if (p.y < low->transform()->localPosition().y) low = text;
        if (p.y > high->transform()->localPosition().y) high = text;
    }
    if (!low || !ruler) return line;
    line.lowY = low->transform()->localPosition().y;
    line.highY = high->transform()->localPosition().y;
    // Equal heights, as with a single label, would make SureUnchanged divide by zero.
    if (!(line.highY > line.lowY)) return line;
    line.viewLow = view * glm::vec4(low->transform()->position(), 1);
    line.viewHigh = view * glm::vec4(high->transform()->position(), 1);
    line.clipLow = projection * line.viewLow;
    line.clipHigh = projection * line.viewHigh;
    line.orthographic = c.orthographic;
    line.ok = true;
    return line;
}

bool BeattlEndPerform::SureUnchanged(const RulerLine& line, const engine::TextMesh& text,
                                     float limit) const {
    constexpr float kPixels = 1, kDepth = 0.5f;
    const float t = (text.transform()->localPosition().y - line.lowY) / (line.highY - line.lowY);
    // View space looks along negative z, hence the sign. Within half a unit of the camera's plane
    // rounding could flip the answer, so the caller projects the label in full.
    const float depth = -glm::mix(line.viewLow, line.viewHigh, t).z;
    bool show = false;
    if (depth < -kDepth) {
        show = true; // behind the camera
    } else if (depth > kDepth) {
        // Interpolation comes before the division by w, because after a perspective division the
        // coordinates no longer change linearly with height.
        const glm::vec4 clip = glm::mix(line.clipLow, line.clipHigh, t);
        if (!line.orthographic && clip.w <= 0) return false;
        const float y = (clip.y / (line.orthographic ? 1.0f : clip.w) * 0.5f + 0.5f) * engine::Camera::kScreenHeight;
        // With a limit of 1000, a height below 839 is surely shown and one above 1001 surely
        // hidden; the extra pixel absorbs the interpolation's rounding.
        if (y < limit - nearBar - kPixels) show = true;
        else if (y > limit + kPixels) show = false;
        else return false; // near the bar: its text decides
    } else {
        return false;
    }
    return text.enabled() == show;
}

void BeattlEndPerform::OnTriggerEnter(engine::Collider& other) {
    // isEnd lets the show start once, even if the player's colliders enter the trigger again.
    if (isEnd || !other.gameObject()->CompareTag("Player")) return;
    StartShow();
}

void BeattlEndPerform::StartShow() {
    isEnd = true;
    if (auto* audio = AudioMgr::Instance.get()) audio->StartCoroutine(audio->PlaySound(victorySound, 1, false));

    // A score of 250 gives h = 20: the column scales to 20, grey goes to 50, the platform's target
    // to 32 and end to 34, while the player's own mark belongs at 39.
    const int h = ColumnScale(ScoreSystem::Instance().curScore());
    const float fh = static_cast<float>(h);
    if (auto* r = rainbow.get()) r->transform()->SetLocalScale({1, fh, 1});

    // The camera leaves the runner and rides with the platform.
    if (auto* c = cam.get()) {
        // SetCamera must be off first, since its FixedUpdate would overwrite the position set
        // here.
        if (auto* follow = c->GetComponent<SetCamera>()) follow->SetEnabled(false);
        engine::Transform* ct = c->transform();
        ct->SetLocalPosition({0, camHeight, ct->localPosition().z});
        if (auto* p = camPoint.get()) ct->SetParent(p->transform(), true);
    }

    PlayerSystem::Instance().canControl = false;
    PlateSystem::Instance().speed = 0;
    if (auto* c = control.get())
        if (auto* model = c->GetComponentInChildren<CharacterModel>(true)) model->ShowScoreLabel(false);

    // Seat the character on the platform and let the timeline animate it.
    engine::Transform* seat = timeline && timeline->transform()->childCount() > 0 ? timeline->transform()->GetChild(0) : nullptr;
    if (auto* character = mainCharacter.get(); character && seat) {
        character->transform()->SetParent(seat, true);
        character->transform()->SetLocalPosition({0, 0, 0});
        if (auto* ani = charRootAni.get())
            if (auto* own = character->GetComponent<engine::Animator>()) ani->avatar = own->animatedRoot();
    }

    if (auto* g = grey.get()) {
        glm::vec3 p = g->transform()->localPosition();
        g->transform()->SetLocalPosition({p.x, 2 * fh + 10, p.z});
    }

    if (auto* t = timeline.get())
        if (auto* player = t->GetComponent<BattleEndTimeLine>()) player->PlayDirector();

    // The texture repeats once per 8 units of scale, so h = 20 gives 2.5 repeats.
    if (auto* plane = rainbowPlane.get())
        if (auto* mesh = plane->GetComponent<engine::MeshRenderer>()) mesh->SetTextureScale({1, fh * 0.125f});

    if (auto* t = timeline.get()) {
        const glm::vec3 lp = t->transform()->localPosition();
        // Small columns would put the target below the start: h = 3 gives 2 * 3 - 8 = -2, so 0 is
        // used. GoUp only receives its target here; the climb waits for GoUp0.
        const bool low = 2 * h - 8 < 0;
        if (auto* up = t->GetComponent<GoUp>()) up->targetPoint = {lp.x, low ? 0.0f : 2 * fh - 8, lp.z};
        if (auto* top = end.get()) {
            const glm::vec3 ep = top->transform()->localPosition();
            top->transform()->SetLocalPosition({ep.x, low ? 0.0f : 2 * fh - 6, ep.z});
        }
    }

    // The column's scale has to be set before this, because ChangeText reads it to find the
    // player's mark.
    PlaceRuler(fh);
    // The confetti waits in the tower (built with its plate, long before the finish) for this moment.
    for (auto* burst : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) burst->Play();
}

void BeattlEndPerform::PlaceRuler(float h) {
    const std::vector<engine::GameObject*> marks = Marks();
    // At h = 5 the platform's target is 2 * 5 - 8 = 2, far below the height above 9 at which the
    // mark at 1 would be moved, so goScroll is not needed.
    if (h <= 5) {
        // A short column: a fixed ruler, as many marks as the tower's height allows.
        const float count = transform()->localScale().y + 10;
        for (size_t i = 0; i < marks.size() && static_cast<float>(i) < count; ++i) {
            marks[i]->transform()->SetLocalPosition({0, 2.0f * i + 1, 0});
            ChangeText(marks[i]);
        }
        return;
    }
    // Marks stand 2 apart from y = 1, so the first three, at 1, 3 and 5, read 1, 2 and 3 grams.
    // MoveText relies on this spacing.
    for (size_t i = 0; i < marks.size(); ++i) {
        marks[i]->transform()->SetLocalPosition({0, 2.0f * i + 1, 0});
        ChangeText(marks[i]);
    }
    goScroll = true;
}

void BeattlEndPerform::ChangeText(engine::GameObject* mark) {
    auto* text = mark ? mark->GetComponent<engine::TextMesh>() : nullptr;
    if (!text) return;
    const float y = mark->transform()->localPosition().y;
    const float scale = rainbow ? rainbow->transform()->localScale().y : 0;
    // Both sides are small whole numbers, so exact float equality works. The red colour and size
    // are not reset afterwards: the platform's target stays below this mark, so the scroll does
    // not carry it off.
    if (y == 2 * scale - 1) { // the player's own weight
        engine::Color::Parse("#ff0000", text->color);
        text->fontSize = 16;
    }
    text->SetText(MarkText(y));
}

// Finds the ruler's two ends and lifts the lowest mark once the platform is well past it. lowY
// starts at 20 and falls to the lowest mark, while highY rises from 0 to the highest.
void BeattlEndPerform::TextPoint(const std::vector<engine::GameObject*>& marks) {
    for (engine::GameObject* mark : marks) {
        const int y = static_cast<int>(mark->transform()->localPosition().y);
        if (lowY >= y) {
            lowY = y;
            lowPoint = mark;
        } else if (y >= highY) {
            highY = y;
        }
    }
    // A lowest mark at 1 is moved once the platform stands above 9.
    if (timeline && timeline->transform()->localPosition().y - std::abs(lowY) > 8) MoveText();
}

void BeattlEndPerform::MoveText() {
    auto* mark = lowPoint.get();
    if (!mark) return;
    // With marks from 1 to 19, the one at 1 goes to 21 and gets the text for its new height. highY
    // catches up on the next pass.
    mark->transform()->SetLocalPosition({0, static_cast<float>(highY + 2), 0});
    ChangeText(mark);
    // Raised to the next mark's height, here from 1 to 3; otherwise no mark would satisfy lowY >=
    // y and lowPoint would stay on the mark just moved.
    lowY += 2;
}

// Lets GoUp::Update start moving the platform toward the target StartShow gave it.
void BeattlEndPerform::GoUp0() {
    if (timeline)
        if (auto* up = timeline->GetComponent<GoUp>()) up->goUP = true;
    PlayOnce(wheelSound);
}

void BeattlEndPerform::WinAudio() { PlayOnce(cheerSound); }

void BeattlEndPerform::Win() {
    auto* scenes = SceneMgr::Instance.get();
    LevelSystem* level = LevelSystem::Instance.get();
    if (scenes && scenes->curSceneIndex() == ESCENEINDEX::BATTLE && level) level->SuccessLevel();
    // SuccessLevel is called just in the battle scene, so the state is checked before any window
    // opens.
    if (!level || level->curState != LevelSystem::ELEVELSTATE::SUCCESS) return;
    auto& windows = UIWindowMgr::Instance();
    // SetPlayerControl can open the same settlement, so an open one is left alone.
    if (windows.IsWindowOpened(EWINDOWINDEX::SUCCESS)) return;
    windows.OpenUI(EWINDOWINDEX::SUCCESS, EWINDOWOPENMODE::NORMAL);
    if (auto* blur = RenderFeatureMgr::Instance.get()) blur->SetBlurState(true);
}

POPTOWN_REFLECT(BeattlEndPerform)
