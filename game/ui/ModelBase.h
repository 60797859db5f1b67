#pragma once

// The base of the windows' model objects.
class ModelBase {
public:
    virtual ~ModelBase() = default;
};
