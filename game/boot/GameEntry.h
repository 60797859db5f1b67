#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// The entry behaviour of the entry scene: starts the services in their order and runs start-up.
class GameEntry : public engine::Behaviour {
public:
    bool ShowLogTool = false;

    void Awake() override;
    void Start() override; // the first update
    void SetConfig();
    void InitGame();
    engine::Routine StartGameIE();
    void InitCSV();

    // The platform's debug console; the desktop app sets it when it can show one.
    static inline std::function<void()> createLogTool;
    // Why the game cannot start (no usable tables, nowhere to save), in plain words; empty when it can.
    // Set during creation, before the first frame: the app stops with it and a non-zero exit.
    static inline std::string bootFailure;

private:
    void Fail(const std::string& why);

public:
    POPTOWN_COMPONENT_DECL(GameEntry, engine::Behaviour, ShowLogTool)
};
