#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

// Checks of the game's command-line values, each saying in plain words what is wanted
// (the option's name comes first in the message).
class OptionChecks {
public:
    // A whole number from min to the largest int.
    static CLI::Validator WholeNumberAtLeast(int min);
    // A finite number of seconds from 0 (not NaN, not infinite).
    static CLI::Validator Seconds();
    // Any text but the empty one (an empty path would fall back to a default folder without a word).
    static CLI::Validator NotEmpty();
    // A folder holding the configuration archive of the content.
    static CLI::Validator ContentFolder();
    // The name of one of the game's windows.
    static CLI::Validator WindowName();
    // A day of the calendar as YYYY-MM-DD (1970-01-01 to 2037-12-31: the saves keep 32-bit seconds).
    static CLI::Validator Day();
    // UTC seconds at the start of a day that Day() accepted.
    static int64_t DayStartUtc(const std::string& day);
};
