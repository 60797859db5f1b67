/*
 * Makes vibrators by exact class name; a name other than HostVibrator::kClassName yields null, not
 * an exception.
 */
#include "engine/host/Host.h"

#include "engine/host/HostVibrator.h"

namespace engine {

Host::~Host() = default;

std::unique_ptr<HostVibrator> Host::NewVibrator(const std::string& className) {
    if (className != HostVibrator::kClassName) return nullptr;
    return std::make_unique<HostVibrator>();
}

} // namespace engine
