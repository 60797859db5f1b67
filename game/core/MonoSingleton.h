#pragma once
#include "engine/core/MonoSingleton.h"

// The game's scene-component global instances.
template <class T>
using MonoSingleton = engine::MonoSingleton<T>;
