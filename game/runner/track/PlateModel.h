#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// One built track plate: its table row's values and its instances.
class PlateModel {
public:
    int id = 0;
    float length = 0;
    std::string loadPath;
    engine::Ref<engine::GameObject> ins;
    engine::Ref<engine::GameObject> leftBg, rightBg;

    PlateModel(int id, float length, std::string loadPath);
    // Releases each instance that still exists.
    void ReleaseInst();
};
