/*
 * Decorates another engine::Host: a call to this object is forwarded to inner_ and its result
 * returned unchanged, and message calls that name the analytics function are printed to stdout
 * before they go on.
 */
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "engine/host/Host.h"
#include "engine/host/HostVibrator.h"

// Passes every host call on and prints the analytics lines (headless autoplay shows what is sent).
class EchoHost final : public engine::Host {
public:
    // inner must not be null, since the methods below call through it without a check.
    explicit EchoHost(std::shared_ptr<engine::Host> inner) : inner_(std::move(inner)) {}
    std::string CallMethod(const std::string& method, const std::string& arg0, const std::string& arg1) override {
        if (method == kMessageMethod && arg0 == kAnalyticsFunction) std::printf("  analytics %s\n", arg1.c_str());
        return inner_->CallMethod(method, arg0, arg1);
    }
    std::unique_ptr<engine::HostVibrator> NewVibrator(const std::string& className) override {
        return inner_->NewVibrator(className);
    }
    void Vibrate(int64_t milliseconds) override { inner_->Vibrate(milliseconds); }

private:
    std::shared_ptr<engine::Host> inner_;
};
