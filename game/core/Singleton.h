#pragma once
#include "engine/core/Singleton.h"

// The game's plain global instances: created on first Instance(), live for the run.
template <class T>
using Singleton = engine::Singleton<T>;
