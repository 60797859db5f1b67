#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// A handle to a scene object that reads as null once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = p->LifeFlag();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.UnsafePtr()), alive_(other.UnsafeLife()) {}

    T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsNull() const { return get() == nullptr; }
    void Reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

    // Another view of the same object when it is (dynamically) of type U, else null.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    T* UnsafePtr() const { return ptr_; }
    const std::shared_ptr<bool>& UnsafeLife() const { return alive_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

} // namespace engine
