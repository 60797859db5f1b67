#include "game/bots/HomeBot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/TouchBot.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/bots/EnabledObjects.h"
#include "game/guide/UIPictureTip.h"
#include "game/home/MakeMoneyBuild.h"
#include "game/home/NextLevel.h"
#include "game/home/PopcornMachine.h"
#include "game/home/RandomCoinAreaModel.h"
#include "game/home/TransStationModel.h"
#include "game/player/TroopMatrix.h"
#include "game/home/UnlockBuildingArea.h"
#include "game/home/UnlockSkinAreaModel.h"
#include "game/home/UpgradeAreaModel.h"
#include "game/player/PlayerSystem.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"
#include "game/windows/UIHome.h"

namespace {
constexpr int kCoin = 100;       // one coin, as the stacks show them
constexpr float kStand = 0.45f;  // how close to a pad's centre counts as standing on it
constexpr double kBusySeconds = 100; // after this long in a visit, only leave

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A number as the pads write it: "850", "1.2k", "2m345.6k".
long ParseShort(const char* s) {
    double total = 0, cur = 0;
    const char* p = s;
    while (*p) {
        char* end = nullptr;
        cur = std::strtod(p, &end);
        if (end == p) break;
        p = end;
        if (*p == 'm') total += cur * 1e6, cur = 0, ++p;
        else if (*p == 'k') total += cur * 1e3, cur = 0, ++p;
        else break;
    }
    return static_cast<long>(total + cur);
}

// The same for a part of a text, read on its own (a copy ends it, as a substring would).
long ParseShort(std::string_view part) {
    char small[64];
    if (part.size() < sizeof small) {
        part.copy(small, part.size());
        small[part.size()] = '\0';
        return ParseShort(small);
    }
    return ParseShort(std::string(part).c_str());
}

// "... a/b" after `marker` in a text: what is left to pay (b - a); false when the text has no such part.
bool PriceLeft(std::string_view text, std::string_view marker, long& left) {
    const size_t at = marker.empty() ? 0 : text.find(marker);
    if (at == std::string_view::npos) return false;
    const std::string_view rest = text.substr(at + marker.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return false;
    left = ParseShort(rest.substr(slash + 1)) - ParseShort(rest.substr(0, slash));
    return true;
}

bool Shown(const engine::GameObject* go) { return go && go->IsAlive() && go->activeInHierarchy() && !go->destroyQueued(); }

// Where to stand on an object: the centre of its trigger volume.
glm::vec3 StandPoint(const engine::GameObject* go) {
    glm::vec3 p = go->transform()->position();
    if (const auto* box = go->GetComponent<engine::BoxCollider>()) p = go->transform()->TransformPoint(box->GetCenter());
    return p;
}

// The shown objects whose first T is enabled, from the runtime's list of enabled T, in the order of
// the object store as a scan of every object would visit them (ties go to the first). Into `out`,
// so that a caller asking every frame keeps its buffer.
template <class T>
void Visible(std::vector<T*>& out) {
    static EnabledObjects objects{&T::StaticTypeInfo()}; // the game runs on one thread
    // An object's first T, for objects with one T, found once per gathering: while the lists stay the
    // same, components that come or go are not enabled T's, so its one T stays its first. An object
    // with more (a disabled one may go) is asked every time.
    static std::vector<T*> onlyT;
    static uint64_t gathering = 0;
    const auto& list = objects.Get();
    if (gathering != objects.gathering()) {
        gathering = objects.gathering();
        onlyT.clear();
        for (engine::GameObject* go : list) {
            const auto all = go->GetComponents<T>();
            onlyT.push_back(all.size() == 1 ? all.front() : nullptr);
        }
    }
    out.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        engine::GameObject* go = list[i];
        if (!Shown(go)) continue;
        if (auto* c = onlyT[i] ? onlyT[i] : go->GetComponent<T>(); c && c->enabled()) out.push_back(c);
    }
}
template <class T>
std::vector<T*> Visible() {
    std::vector<T*> out;
    Visible(out);
    return out;
}

// dynamic_cast<T*>(window), cast again only when the window is another object (asked every frame).
template <class T>
T* WindowAs(UIBaseWindowViewModel* window) {
    static engine::Ref<UIBaseWindowViewModel> seen; // the game runs on one thread
    static T* cast = nullptr;
    if (!window) return nullptr;
    if (seen.get() != window) {
        seen = engine::Ref<UIBaseWindowViewModel>(window);
        cast = dynamic_cast<T*>(window);
    }
    return cast;
}

std::string Localized(const std::string& key) { return CSVLanguageCommon::Instance().GetValueByKey(key).value_or(key); }

// What Localized(key) gives, without copying the table's entry (asked every frame); `missing` holds
// the answer for a key the table lacks, logged as Localized logs it.
const std::string& LocalizedRef(const std::string& key, std::string& missing) {
    const auto& table = CSVLanguageCommon::Instance().languages;
    if (auto it = table.find(key); it != table.end()) return it->second;
    missing = Localized(key);
    return missing;
}
} // namespace

HomeBot::HomeBot(std::shared_ptr<engine::TouchBot> touch, uint64_t seed) : touch_(std::move(touch)), rng_(seed ^ 0x5eed) {}

glm::vec3 HomeBot::Me() const {
    auto& p = PlayerSystem::Instance();
    return p.charRoot ? p.charRoot->transform()->position() : glm::vec3(0);
}

bool HomeBot::ReadBalance(int& money, int& limit) const {
    // Read once per frame: nothing on screen changes while the bot looks.
    if (balanceFrame_ != engine::Time::frameCount()) {
        balanceFrame_ = engine::Time::frameCount();
        balanceShown_ = ReadBalanceNow(balanceMoney_, balanceLimit_);
    }
    if (!balanceShown_) return false;
    money = balanceMoney_;
    limit = balanceLimit_;
    return true;
}

bool HomeBot::ReadBalanceNow(int& money, int& limit) {
    auto* home = WindowAs<UIHome>(UIWindowMgr::Instance().GetWindow(EWINDOWINDEX::Home));
    if (!home || !home->textCurMoney) return false;
    const std::string& t = home->textCurMoney->text;
    // The same text as last time reads the same numbers (the game runs on one thread).
    static std::string lastText;
    static int lastMoney = 0, lastLimit = 0;
    if (t == lastText && !t.empty()) {
        money = lastMoney;
        limit = lastLimit;
        return true;
    }
    const size_t slash = t.find('/');
    if (slash == std::string::npos) return false;
    // As atoi of each side: the number before the slash ends at the slash at the latest.
    money = static_cast<int>(std::strtol(t.c_str(), nullptr, 10));
    limit = static_cast<int>(std::strtol(t.c_str() + slash + 1, nullptr, 10));
    lastText = t;
    lastMoney = money;
    lastLimit = limit;
    return true;
}

bool HomeBot::TapButton(const engine::Button* button) {
    if (!button || !button->IsInteractable() || !button->gameObject()->activeInHierarchy()) return false;
    auto* g = button->GetComponent<engine::Graphic>();
    if (!g) return false;
    Release();
    touch_->Tap(g->worldRect().center());
    cooldown_ = 20;
    return true;
}

void HomeBot::Release() {
    if (!fingerDown_) return;
    touch_->Up(origin_);
    fingerDown_ = false;
}

void HomeBot::BeginVisit() {
    inVisit_ = true;
    report_ = VisitReport{};
    report_.visit = ++visits_;
    visitStart_ = engine::Time::timeAsDouble();
    target_ = final_ = Target{};
    standSince_ = -1;
    lastMoney_ = -1;
    tipsOpen_ = false;
    leaving_ = false;
    wantSkin_ = std::uniform_int_distribution<int>(0, 99)(rng_) < 35;
    if (!buySkins) wantSkin_ = false;
    leaveByDoor_ = std::uniform_int_distribution<int>(0, 1)(rng_) == 1;
    unlockPadsAtStart_ = static_cast<int>(Visible<UnlockBuildingArea>().size());
    abilityShown_.clear();
    wornPad_ = nullptr;
    lastPos_ = Me();
    lastMoveAt_ = visitStart_;
    Watch();
}

void HomeBot::EndVisit(const std::string& exit) {
    Release();
    inVisit_ = false;
    report_.exit = exit;
    report_.seconds = engine::Time::timeAsDouble() - visitStart_;
    if (onVisitDone) onVisitDone(report_);
}

// What changed on screen since the last frame: the balance, the pads, the worn skin, the tips.
void HomeBot::Watch() {
    int money = 0, limit = 0;
    if (ReadBalance(money, limit)) {
        if (lastMoney_ >= 0 && money > lastMoney_) report_.coinsCollected += money - lastMoney_;
        if (lastMoney_ >= 0 && money < lastMoney_) report_.moneySpent += lastMoney_ - money;
        lastMoney_ = money;
    }
    Visible(watchedUnlocks_);
    const int pads = static_cast<int>(watchedUnlocks_.size());
    if (pads < unlockPadsAtStart_) report_.buildingsUnlocked += unlockPadsAtStart_ - pads;
    unlockPadsAtStart_ = pads;
    Visible(watchedUpgrades_);
    static const std::string kNoText;
    for (auto* up : watchedUpgrades_) {
        const std::string& now = up->textCurValue ? up->textCurValue->text : kNoText;
        auto it = std::find_if(abilityShown_.begin(), abilityShown_.end(), [&](const auto& e) { return e.first == up; });
        if (it == abilityShown_.end()) {
            abilityShown_.emplace_back(up, now);
        } else if (it->second != now) {
            ++report_.abilityLevels;
            it->second = now;
        }
    }
    Visible(watchedSkins_);
    static const std::string kUsing = "Using";
    const std::string* using_ = nullptr;
    std::string usingMissing;
    for (auto* skin : watchedSkins_) {
        if (!skin->textDesc || !Shown(skin->textDesc->gameObject())) continue;
        if (!using_) using_ = &LocalizedRef(kUsing, usingMissing); // looked up only when a pad shows its text
        if (skin->textDesc->text != *using_) continue;
        if (wornPad_ && wornPad_ != skin) ++report_.skinsWorn;
        wornPad_ = skin;
    }
    const bool tips = UIWindowMgr::Instance().IsWindowOpened(EWINDOWINDEX::UIPICTURETIPS);
    if (tips && !tipsOpen_) ++report_.guidesShown;
    tipsOpen_ = tips;
}

bool HomeBot::StillWorth(const Target& t) const {
    if (!Shown(t.object.get())) return false;
    int money = 0, limit = 0;
    if (!ReadBalance(money, limit)) return false;
    const bool room = money + kCoin <= limit;
    switch (t.goal) {
    case Goal::MACHINE: {
        auto* m = t.object->GetComponent<PopcornMachine>();
        // While its wall is up it is still converting: wait by it for the coins.
        return m && room && (Shown(m->wall.get()) || (m->troopMatrix && m->troopMatrix->Count() > 0));
    }
    case Goal::PRODUCER: {
        auto* p = t.object->GetComponent<MakeMoneyBuild>();
        return p && room && p->troopMatrix && p->troopMatrix->Count() > 0;
    }
    case Goal::COIN: {
        auto* c = t.object->GetComponent<RandomCoinAreaModel>();
        return c && room && (Shown(c->coin.get()) || (Shown(c->money.get()) && c->troopMatrix && c->troopMatrix->Count() > 0));
    }
    case Goal::UNLOCK: {
        auto* u = t.object->GetComponent<UnlockBuildingArea>();
        if (!u || money < kCoin || !u->notice) return false;
        // Asked every frame while paying in: the text is read again only when it changed.
        static std::string lastText;
        static bool lastRead = false;
        static long lastLeft = 0;
        if (u->notice->text != lastText || lastText.empty()) {
            lastText = u->notice->text;
            lastRead = PriceLeft(lastText, "$ ", lastLeft);
        }
        return lastRead && lastLeft > 0;
    }
    case Goal::ABILITY: {
        auto* a = t.object->GetComponent<UpgradeAreaModel>();
        if (!a || money < kCoin || (a->textNextValue && a->textNextValue->text == "Max")) return false;
        // Until the value shown changes: one level per visit of the pad.
        return standSince_ < 0 || !a->textCurValue || a->textCurValue->text == standText_;
    }
    case Goal::SKIN: return standSince_ < 0 || engine::Time::timeAsDouble() - standSince_ < 2.6;
    case Goal::STATION: return true;
    case Goal::DOOR: return true;
    case Goal::NONE: return false;
    }
    return false;
}

HomeBot::Target HomeBot::Choose() {
    int money = 0, limit = 0;
    if (!ReadBalance(money, limit)) return {};
    const glm::vec3 me = Me();
    const bool busy = engine::Time::timeAsDouble() - visitStart_ < kBusySeconds;
    // The pad just finished takes nothing more until the character has walked off it.
    if (justDone_ && Flat(me, StandPoint(justDone_.get())) > 4.5f) justDone_ = nullptr;
    auto make = [](Goal g, engine::GameObject* go, int value = 0) {
        Target t;
        t.goal = g;
        t.object = go;
        t.point = StandPoint(go);
        t.value = value;
        return t;
    };
    // Collect: the machine first, then the nearest stack or coin marker.
    if (money + kCoin <= limit) {
        for (auto* m : Visible<PopcornMachine>())
            if (Target t = make(Goal::MACHINE, m->gameObject()); StillWorth(t)) return t;
        Target best;
        float bestD = 1e9f;
        auto consider = [&](Target t, float reach) {
            const float d = Flat(me, t.point);
            if (d < reach && d < bestD && StillWorth(t)) best = t, bestD = d;
        };
        if (busy) {
            for (auto* p : Visible<MakeMoneyBuild>())
                if (p->troopMatrix && p->troopMatrix->Count() >= 2) consider(make(Goal::PRODUCER, p->gameObject()), 1e9f);
            for (auto* c : Visible<RandomCoinAreaModel>()) consider(make(Goal::COIN, c->gameObject()), 24);
        }
        if (best.goal != Goal::NONE) return best;
    }
    if (money >= kCoin && busy) {
        // An ability level it can pay now, the cheapest first.
        Target best;
        long bestLeft = std::numeric_limits<long>::max();
        for (auto* a : Visible<UpgradeAreaModel>()) {
            long left = 0;
            if (!a->textCost || (a->textNextValue && a->textNextValue->text == "Max") || a->gameObject() == justDone_.get()) continue;
            if (!PriceLeft(a->textCost->text, "", left) || left > money || left >= bestLeft) continue;
            best = make(Goal::ABILITY, a->gameObject(), static_cast<int>(left));
            bestLeft = left;
        }
        Target ability = best;
        if (!buyAbilities) ability = Target{};
        // The cheapest unlock pad that takes money now.
        Target unlock;
        long unlockLeft = std::numeric_limits<long>::max();
        for (auto* u : Visible<UnlockBuildingArea>()) {
            long left = 0;
            if (!u->notice || !PriceLeft(u->notice->text, "$ ", left) || left <= 0 || left >= unlockLeft ||
                u->gameObject() == justDone_.get())
                continue;
            unlock = make(Goal::UNLOCK, u->gameObject(), static_cast<int>(left));
            unlockLeft = left;
        }
        // A building it can finish comes first; otherwise a level it can buy, or money toward the building.
        if (unlock.goal != Goal::NONE && unlockLeft <= money) return unlock;
        const bool levelFirst = std::uniform_int_distribution<int>(0, 1)(rng_) == 1;
        if (ability.goal != Goal::NONE && (levelFirst || unlock.goal == Goal::NONE)) return ability;
        // Now and then a skin: wear one that is ready, watch for one, or buy one within reach.
        if (wantSkin_) {
            const std::string toUse = Localized("ToUse");
            for (auto* s : Visible<UnlockSkinAreaModel>()) {
                long left = 0;
                const bool ready = s->textDesc && Shown(s->textDesc->gameObject()) && s->textDesc->text == toUse;
                const bool advert = Shown(s->goAD.get()) && Shown(s->goLock.get());
                const bool buyable = Shown(s->goLock.get()) && !advert && s->textCost &&
                                     PriceLeft(s->textCost->text, "$ ", left) && left <= money;
                if ((ready || advert || buyable) && s->gameObject() != justDone_.get()) {
                    wantSkin_ = false;
                    return make(Goal::SKIN, s->gameObject());
                }
            }
        }
        if (unlock.goal != Goal::NONE) return unlock;
        if (ability.goal != Goal::NONE) return ability;
    }
    return {};
}

glm::vec3 HomeBot::TargetPoint() {
    // A live box found first stays the object's first: boxes that went before it are gone for good and
    // new ones come after it. Until one is found the object is asked every time, as StandPoint does.
    const engine::GameObject* go = target_.object.get();
    if (!target_.box) target_.box = engine::Ref<engine::BoxCollider>(go->GetComponent<engine::BoxCollider>());
    const engine::BoxCollider* box = target_.box.get();
    return box ? go->transform()->TransformPoint(box->GetCenter()) : go->transform()->position();
}

// The same goal by a station when riding is clearly shorter than walking.
HomeBot::Target HomeBot::ViaStation(const Target& goal) const {
    const glm::vec3 me = Me();
    const float walk = Flat(me, goal.point);
    if (walk < 28) return goal;
    constexpr float rideCost = 14; // standing on the pad and the jump, in units walked
    Target best = goal;
    float bestCost = walk - 6;
    for (auto* s : Visible<TransStationModel>()) {
        if (!s->target) continue;
        const float cost = Flat(me, StandPoint(s->gameObject())) + rideCost + Flat(s->target->transform()->position(), goal.point);
        if (cost < bestCost) {
            bestCost = cost;
            best = Target{Goal::STATION, s->gameObject(), StandPoint(s->gameObject()), 0};
        }
    }
    return best;
}

void HomeBot::WalkToward(const glm::vec3& point) {
    const glm::vec3 me = Me();
    const double now = engine::Time::timeAsDouble();
    glm::vec3 aim = point;
    // Around the door unless it is where we are going.
    if (target_.goal != Goal::DOOR) Visible(doors_);
    if (target_.goal != Goal::DOOR)
        for (auto* door : doors_) {
            const glm::vec3 d = door->transform()->position();
            const glm::vec2 a{me.x, me.z}, b{point.x, point.z}, c{d.x, d.z};
            const glm::vec2 ab = b - a;
            const float len2 = std::max(glm::dot(ab, ab), 1e-4f);
            const float t = std::clamp(glm::dot(c - a, ab) / len2, 0.0f, 1.0f);
            if (glm::length(a + ab * t - c) < 2.4f && glm::length(b - c) > 2.4f && glm::length(a - c) > 0.5f) {
                const float side = (me.x >= d.x) ? 1.0f : -1.0f;
                aim = {d.x + side * 3.4f, 0, d.z + (point.z > d.z ? -0.2f : 0.2f)};
                if (Flat(me, aim) < 0.6f) aim = {d.x + side * 3.4f, 0, d.z + (point.z > d.z ? 3.0f : -3.0f)};
            }
        }
    // Stuck against something solid: step sideways toward the path for a moment.
    if (Flat(me, lastPos_) > 0.05f) {
        lastPos_ = me;
        lastMoveAt_ = now;
    } else if (fingerDown_ && now - lastMoveAt_ > 0.5 && now >= sidestepUntil_) {
        const glm::vec2 dir = glm::normalize(glm::vec2(aim.x - me.x, aim.z - me.z) + glm::vec2(1e-3f));
        const float turn = std::uniform_int_distribution<int>(0, 1)(rng_) ? 1.0f : -1.0f;
        sidestep_ = {-dir.y * turn, 0, dir.x * turn};
        if (std::fabs(me.x) > 3) sidestep_ = {me.x > 0 ? -1.0f : 1.0f, 0, 0};
        sidestepUntil_ = now + 0.8;
        lastMoveAt_ = now;
    }
    glm::vec2 dir = glm::vec2(aim.x - me.x, aim.z - me.z);
    if (now < sidestepUntil_) dir = {sidestep_.x, sidestep_.z};
    if (glm::length(dir) < 1e-4f) return;
    dir = glm::normalize(dir);
    if (!fingerDown_) {
        touch_->Down(origin_);
        fingerDown_ = true;
        return;
    }
    touch_->Move(origin_ + dir * 50.0f); // screen up is world +z
}

void HomeBot::Step() {
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    SceneMgr* scenes = SceneMgr::Instance.get();
    if (!scenes) return;
    if (inVisit_ && scenes->curSceneIndex() != ESCENEINDEX::HOME) {
        EndVisit(target_.goal == Goal::DOOR ? "door" : "go button");
        return;
    }
    if (scenes->curSceneIndex() != ESCENEINDEX::HOME || scenes->isLoading() || scenes->ishowTrans) return;
    auto& windows = UIWindowMgr::Instance();
    int shownMoney = 0, shownLimit = 0;
    if (!inVisit_) {
        // The visit starts once the home window shows the balance and the character stands there.
        if (!ReadBalance(shownMoney, shownLimit) || !PlayerSystem::Instance().charRoot) return;
        BeginVisit();
    }
    Watch();
    // Guides: read each picture a moment, then next; wait while the camera shows something.
    if (auto* tips = WindowAs<UIPictureTip>(windows.GetWindow(EWINDOWINDEX::UIPICTURETIPS))) {
        Release();
        if (TapButton(tips->nextBtn.get())) cooldown_ = 40;
        return;
    }
    if (windows.IsWindowOpened(EWINDOWINDEX::UIGUIDE) || windows.IsWindowOpened(EWINDOWINDEX::CONFIG) ||
        !PlayerSystem::Instance().canControl) {
        Release();
        return;
    }
    const double now = engine::Time::timeAsDouble();
    auto* home = WindowAs<UIHome>(windows.GetWindow(EWINDOWINDEX::Home));
    if (now - visitStart_ > maxVisitSeconds) {
        if (home) TapButton(home->btnGoto.get());
        return;
    }
    const glm::vec3 me = Me();
    if (target_.goal == Goal::STATION) {
        if (Flat(me, target_.point) > 6) { // the ride happened
            ++report_.stationsUsed;
            target_ = final_;
            standSince_ = -1;
        }
    } else if (target_.goal != Goal::NONE) {
        // A pad that takes nothing for a while is done for this stand.
        int m = 0, l = 0;
        ReadBalance(m, l);
        if (standSince_ >= 0 && m != standMoney_) standMoney_ = m, standChangedAt_ = now;
        const bool idle = standSince_ >= 0 && now - standChangedAt_ > 5 && target_.goal != Goal::SKIN;
        if (idle || !StillWorth(target_)) {
            // Done here: walk off the pad before the next errand there, so the next pay starts afresh.
            if (standSince_ >= 0) justDone_ = target_.object;
            target_ = Target{};
            standSince_ = -1;
        }
    }
    if (target_.goal == Goal::NONE && now >= sidestepUntil_) {
        if (!ReadBalance(shownMoney, shownLimit)) return;
        Target next = Choose();
        if (next.goal == Goal::NONE) {
            leaving_ = true;
            auto doors = Visible<NextLevel>();
            if (leaveByDoor_ && !doors.empty()) {
                next = Target{Goal::DOOR, doors.front()->gameObject(), StandPoint(doors.front()->gameObject()), 0};
            } else {
                if (home) TapButton(home->btnGoto.get());
                return;
            }
        }
        final_ = next;
        target_ = next.goal == Goal::DOOR || next.goal == Goal::NONE ? next : ViaStation(next);
        standSince_ = -1;
    }
    if (target_.goal == Goal::NONE && now < sidestepUntil_) {
        WalkToward(me + sidestep_);
        return;
    }
    if (!Shown(target_.object.get())) {
        target_ = Target{};
        return;
    }
    if (target_.goal != Goal::DOOR) target_.point = TargetPoint();
    if (Flat(me, target_.point) < kStand && now >= sidestepUntil_) {
        Release(); // standing on it
        if (standSince_ < 0) {
            standSince_ = now;
            standChangedAt_ = now;
            int l = 0;
            ReadBalance(standMoney_, l);
            auto* a = target_.object->GetComponent<UpgradeAreaModel>();
            standText_ = a && a->textCurValue ? a->textCurValue->text : "";
        }
        return;
    }
    WalkToward(target_.point);
}
