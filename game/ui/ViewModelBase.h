#pragma once
#include "engine/core/Event.h"

// A model a view binds to; raising onValueChanged refreshes the bound views.
class ViewModelBase {
public:
    virtual ~ViewModelBase() = default;
    engine::Event<> onValueChanged;
};
