#pragma once
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "game/core/MonoSingleton.h"

// Stand-in until the runner's level object lands: the level record that travels across scene loads,
// and the scene values the plate system reads when it values the gates.
class LevelSystem : public MonoSingleton<LevelSystem> {
public:
    struct LevelData {
        int levelID = 0;
        std::vector<int> plateIDList;
    };
    // Percentages of the level limit, one per gate pair.
    struct DoorPercentageArr {
        std::vector<int> arr;
    };

    int doorNumNoise = 0;
    int levelLimitNum = 0;
    std::vector<DoorPercentageArr> doorPercentageArr;

    // The level object belongs to its scene: it registers without surviving the load.
    void Awake() override { RegisterInstance(); }

    POPTOWN_COMPONENT(LevelSystem, MonoSingleton<LevelSystem>, doorNumNoise, levelLimitNum, doorPercentageArr)
};

// A percentage record in content: {"arr": [20, 60]}.
template <>
struct engine::FieldCodec<LevelSystem::DoorPercentageArr> {
    static bool Read(LevelSystem::DoorPercentageArr& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_object() || !j.contains("arr")) return err = "expected {\"arr\": [...]}", false;
        return FieldCodec<std::vector<int>>::Read(out.arr, j["arr"], ctx, err);
    }
    static nlohmann::json Write(const LevelSystem::DoorPercentageArr& v) {
        return nlohmann::json{{"arr", FieldCodec<std::vector<int>>::Write(v.arr)}};
    }
};
