/*
 * Checks that log lines starting with a given text are folded on the echo into one message shown
 * once, while the captured log keeps each line as written. The fixture collects the echo through a
 * sink, and TearDown undoes the fold and the sink because both are static.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;

struct EchoFold : ::testing::Test {
    std::vector<std::string> echoed;
    void SetUp() override {
        Log::SetEchoToStderr(true);
        Log::SetEchoSink([this](std::string_view line) { echoed.emplace_back(line); });
    }
    void TearDown() override {
        Log::FoldEcho("", "");
        // The sink captured this, so it has to go before the fixture does.
        Log::SetEchoSink(nullptr);
    }
};

TEST_F(EchoFold, TheTerminalSaysItOnceAndTheLogKeepsEveryLine) {
    engine::LogCapture log;
    Log::FoldEcho("no json file in:", "new save created in: /d/Save");
    Log::Error("no json file in:/d/Save/PlayerInfo.bin");
    Log::Info("Enter Game");
    Log::Error("no json file in:/d/Save/SkinInfo.bin");
    Log::Error("no json file in:/d/Save/Ability.bin");
    // The replacement is echoed as info, although the lines it stands for are errors.
    EXPECT_EQ(echoed, (std::vector<std::string>{"[info] new save created in: /d/Save", "[info] Enter Game"}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"no json file in:/d/Save/PlayerInfo.bin", "no json file in:/d/Save/SkinInfo.bin",
                                        "no json file in:/d/Save/Ability.bin"}));
}

TEST_F(EchoFold, WithoutAFoldOrWithTheEchoOffLinesPassAsTheyAre) {
    Log::Error("no json file in:/d/Save/PlayerInfo.bin");
    Log::FoldEcho("no json file in:", "new save");
    Log::FoldEcho("", "");
    Log::Warning("no json file in:/d/Save/SkinInfo.bin");
    Log::SetEchoToStderr(false);
    Log::Error("not echoed");
    Log::SetEchoToStderr(true);
    EXPECT_EQ(echoed, (std::vector<std::string>{"[error] no json file in:/d/Save/PlayerInfo.bin",
                                                "[warning] no json file in:/d/Save/SkinInfo.bin"}));
}

} // namespace
