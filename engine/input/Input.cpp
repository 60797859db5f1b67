#include "engine/input/Input.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct State {
    std::vector<std::shared_ptr<TouchFeeder>> feeders;
    std::vector<Touch> touches;
    std::map<int, std::deque<TouchEvent>> pending; // per finger, waiting for their frame
    std::function<void(const std::vector<TouchEvent>&)> recorder;
    std::function<void(const std::vector<Touch>&)> sink;
    std::weak_ptr<int> attachment; // expires with the runtime hooked into
};

State& S() {
    static State* s = new State(); // never destroyed: sources may go during static teardown
    return *s;
}

void EnsureAttached() {
    State& s = S();
    if (!s.attachment.expired()) return;
    s.touches.clear();
    s.pending.clear();
    auto token = std::make_shared<int>(0);
    s.attachment = token;
    Runtime::Get().onPollInput.Add([token] { Input::Poll(); });
}

Touch* FindTouch(std::vector<Touch>& list, int finger) {
    for (auto& t : list)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

} // namespace

int Input::touchCount() {
    EnsureAttached();
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    EnsureAttached();
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input.GetTouch: no touch " + std::to_string(index));
        return Touch{};
    }
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    EnsureAttached();
    return S().touches;
}

void Input::AddFeeder(std::shared_ptr<TouchFeeder> feeder) {
    EnsureAttached();
    if (feeder) S().feeders.push_back(std::move(feeder));
}

void Input::RemoveFeeder(const TouchFeeder* feeder) {
    std::erase_if(S().feeders, [&](const auto& f) { return f.get() == feeder; });
}

void Input::SetRecorder(std::function<void(const std::vector<TouchEvent>&)> recorder) {
    EnsureAttached();
    S().recorder = std::move(recorder);
}

void Input::SetTouchSink(std::function<void(const std::vector<Touch>&)> sink) {
    // The sink is fed by the polling: hook it into the current runtime (sources added before the
    // runtime was reset are polled from then on too).
    EnsureAttached();
    S().sink = std::move(sink);
}

void Input::ResetForTests() {
    State& s = S();
    s.recorder = nullptr;
    s.feeders.clear();
    s.touches.clear();
    s.pending.clear();
}

void Input::Poll() {
    State& s = S();
    // Fingers that ended last frame are gone.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    std::vector<TouchEvent> events;
    auto feeders = s.feeders; // a source may remove itself
    for (auto& f : feeders) f->Poll(events);
    if (s.recorder) s.recorder(events);
    for (auto& e : events) s.pending[e.finger].push_back(e);

    const float dt = Time::unscaledDeltaTime();
    std::vector<glm::vec2> before;
    for (auto& t : s.touches) before.push_back(t.position);
    std::vector<int> changed; // fingers whose phase is settled this frame
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        auto& queue = it->second;
        const int finger = it->first;
        while (!queue.empty()) {
            const TouchEvent e = queue.front();
            Touch* t = FindTouch(s.touches, finger);
            if (!t) {
                queue.pop_front();
                if (e.kind != TouchEvent::Kind::Down) {
                    Log::Warning("touch: finger " + std::to_string(finger) + " is not down");
                    continue;
                }
                s.touches.push_back(Touch{finger, e.position, glm::vec2(0.0f), dt, TouchPhase::Began});
                before.push_back(e.position);
                changed.push_back(finger);
                break; // the rest waits: Began is seen for a whole frame
            }
            if (std::find(changed.begin(), changed.end(), finger) != changed.end()) break;
            queue.pop_front();
            if (e.kind == TouchEvent::Kind::Move || e.kind == TouchEvent::Kind::Down) {
                t->position = e.position;
            } else {
                if (e.kind == TouchEvent::Kind::Up) t->position = e.position;
                t->phase = e.kind == TouchEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.push_back(finger);
                break;
            }
        }
        it = queue.empty() ? s.pending.erase(it) : std::next(it);
    }
    for (size_t i = 0; i < s.touches.size(); ++i) {
        Touch& t = s.touches[i];
        t.deltaTime = dt;
        const bool settled = std::find(changed.begin(), changed.end(), t.fingerId) != changed.end();
        t.deltaPosition = settled && t.phase == TouchPhase::Began ? glm::vec2(0.0f) : t.position - before[i];
        if (!settled) t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    if (s.sink) s.sink(s.touches);
}

} // namespace engine
