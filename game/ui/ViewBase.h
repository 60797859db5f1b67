#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/ui/ViewModelBase.h"

// A view bound to one model: it refreshes whenever the model says its values changed.
class ViewBase : public engine::Behaviour {
public:
    ViewModelBase* viewModel = nullptr;
    std::function<void()> onVMChanged; // declared for views; nothing raises it

    virtual void SetData(ViewModelBase* vm);
    virtual void Refresh() {}
    // Subclasses with their own destroy handler call this one first.
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(ViewBase, engine::Behaviour)

private:
    void Unbind();
    engine::Event<>::Token refreshToken_ = 0;
};
