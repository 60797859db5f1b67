#pragma once
#include "game/core/Singleton.h"

// A global instance the windows share; it holds nothing yet.
class UIHelper : public Singleton<UIHelper> {};
