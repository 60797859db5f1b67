#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast callback: raised synchronously in subscription order; unsubscribe by token.
// Handlers added or removed while raising take effect from the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler h) {
        Token t = ++next_;
        handlers_.push_back({t, std::make_unique<Handler>(std::move(h))});
        return t;
    }
    Token operator+=(Handler h) { return Add(std::move(h)); }
    void Remove(Token t) {
        for (auto& e : handlers_)
            if (e.token == t) {
                e.token = 0;
                removed_ = true;
            }
        if (depth_ == 0) Compact();
    }
    void operator-=(Token t) { Remove(t); }
    void Clear() {
        for (auto& e : handlers_) e.token = 0;
        removed_ = !handlers_.empty();
        if (depth_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : handlers_) n += e.token != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].token == 0) continue;
            // Its own block: a handler may add others (which may move the list) and keeps its own
            // state between raises; one removed meanwhile is freed only once no raise is running.
            Handler* h = handlers_[i].fn.get();
            (*h)(args...);
        }
        if (--depth_ == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        Token token;
        std::unique_ptr<Handler> fn;
    };
    void Compact() {
        if (!removed_) return; // most raises remove nothing
        removed_ = false;
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
    }
    std::vector<Entry> handlers_;
    Token next_ = 0;
    int depth_ = 0;
    bool removed_ = false; // some entry has token 0
};

} // namespace engine
