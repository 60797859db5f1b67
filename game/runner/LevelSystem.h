#pragma once
#include <vector>

// Stand-in until the runner lands: only the level record that travels across scene loads.
class LevelSystem {
public:
    struct LevelData {
        int levelID = 0;
        std::vector<int> plateIDList;
    };
};
