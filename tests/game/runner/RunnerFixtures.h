#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/core/Application.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/assets/ResourceMgr.h"
#include "game/boot/GameBoot.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/player/SocreTipsFX.h"
#include "game/runner/character/CharacterModel.h"

#include "engine/core/GameObject.h"
#include "game/runner/track/Door.h"

// A gate object on its own, placed at world z.
inline Door* MakeDoor(Door::CountType type, bool special, float z = 0, const std::string& name = "Door") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({0, 0, z});
    Door* d = go->AddComponent<Door>();
    d->countType = type;
    d->spcialDoor = special;
    return d;
}

// A bare character anchor for the hub's effects and tips, reading back what was shown on it.
class EffectAnchor {
public:
    EffectAnchor() { Attach(); }
    // Gives the (possibly fresh) hub this anchor.
    void Attach() {
        engine::Application::SetContentRoots({}); // back to the built content whatever a test before set
        GameBoot::Register();
        if (!root) root = engine::Ref<engine::GameObject>(engine::GameObject::Create("EffectRoot"));
        PlayerSystem::Instance().effectRoot = root;
        // Stands in for the character view, which shows the score's tips.
        ScoreSystem& score = ScoreSystem::Instance();
        score.onScoreTip.Remove(tipToken);
        tipToken = score.onScoreTip.Add(&CharacterModel::ShowScoreTip);
    }
    // File names of the effects shown since the last Clear, in the order first shown.
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (auto& p : PlayerSystem::Instance().effetPathList) out.push_back(p.substr(p.rfind('/') + 1));
        return out;
    }
    // The tips on the anchor: "up +1.2kg" / "down -40g".
    std::vector<std::string> Tips() const {
        std::vector<std::string> out;
        for (engine::Transform* c : root->transform()->children()) {
            auto* tip = c->gameObject()->GetComponent<SocreTipsFX>();
            if (!tip || c->gameObject()->destroyQueued()) continue;
            out.push_back(std::string(c->gameObject()->name() == "ScoreUpTip" ? "up " : "down ") + tip->textMesh->text);
        }
        return out;
    }
    void Clear() {
        PlayerSystem::Instance().ClearEffects();
        for (engine::Transform* c : root->transform()->children())
            if (c->gameObject()->GetComponent<SocreTipsFX>()) ResourceMgr::Instance().ReleaseInstanceObject(c->gameObject());
    }

    engine::Ref<engine::GameObject> root;
    uint64_t tipToken = 0;
};
