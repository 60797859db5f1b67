#pragma once
#include <functional>
#include <memory>

namespace engine {

// Every global instance registers here so that tests can start from fresh globals.
class Singletons {
public:
    static void Register(std::function<void()> reset);
    // Destroys every global instance, newest first; the next Instance() creates a new one.
    static void ResetAllForTests();
};

// A plain global instance: created on first Instance(), lives for the run.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!m_instance) {
            m_instance = std::make_unique<T>();
            Singletons::Register([] { m_instance.reset(); });
        }
        return *m_instance;
    }
    static bool Exists() { return m_instance != nullptr; }

    virtual ~Singleton() = default;
    virtual void Init() {}
    virtual void Destroy() {}

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> m_instance;
};

} // namespace engine
