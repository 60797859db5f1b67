#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// A finger's events waiting for their frame; `next` is the first one not taken yet.
struct Waiting {
    int finger = 0;
    std::vector<TouchEvent> events;
    size_t next = 0;
    bool empty() const { return next == events.size(); }
};

struct State {
    std::vector<std::shared_ptr<TouchFeeder>> feeders;
    std::vector<Touch> touches;
    std::vector<Waiting> pending; // by finger, ascending; a finger with none waiting keeps its buffer
    std::function<void(const std::vector<TouchEvent>&)> recorder;
    std::function<void(const std::vector<Touch>&)> sink;
    std::weak_ptr<int> attachment; // expires with the runtime hooked into
    // Poll's own lists, kept between frames for their buffers. A source removed while the sources
    // are polled stays alive in `leaving` until the polling is over.
    std::vector<TouchFeeder*> polling;
    std::vector<std::shared_ptr<TouchFeeder>> leaving;
    bool inPoll = false;
    std::vector<TouchEvent> events;
    std::vector<glm::vec2> before;
    std::vector<int> changed;
};

Waiting& WaitingFor(std::vector<Waiting>& pending, int finger) {
    auto it = std::lower_bound(pending.begin(), pending.end(), finger,
                               [](const Waiting& w, int f) { return w.finger < f; });
    if (it == pending.end() || it->finger != finger) it = pending.insert(it, Waiting{finger, {}, 0});
    return *it;
}

bool Has(const std::vector<int>& list, int finger) { return std::find(list.begin(), list.end(), finger) != list.end(); }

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
    State& s = S();
    std::erase_if(s.feeders, [&](auto& f) {
        if (f.get() != feeder) return false;
        if (s.inPoll) s.leaving.push_back(std::move(f));
        return true;
    });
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
    auto& events = s.events;
    events.clear();
    // Every source of the frame's start is polled, even one that another removes meanwhile.
    s.polling.clear();
    for (auto& f : s.feeders) s.polling.push_back(f.get());
    s.inPoll = true;
    for (TouchFeeder* f : s.polling) f->Poll(events);
    s.inPoll = false;
    s.leaving.clear();
    if (s.recorder) s.recorder(events);
    for (auto& e : events) WaitingFor(s.pending, e.finger).events.push_back(e);

    const float dt = Time::unscaledDeltaTime();
    auto& before = s.before;
    before.clear();
    for (auto& t : s.touches) before.push_back(t.position);
    auto& changed = s.changed; // fingers whose phase is settled this frame
    changed.clear();
    for (Waiting& waiting : s.pending) {
        const int finger = waiting.finger;
        while (!waiting.empty()) {
            const TouchEvent e = waiting.events[waiting.next];
            Touch* t = FindTouch(s.touches, finger);
            if (!t) {
                ++waiting.next;
                if (e.kind != TouchEvent::Kind::Down) {
                    Log::Warning("touch: finger " + std::to_string(finger) + " is not down");
                    continue;
                }
                s.touches.push_back(Touch{finger, e.position, glm::vec2(0.0f), dt, TouchPhase::Began});
                before.push_back(e.position);
                changed.push_back(finger);
                break; // the rest waits: Began is seen for a whole frame
            }
            if (Has(changed, finger)) break;
            ++waiting.next;
            if (e.kind == TouchEvent::Kind::Move || e.kind == TouchEvent::Kind::Down) {
                t->position = e.position;
            } else {
                if (e.kind == TouchEvent::Kind::Up) t->position = e.position;
                t->phase = e.kind == TouchEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.push_back(finger);
                break;
            }
        }
        if (waiting.empty()) {
            waiting.events.clear();
            waiting.next = 0;
        } else if (waiting.next > 64) { // a long backlog: drop what was taken
            waiting.events.erase(waiting.events.begin(), waiting.events.begin() + static_cast<std::ptrdiff_t>(waiting.next));
            waiting.next = 0;
        }
    }
    // Sources that number their fingers afresh would grow the list for good.
    if (s.pending.size() > 16) std::erase_if(s.pending, [](const Waiting& w) { return w.empty(); });
    for (size_t i = 0; i < s.touches.size(); ++i) {
        Touch& t = s.touches[i];
        t.deltaTime = dt;
        const bool settled = Has(changed, t.fingerId);
        t.deltaPosition = settled && t.phase == TouchPhase::Began ? glm::vec2(0.0f) : t.position - before[i];
        if (!settled) t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    if (s.sink) s.sink(s.touches);
}

} // namespace engine
