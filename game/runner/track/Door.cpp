/*
 * Gives a track gate its number, label and look, and applies it to the score when the player
 * passes. Start works out the number of an ordinary gate, while GetSpecailNum takes a given one;
 * both end in SetDoorNum, which normalises the number and builds the label. A PLUS or MULTIPLY
 * gate derives its number from its neighbour `bro`, so that gate needs its doorNum and
 * doorExceptValue beforehand. Update serves only moving gates and rivals, and TriggerEnter changes
 * the score and destroys the gate.
 */
#include "game/runner/track/Door.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/core/StringHelper.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/track/PlateSystem.h"
#include "game/player/ScoreSystem.h"

using engine::Log;

const engine::TypeInfo& Door::StaticTypeInfo() {
    static const engine::TypeInfo info =
        engine::BuildTypeInfo<Door>("Door", &engine::Behaviour::StaticTypeInfo(), [](engine::TypeBuilder<Door>& b) {
            b.Member("speed", &Door::speed);
            // The registered name differs from the field's: reflection knows `type` as doorType.
            b.Member("doorType", &Door::type);
            b.Member("bro", &Door::bro);
            b.Member("countType", &Door::countType);
            b.Member("usePercent", &Door::usePercent);
            b.Member("spcialDoor", &Door::spcialDoor);
            b.Member("useKG", &Door::useKG);
            b.Member("textMesh", &Door::textMesh);
            b.Member("actorRed", &Door::actorRed);
            b.Member("actorBlue", &Door::actorBlue);
            b.Member("doorNum", &Door::doorNum);
            b.Member("TriggerEnter", &Door::TriggerEnter);
        });
    return info;
}

std::string Door::FloatText(float x) { return StringHelper::FloatText(x); }

std::string Door::RoundText(float x, int places) {
    // Infinity and NaN print without digits or an exponent, which the parsing below depends on.
    if (!std::isfinite(x)) return "0";
    // The 7 significant digits d1..d7 and the exponent: x = d1.d2..d7 * 10^e.
    char buf[32];
    // For x = 2.456 and 2 places this prints 2.456000e+00, giving the digits 2456000, e = 0 and
    // shift = -4.
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(x)));
    std::string digits{buf[0]};
    digits.append(buf + 2, 6);
    const int e = std::atoi(buf + 9);
    // Scaled by 10^places the value is digits * 10^shift.
    const int shift = e - 6 + places;
    std::string whole;
    if (shift >= 0) {
        // Places beyond the 7 known digits are filled with zeros.
        whole = digits + std::string(static_cast<size_t>(shift), '0');
    } else {
        // The number of digits that survive. In the example keep is 3: n becomes 245, the next
        // digit 6 rounds it up to 246, and the text ends as 2.46.
        const int keep = 7 + shift;
        int64_t n = 0;
        for (int i = 0; i < keep; ++i) n = n * 10 + (digits[static_cast<size_t>(i)] - '0');
        // With keep at 0 the first digit can still round up to one unit: 0.006 at 2 places gives
        // 0.01. A negative keep leaves 0.
        if (keep >= 0 && keep < 7 && digits[static_cast<size_t>(keep)] >= '5') ++n;
        whole = std::to_string(n);
    }
    // Strips leading zeros but leaves one digit: if all are zeros the search returns npos and size
    // - 1 is the smaller.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    // Makes sure a digit stands before the point: 5 at 2 places becomes 005, which reads 0.05.
    if (static_cast<int>(whole.size()) <= places) whole.insert(0, static_cast<size_t>(places) + 1 - whole.size(), '0');
    std::string text = whole.substr(0, whole.size() - static_cast<size_t>(places));
    std::string frac = whole.substr(whole.size() - static_cast<size_t>(places));
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) text += "." + frac;
    // A negative value that rounds to zero gets no minus sign.
    if (x < 0 && text != "0") text.insert(0, "-");
    return text;
}

std::string Door::FormatLabel(CountType countType, float v, bool usePercent, bool useKG) {
    // From 1000 on, weights are shown in kilograms even when useKG is off.
    const bool kg = useKG || v >= 1000;
    switch (countType) {
    case CountType::PLUS:
        // Grams are cut to a whole number, while kilograms are rounded to two places: 1234 reads
        // +1.23kg.
        return kg ? "+" + RoundText(v / 1000, 2) + "kg" : "+" + FloatText(v - std::fmod(v, 1.0f)) + "g";
    case CountType::SUBSTRACT:
        return kg ? "-" + RoundText(v / 1000, 2) + "kg" : "-" + FloatText(v - std::fmod(v, 1.0f)) + "g";
    case CountType::MULTIPLY:
        return usePercent ? RoundText(v * 100, 0) + "%" : "x" + RoundText(v, 2);
    case CountType::DIVIDE:
        // Dividing by v takes away 100 - 100 / v percent, so a v of 4 reads -75%. SetDoorNum keeps
        // v at 1 or more, which rules out a division by zero here.
        return usePercent ? "-" + RoundText(100 - 100 / v, 0) + "%" : "\xC3\xB7" + RoundText(v, 2);
    case CountType::ACTOR:
        return kg ? RoundText(v / 1000, 2) + "kg" : RoundText(v, 0) + "g";
    }
    return {};
}

void Door::SetDoorNum() {
    float v = doorNum;
    // The direction of the change lies in countType, so the number itself carries no sign.
    if (v < 0) v = -v;
    if (countType == CountType::MULTIPLY && !usePercent) {
        // Whole by its first decimal: 2.46 multiplies by 2, 2.5 by 3.
        const int f = ScoreSystem::ToScore(v * 10) % 10;
        v = v - std::fmod(v, 1.0f) + (f < 5 ? 0.0f : 1.0f);
    }
    // A factor below 1 would make a multiply gate shrink the score and a divide gate raise it.
    if ((countType == CountType::MULTIPLY || countType == CountType::DIVIDE) && v < 1) v = 1;
    // Stored back because TriggerEnter applies doorNum, which has to be the adjusted number the
    // label is built from.
    doorNum = v;
    labelText = FormatLabel(countType, v, usePercent, useKG);
    if (countType != CountType::ACTOR) {
        if (textMesh) textMesh->SetText(labelText);
        return;
    }
    // A rival has a text under each look, and both are filled because a change in score can switch
    // the look shown.
    for (engine::SpriteRenderer* look : {actorBlue.get(), actorRed.get()})
        if (look)
            if (auto* text = look->GetComponentInChildren<engine::TextMesh>(true)) text->SetText(labelText);
}

void Door::GetSpecailNum(float num) {
    doorNum = num;
    SetDoorNum();
}

void Door::GetNormalDoorNum() {
    PlateSystem& plates = PlateSystem::Instance();
    switch (countType) {
    case CountType::PLUS:
    case CountType::MULTIPLY: {
        // Not fatal: the gate keeps the doorNum it had, and SetDoorNum still normalises and labels
        // it.
        if (!bro) {
            Log::Error("door without its special neighbour:" + gameObject()->name());
            break;
        }
        // E is the score expected after the neighbour. With x2 and E = 200 the score before it is
        // 100, so a PLUS gate gets (200 - 100) * 0.8 = 80. With +50 and E = 200, a MULTIPLY gate
        // gets 200 / 150 * 0.8, about 1.07, which SetDoorNum makes whole unless usePercent is set.
        const float m = bro->doorNum, E = bro->doorExceptValue;
        const bool plus = countType == CountType::PLUS;
        // Four fifths of the neighbour, in the neighbour's terms (E / m and E - m are the scores before it).
        if (bro->countType == CountType::PLUS) doorNum = plus ? m * 0.8f : E / (E - m) * 0.8f;
        else if (bro->countType == CountType::MULTIPLY) doorNum = plus ? (E - E / m) * 0.8f : m * 0.8f;
        break;
    }
    case CountType::SUBSTRACT: doorNum = engine::Random::Range(plates.minDoorPlusNum, plates.maxDoorPlusNum); break;
    case CountType::DIVIDE: doorNum = engine::Random::Range(plates.minDoorMulNum, plates.maxDoorMulNum); break;
    case CountType::ACTOR: {
        // Heavier than what the track expects at the nearest special gate before this rival.
        const float z = transform()->position().z;
        // The fallback when no gate in the list lies before this one. The search runs from the
        // back and takes the first gate with a smaller z, so it finds the nearest only if doorList
        // is ordered by growing z.
        float base = static_cast<float>(ScoreSystem::Instance().defaultScore);
        for (auto it = plates.doorList.rbegin(); it != plates.doorList.rend(); ++it)
            if (*it && (*it)->transform()->position().z < z) {
                base = (*it)->doorExceptValue;
                break;
            }
        // A base of 500 gives a rival between 600 and 950.
        doorNum = base * engine::Random::Range(1.2f, 1.9f);
        break;
    }
    }
    SetDoorNum();
}

void Door::Start() {
    // A special gate is left out, since this would overwrite a number given through GetSpecailNum.
    if (!spcialDoor) GetNormalDoorNum();
}

bool Door::BlueShown() const {
    // Goes by the look on screen, so the effect matches what the player saw; the comparison below
    // serves only gates without a blue look.
    if (actorBlue) return actorBlue->gameObject()->activeSelf();
    return doorNum <= static_cast<float>(ScoreSystem::Instance().curScore());
}

void Door::ShowLook(engine::SpriteRenderer* look, bool shown) {
    if (!look) return;
    look->gameObject()->SetActive(shown);
    if (!shown || engine::Application::isBatchMode) return;
    // The plate around the weight grows with its text (only seen, so left as it is where nothing is drawn).
    if (auto* text = look->GetComponentInChildren<engine::TextMesh>(true)) look->size.x = text->size().x + 1.5f;
}

void Door::UpdateActorLook() {
    // Blue means the rival weighs no more than the player, a tie included.
    const bool blue = doorNum <= static_cast<float>(ScoreSystem::Instance().curScore());
    ShowLook(actorBlue.get(), blue);
    ShowLook(actorRed.get(), !blue);
}

void Door::UpdateMove() {
    engine::Transform* t = transform();
    const float x = t->localPosition().x;
    // Sets the direction rather than flipping it, so several frames past an edge do not reverse it
    // again. Between the edges the last direction holds.
    if (x >= 2.5f) moveDir = {-1, 0, 0};
    else if (x <= -2.5f) moveDir = {1, 0, 0};
    t->SetPosition(t->position() + t->rotation() * (moveDir * speed * engine::Time::deltaTime()));
}

void Door::Update() {
    // Both are set with the gate: one that neither moves nor shows the crowd has nothing to do here.
    if (countType != CountType::ACTOR && type != Type::MOVE) return SetPassAwake(kUpdatePass, false);
    if (countType == CountType::ACTOR) UpdateActorLook();
    if (type == Type::MOVE) UpdateMove();
}

void Door::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->CompareTag("Player")) TriggerEnter();
}

void Door::TriggerEnter() {
    // A passed gate waits for the end of the frame to go; it must not count a second time meanwhile.
    if (gameObject()->destroyQueued()) return;
    ScoreSystem& score = ScoreSystem::Instance();
    PlayerSystem& player = PlayerSystem::Instance();
    switch (countType) {
    case CountType::PLUS:
        score.DoPlus(ScoreSystem::ToScore(doorNum));
        player.LoadEffectPrefab(scoreUpEffectPath, true);
        player.LoadEffectPrefab(happyEmojiPath, true);
        break;
    case CountType::SUBSTRACT:
        score.DoSubstract(ScoreSystem::ToScore(doorNum));
        player.LoadEffectPrefab(scoreDownEffectPath, true);
        break;
    case CountType::MULTIPLY:
        // Factors go in unrounded, unlike the whole amounts of PLUS and SUBSTRACT: a percent gate
        // at 1.5 must keep its half.
        score.DoMultiply(doorNum);
        player.LoadEffectPrefab(happyEmojiPath, true);
        player.LoadEffectPrefab(scoreUpEffectPath, true);
        break;
    case CountType::DIVIDE:
        score.DoDivide(doorNum);
        player.LoadEffectPrefab(scoreDownEffectPath, true);
        break;
    case CountType::ACTOR: {
        // Read before DoActor, because BlueShown may compare with the current score, which that
        // call can change.
        const bool blue = BlueShown();
        score.DoActor(ScoreSystem::ToScore(doorNum));
        if (blue) {
            player.LoadEffectPrefab(happyEmojiPath, true);
            player.LoadEffectPrefab(scoreUpEffectPath, true);
        } else {
            player.LoadEffectPrefab(scoreDownEffectPath, true);
        }
        break;
    }
    }
    engine::Object::Destroy(gameObject());
}
