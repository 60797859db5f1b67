#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/runner/track/PlateModel.h"

class Door;

// The runner's track: builds it from plates, moves it toward the character and values its special gates.
class PlateSystem : public Singleton<PlateSystem> {
public:
    float recycle_z = -150;
    glm::vec3 initStartPos{0, 0, 0};
    std::vector<PlateModel> inGamePlateModelList;
    std::vector<engine::Ref<Door>> doorList; // the track's special gates, in track order
    // Ranges of the special add and multiply values, kept over every track since start; the ordinary
    // subtract and divide gates draw from them.
    float maxDoorPlusNum = 0, minDoorPlusNum = 0;
    float maxDoorMulNum = 0, minDoorMulNum = 0;
    float speed = 0;
    static constexpr float max_speed = 100;

    // Discards the previous track (with clear), builds the plates of ids in order and values the gates.
    void SetPlateData(const std::vector<int>& ids, bool clear);
    // Builds one plate; a model without an instance when its row or template is missing.
    PlateModel GetNewPlate(int id);
    // The special gates, sorted by world z.
    std::vector<Door*> CollectDoorInfo(const std::vector<Door*>& gates);
    // The level's percentage list with exactly pairCount entries, or null.
    const std::vector<int>* GetDoorPercentageArr(int pairCount);
    // Gives the special gates their numbers pair by pair, leading the expected score to the targets.
    void CalculateDoorValue(const std::vector<engine::Ref<Door>>& gates, int limitNum, const std::vector<int>* percentage,
                            float defaultScore, int noise);
    void ClearData();

    void UpdatePlatePosition();
    void ContinuePlatePosition(const glm::vec3& v);
    void SetSpeed(float s) { speed = s; }
    void StopMoving() { speed = 0; }

    // The pair's target: limitNum * percent / 100 in wrapping 32-bit integers.
    static float PairTarget(int limitNum, int percent);
};
