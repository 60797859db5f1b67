#pragma once
#include <CLI/CLI.hpp>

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
};
