/*
 * Turns clip JSON into curves and events, then plays them onto an object tree. Parsing sorts keys
 * and events by time, which the searches in ValueAt and PointAt rely on, and Decode prepares
 * transform curves so that Sample can set them without reading JSON. Other curves go through
 * ValueAt and Apply, which finds the component field by name. Advance moves a play head and calls
 * FireEvents for the stretch passed; it keeps no state, so the caller stores the returned time and
 * calls Sample with it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/MessageSender.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {

// Field curves write plain values; references have no prefab to resolve against.
class NoPrefabContext final : public LoadContext {
public:
    GameObject* ResolvePath(const std::string&, std::string& error) override {
        error = "not available in animation";
        return nullptr;
    }
    void Defer(std::function<void()>) override {}
    void Report(const std::string&) override {}
};

bool IsNumbers(const nlohmann::json& v) {
    if (v.is_number()) return true;
    if (!v.is_array() || v.empty()) return false;
    return std::all_of(v.begin(), v.end(), [](const nlohmann::json& x) { return x.is_number(); });
}

// Two whole numbers give a rounded whole number: 0 and 10 at u = 0.25 make 2.5, which lround turns
// into 3. Arrays are walked by the size of a, so the caller must have checked that b is just as
// long.
nlohmann::json Lerp(const nlohmann::json& a, const nlohmann::json& b, float u) {
    if (a.is_number() && b.is_number()) {
        if (a.is_number_integer() && b.is_number_integer())
            return static_cast<int64_t>(std::lround(a.get<double>() + (b.get<double>() - a.get<double>()) * u));
        return a.get<double>() + (b.get<double>() - a.get<double>()) * u;
    }
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < a.size(); ++i) out.push_back(a[i].get<double>() + (b[i].get<double>() - a[i].get<double>()) * u);
    return out;
}

nlohmann::json ValueAt(const AnimationClip::Curve& c, float t) {
    const auto& k = c.keys;
    if (t <= k.front().t) return k.front().v;
    if (t >= k.back().t) return k.back().v;
    // t lies strictly between the first and last key here, so hi is never begin() and hi - 1
    // exists. Of several keys at the same time the last becomes lo: with keys at 0, 1, 1 and 2, t
    // = 1 starts from the second key at 1, which makes a jump.
    auto hi = std::upper_bound(k.begin(), k.end(), t, [](float x, const AnimationClip::Key& key) { return x < key.t; });
    auto lo = hi - 1;
    // size() of a plain number is 1, so the is_array() test is what keeps 5 and [5] from being
    // mixed. Pairs that fail, such as booleans or text, hold the earlier value until the next key.
    const bool smooth = IsNumbers(lo->v) && IsNumbers(hi->v) && lo->v.size() == hi->v.size() &&
                        lo->v.is_array() == hi->v.is_array();
    if (!smooth || hi->t <= lo->t) return lo->v;
    return Lerp(lo->v, hi->v, (t - lo->t) / (hi->t - lo->t));
}

glm::vec3 Vec3(const nlohmann::json& v);

// ValueAt and Vec3 of a transform curve, on its decoded keys: the same operations on the same values.
glm::vec3 PointAt(const AnimationClip::Curve& c, float t) {
    const auto& k = c.keys;
    if (t <= k.front().t) return c.points.front();
    if (t >= k.back().t) return c.points.back();
    auto hi = std::upper_bound(k.begin(), k.end(), t, [](float x, const AnimationClip::Key& key) { return x < key.t; });
    auto lo = hi - 1;
    const auto i = static_cast<size_t>(lo - k.begin());
    if (hi->t <= lo->t) return c.points[i];
    const float u = (t - lo->t) / (hi->t - lo->t);
    const glm::dvec3 &a = c.exact[i], &b = c.exact[i + 1];
    glm::vec3 out;
    for (int n = 0; n < 3; ++n) out[n] = static_cast<float>(a[n] + (b[n] - a[n]) * u);
    return out;
}

// Fills the decoded keys of a transform curve whose keys all hold 3 numbers.
void Decode(AnimationClip::Curve& c) {
    using T = AnimationClip::Curve::Target;
    c.target = c.property == "localPosition"      ? T::LocalPosition
               : c.property == "localScale"       ? T::LocalScale
               : c.property == "localEulerAngles" ? T::LocalEulerAngles
                                                  : T::Other;
    if (c.target == T::Other) return;
    // Needs keys already sorted by ParseKeys, since points[i] and exact[i] must belong to keys[i].
    for (const auto& key : c.keys) {
        const auto& v = key.v;
        if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](auto& x) { return x.is_number(); })) {
            // One unsuitable key sends the whole curve back to ValueAt and Apply, where Vec3
            // leaves missing numbers at 0: [1, 2] sets (1, 2, 0).
            c.target = T::Other;
            c.points.clear();
            c.exact.clear();
            return;
        }
        c.points.push_back(Vec3(v));
        c.exact.emplace_back(v[0].get<double>(), v[1].get<double>(), v[2].get<double>());
    }
}

glm::vec3 Vec3(const nlohmann::json& v) {
    glm::vec3 out(0);
    if (v.is_array())
        for (size_t i = 0; i < 3 && i < v.size(); ++i) out[static_cast<int>(i)] = v[i].get<float>();
    return out;
}

void Apply(GameObject* go, const std::string& property, const nlohmann::json& v) {
    Transform* t = go->transform();
    if (property == "localPosition") return t->SetLocalPosition(Vec3(v));
    if (property == "localScale") return t->SetLocalScale(Vec3(v));
    if (property == "localEulerAngles") return t->SetLocalEulerAngles(Vec3(v));
    if (property == "active") {
        // Whole-number keys switch at the midpoint: between 0 and 1, Lerp rounds to 0 below
        // halfway and to 1 from there on.
        const bool on = v.is_boolean() ? v.get<bool>() : (v.is_number() && v.get<double>() != 0);
        if (go->activeSelf() != on) go->SetActive(on);
        return;
    }
    const size_t dot = property.find('.');
    const std::string type = property.substr(0, dot), field = property.substr(dot + 1);
    for (auto& c : go->components()) {
        // Walks up the base types, so a property may name a base class of the component. The first
        // matching component ends the search, even when it has no such field.
        for (const TypeInfo* ti = &c->GetTypeInfo(); ti; ti = ti->base) {
            if (ti->name != type) continue;
            if (const FieldInfo* f = c->GetTypeInfo().FindField(field)) {
                NoPrefabContext ctx;
                std::string err;
                nlohmann::json value = v;
                // Whole-number fields take the rounded value.
                if (value.is_number_float() && f->get(c.get()).is_number_integer()) value = std::lround(value.get<double>());
                f->set(c.get(), value, ctx, err);
            }
            return;
        }
    }
}

bool ParseKeys(const nlohmann::json& arr, std::vector<AnimationClip::Key>& out) {
    if (!arr.is_array()) return false;
    for (auto& k : arr) {
        if (!k.is_object() || !k.contains("t") || !k["t"].is_number() || !k.contains("v")) return false;
        out.push_back({k["t"].get<float>(), k["v"]});
    }
    // Stable, so keys at the same time keep their order from the file and the later one is the
    // value after the jump.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.t < b.t; });
    return !out.empty();
}

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const nlohmann::json& j, const std::string& label) {
    auto fail = [&label](const std::string& why) {
        Log::Error(label + ": bad animation clip: " + why);
        return std::shared_ptr<AnimationClip>();
    };
    if (!j.is_object()) return fail("not a JSON object");
    // Values of the wrong type make the JSON library throw inside ParseObject; here that becomes
    // the same logged null as other bad clips.
    try {
        return ParseObject(j, label, fail);
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
}

template <class Fail>
std::shared_ptr<AnimationClip> AnimationClip::ParseObject(const nlohmann::json& j, const std::string& label, Fail fail) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::filesystem::path(label).stem().string());
    clip->loop = j.value("loop", false);
    float end = 0;
    for (auto& c : j.value("curves", nlohmann::json::array())) {
        Curve curve;
        curve.path = c.value("path", "");
        curve.property = c.value("property", "");
        const bool known = curve.property == "localPosition" || curve.property == "localScale" ||
                           curve.property == "localEulerAngles" || curve.property == "active" ||
                           curve.property.find('.') != std::string::npos;
        if (!known) return fail("unknown property \"" + curve.property + "\"");
        if (!ParseKeys(c.value("keys", nlohmann::json()), curve.keys)) return fail("curve " + curve.property + " needs keys {t, v}");
        end = std::max(end, curve.keys.back().t);
        Decode(curve);
        clip->curves.push_back(std::move(curve));
    }
    for (auto& e : j.value("events", nlohmann::json::array())) {
        if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function"))
            return fail("events need a time and a function");
        clip->events.push_back({e["time"].get<float>(), e["function"].get<std::string>(), e.value("argument", nlohmann::json())});
        end = std::max(end, clip->events.back().time);
    }
    std::stable_sort(clip->events.begin(), clip->events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // An explicit length may be shorter or longer than the last key or event. end starts at 0, so
    // only an explicit length can be negative.
    clip->length = j.contains("length") && j["length"].is_number() ? j["length"].get<float>() : end;
    if (clip->length < 0) return fail("negative length");
    return clip;
}

void AnimationClip::Sample(GameObject* root, float t) const {
    if (!root) return;
    t = std::clamp(t, 0.0f, length);
    using T = Curve::Target;
    for (auto& c : curves) {
        Transform* tr = root->transform()->Find(c.path);
        if (!tr) continue;
        switch (c.target) {
        case T::LocalPosition: tr->SetLocalPosition(PointAt(c, t)); break;
        case T::LocalScale: tr->SetLocalScale(PointAt(c, t)); break;
        case T::LocalEulerAngles: tr->SetLocalEulerAngles(PointAt(c, t)); break;
        case T::Other: Apply(tr->gameObject(), c.property, ValueAt(c, t)); break;
        }
    }
}

void AnimationClip::FireEvents(GameObject* root, float from, float to) const {
    // Held from the first event due: most calls have none, and the hold costs a shared count.
    Ref<GameObject> target;
    for (auto& e : events) {
        // Half-open so that back-to-back calls share no event: one at 0.4 fires for (0.2, 0.4] and
        // not again for (0.4, 0.6].
        if (!(e.time > from && e.time <= to)) continue;
        if (!target.UnsafePtr()) target = Ref<GameObject>(root);
        if (!target) return; // an event took the object away
        MessageSender::Send(target.get(), e.function, e.argument, "Animation " + name);
    }
}

float AnimationClip::Advance(GameObject* root, float time, float dt, bool looping, bool& finished) const {
    finished = false;
    const float from = time < 0 ? -1.0f : time; // a fresh start includes events at 0
    time = std::max(time, 0.0f);
    float to = time + std::max(dt, 0.0f);
    if (length <= 0) {
        // With no length, events at 0 fire on the fresh start alone: the next call comes with time
        // 0, and the range (0, 0] is empty.
        FireEvents(root, from, 0);
        finished = !looping;
        return 0;
    }
    if (!looping) {
        // Calling on after the end is fine: time stays at length, the range (length, length] holds
        // no event and finished is set again.
        if (to >= length) {
            to = length;
            finished = true;
        }
        FireEvents(root, from, to);
        return to;
    }
    float start = from;
    // For length 1, time 0.9 and dt 0.3, to is 1.2: the first pass fires (0.9, 1] and leaves 0.2,
    // then the call after the loop fires from the start up to 0.2. A head landing exactly on
    // length stays there until the next step.
    for (int wraps = 0; to > length; ++wraps) {
        FireEvents(root, start, length);
        to -= length;
        // With length 1, time 0 and dt 100.5, the fourth pass leaves 96.5, which fmod cuts to 0.5,
        // and that ends the loop.
        if (wraps >= 3) to = std::fmod(to, length); // a long pause passes at most a few loops of events
        // Below 0, so events at 0 count again in each new loop.
        start = -1.0f;
    }
    FireEvents(root, start, to);
    return to;
}

} // namespace engine
