#pragma once
#include "game/guide/GuideStateModel.h"

// A step with no behaviour of its own; no step type builds it.
class LoadInstGuideModel : public GuideStateModel {};
