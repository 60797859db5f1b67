#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/player/LevelData.h"

namespace engine {
class GameObject;
}
class SocreTipsFX;
class TroopMatrix;

// The character's hub shared by the runner and the home: character, pile and effect instances,
// control and settings switches, money changes, guide memory and vibration.
class PlayerSystem : public Singleton<PlayerSystem> {
public:
    enum class EGUIDETYPE : int { HOMEGUIDE = 1, PICKMONEY = 2, AREAUNLOCK = 3, ABILITYLEVELUP = 4, TRANSPORT = 5 };

    static constexpr const char* popcornPilePath = "Assets/PackResources/Prefab/baomihuadui/baomihuadui";
    static constexpr const char* coinPilePath = "Assets/PackResources/Prefab/jinbidui/jinbidui";
    static constexpr const char* moneyPath = "Assets/ParkourScenes/Assets/Prefabs/Money.prefab";
    static constexpr const char* maxEffectPath = "Assets/PackResources/Effect/PlayerFX/MAX.prefab";
    static constexpr const char* coinCollectSound = "Assets/PackResources/Audio/sfx_coin_collecting.ogg";
    static constexpr const char* coinPutSound = "Assets/PackResources/Audio/sfx_coin_putting.ogg";

    engine::Ref<engine::GameObject> charPrefab;
    engine::Ref<engine::GameObject> charRoot;
    engine::Ref<engine::GameObject> effectRoot;
    engine::Ref<engine::GameObject> bucketPrefab;
    engine::Event<int> onCurMoneyChangeAction;
    engine::Event<glm::vec3, bool> onHomeCameraMove;
    engine::Event<> onHomeCameraMoveComplete;
    LevelData curLevel;
    engine::Ref<engine::GameObject> killMeObstacle;
    bool canControl = false;
    bool canMusic = true;
    bool canSound = true;
    bool canVibra = true;
    bool saveBattery = false; // 30 frames a second instead of 60
    static constexpr const char* saveBatteryKey = "saveBattery";
    int changeMoneyNumOnce = 0;
    int bucketId = 0;
    std::vector<std::string> effetPathList;
    std::map<std::string, engine::Ref<engine::GameObject>> effectDic;
    engine::Event<bool> onChangeControlState;
    engine::Event<> onCharacterLoaded; // after LoadPrefab placed a new character under charRoot

    void LoadPrefab(const std::string& path);
    // The frame rate the window holds: 60, or 30 with the battery saver.
    void ApplyFrameRate() const;
    void LoadBucketPrefab(const std::string& path);
    void LoadEffectPrefab(const std::string& path, bool follow);
    // The tip shown, or none.
    SocreTipsFX* LoadScoreEffectPrefab(const std::string& path, const std::string& text, bool follow);
    // The ids whose guide has not been shown yet, in the given order.
    std::vector<int> CheckGuide(const std::vector<int>& ids) const;
    // Opens the guide window and runs the guides of ids in order.
    void OpenGuide(const std::vector<int>& ids);
    // What OpenGuide does; set by the guide runner when the game registers its parts (the guides
    // sit above the hub).
    static inline std::function<void(const std::vector<int>&)> openGuideWindow;
    void MoveHomeCamera(const glm::vec3& position, bool isBack);
    // Changes the balance (capped at the 32-bit maximum), notifies and saves the player record.
    void OnChangeMoney(int count);
    void Destroy() override;
    void ResetPlayerSystem();
    // The pile follows the score; the runner passes its level's limit and whether the level is won.
    void CheckScoreChangeBucket(int levelLimit, bool levelWon);
    void CheckMoneyChangeBucket();
    void ChangeControlState(bool b);
    void MakePhoneVibra(float seconds);
    // One physics step of collecting from a source holding `money` shown by `stack`; the money moved.
    int PickUpMoney(int money, TroopMatrix& stack, int denomination);
    // One step of paying coins to `target`; the money moved.
    int PutDownMoney(engine::GameObject* target);

    // The pile numbers of the two rules (integer divisions; a zero divisor yields 0).
    static int ScorePileNumber(int score, int limit);
    static int MoneyPileNumber(int money, int storeLimit);
    // Empties the effect cache, releasing the instances that still exist.
    void ClearEffects();

private:
    engine::GameObject* BucketRoot() const;
};
