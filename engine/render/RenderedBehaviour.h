#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/render/RenderList.h"

namespace engine {

// A behaviour the renderer draws: it is in RenderList<T> while it is enabled on an active object.
// Kinds that override OnEnable / OnDisable call these too.
template <class T>
class RenderedBehaviour : public Behaviour {
public:
    ~RenderedBehaviour() override { RenderList<T>::Remove(this); }
    void OnEnable() override { RenderList<T>::Add(this); }
    void OnDisable() override { RenderList<T>::Remove(this); }

private:
    friend class RenderList<T>;
    size_t renderSlot_ = SIZE_MAX; // where RenderList<T> holds it
};

} // namespace engine
