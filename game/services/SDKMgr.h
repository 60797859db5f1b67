#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/host/Host.h"
#include "engine/host/HostPlayer.h"
#include "game/core/Singleton.h"

// The game's way to the host application: named requests as two texts (analytics only).
class SDKMgr : public Singleton<SDKMgr> {
public:
    std::optional<engine::HostPlayer> _jc; // the host-side player class
    std::shared_ptr<engine::Host> _jo;     // the host activity

    void Init() override;
    // One request to the host: its answer, none without a host activity, "" when the call failed.
    std::optional<std::string> CallSDKMehod(const std::string& funcName, const std::string& param);
    void SendAnalytics(const std::string& param);
    void WatchAD();
};
