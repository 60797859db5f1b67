/*
 * Builds abPath from the application's persistent data folder on construction.
 */
#include "game/assets/PathMgr.h"

#include "engine/core/Application.h"

PathMgr::PathMgr() : abPath((engine::Application::persistentDataPath() / "ABResources").string()) {}
