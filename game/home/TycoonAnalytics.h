#pragma once
#include <string>

// Pieces shared by the home's analytics lines.
class TycoonAnalytics {
public:
    // The unlocked areas' numbers joined with single spaces.
    static std::string Sections();
    // ";ty_capacity_level,..;ty_capacity_value,..;ty_efficiency_level,..;ty_efficiency_value,..;
    //  ty_speed_level,..;ty_speed_value,.." from the abilities' current rows.
    static std::string AbilityFields();
    // A value in hundredths as the analytics write it: value div 100, a point, value mod 100 (105 -> "1.5").
    static std::string Hundredths(int v);
};
