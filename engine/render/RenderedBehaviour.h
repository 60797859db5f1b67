#pragma once
#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/render/RenderList.h"

namespace engine {

// A behaviour the renderer draws: it is in RenderList<T> while it is enabled on an active object.
// Kinds that override OnEnable / OnDisable call these too.
template <class T>
class RenderedBehaviour : public Behaviour {
public:
    ~RenderedBehaviour() override { RenderList<T>::Forget(this); }
    void OnEnable() override { RenderList<T>::Add(static_cast<T*>(this)); }
    void OnDisable() override { RenderList<T>::Remove(this); }

private:
    friend class RenderList<T>;
    size_t renderAt_ = 0; // its entry in RenderList<T>, unless the list changed since
};

} // namespace engine
