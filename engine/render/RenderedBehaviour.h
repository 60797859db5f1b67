#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/RenderList.h"

namespace engine {

// A behaviour the renderer draws: it is in RenderList<T> while it is enabled on an active object.
// Kinds that override OnEnable / OnDisable call these too.
template <class T>
class RenderedBehaviour : public Behaviour {
public:
    ~RenderedBehaviour() override { RenderList<T>::Remove(this); }
    void OnEnable() override { RenderList<T>::Add(static_cast<T*>(this)); }
    void OnDisable() override { RenderList<T>::Remove(this); }
};

} // namespace engine
