#pragma once
#include <utility>

#include "engine/core/Event.h"

// An observable value: setting a different value raises onValueChanged(old, new).
template <class T>
class BindableProperty {
public:
    engine::Event<T, T> onValueChanged;

    const T& value() const { return m_Value; }
    void SetValue(T v) {
        if (v == m_Value) return;
        T old = std::exchange(m_Value, std::move(v));
        onValueChanged(old, m_Value);
    }

private:
    T m_Value{};
};
