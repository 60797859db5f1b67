#include "engine/assets/PrefabLoader.h"

#include <cctype>
#include <deque>
#include <functional>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
namespace {
using nlohmann::json;

constexpr int kMaxNesting = 16;
const std::string kNoPath;

// The JSON of a template decoded once: what building an instance needs, in the order the JSON
// gives it, with every name looked up and every plain field value converted. Building follows it
// step by step as it would walk the JSON, so instances, messages and their order are the same.

// One key of a component's object (or of an override): the field it names and its value.
struct PlanField {
    const FieldInfo* field = nullptr; // null: no such field
    const json* value = nullptr;
    std::string message; // "unknown field T.k", or "T.k: " before a read error
    FieldStep step;      // the value decoded ahead; null: read at every build
};
using PlanFields = std::vector<PlanField>;

PlanFields PlanFieldsOf(const TypeInfo& info, const json& values) {
    PlanFields out;
    out.reserve(values.size());
    for (auto& [key, value] : values.items()) {
        if (key == "type") continue; // the component's kind
        const FieldInfo* f = info.FindField(key);
        // A field that shares a name with the kind key ("type") is written by its serialized name ("m_Type").
        if (!f && key.size() > 2 && key.rfind("m_", 0) == 0) {
            std::string plain = key.substr(2);
            plain[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(plain[0])));
            f = info.FindField(plain);
        }
        PlanField& pf = out.emplace_back();
        pf.field = f;
        pf.value = &value;
        if (!f) {
            pf.message = "unknown field " + info.name + "." + key;
            continue;
        }
        pf.message = info.name + "." + key + ": ";
        if (f->prepare) pf.step = f->prepare(value);
    }
    return out;
}

struct PlanComponent {
    enum class Kind { NoType, Transform, Unknown, Add } kind = Kind::NoType;
    const json* j = nullptr;
    const TypeInfo* info = nullptr;
    std::string message;
    PlanFields fields; // for `info`
};

struct PlanComponents {
    bool present = false;
    bool list = false; // else "components: expected a list"
    size_t adds = 0;   // items of Kind::Add
    std::vector<PlanComponent> items;
};

PlanComponents PlanComponentsOf(const json& j) {
    PlanComponents out;
    if (!j.contains("components")) return out;
    out.present = true;
    const json& list = j["components"];
    out.list = list.is_array();
    if (!out.list) return out;
    out.items.reserve(list.size());
    for (auto& cj : list) {
        PlanComponent& pc = out.items.emplace_back();
        pc.j = &cj;
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            pc.message = "component without a type";
            continue;
        }
        const std::string type = cj["type"].get<std::string>();
        pc.info = ComponentRegistry::Find(type);
        if (type == "Transform") {
            pc.kind = PlanComponent::Kind::Transform;
        } else if (!pc.info || !pc.info->add) {
            pc.kind = PlanComponent::Kind::Unknown;
            pc.message = "unknown component type " + type;
        } else {
            pc.kind = PlanComponent::Kind::Add;
            pc.fields = PlanFieldsOf(*pc.info, cj);
            ++out.adds;
        }
    }
    return out;
}

bool ReadVec3(const json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

struct PlanPlacement {
    enum class Vec : uint8_t { Absent, Set, Bad };
    Vec position = Vec::Absent, rotation = Vec::Absent, scale = Vec::Absent;
    glm::vec3 p{0}, r{0}, s{1};
    bool hasTag = false, hasLayer = false, hasActive = false;
    bool active = true;
    int layer = 0;
    std::string tag;
};

PlanPlacement PlanPlacementOf(const json& j) {
    using Vec = PlanPlacement::Vec;
    PlanPlacement out;
    if (j.contains("position")) out.position = ReadVec3(j["position"], out.p) ? Vec::Set : Vec::Bad;
    if (j.contains("rotation")) out.rotation = ReadVec3(j["rotation"], out.r) ? Vec::Set : Vec::Bad;
    if (j.contains("scale")) {
        if (ReadVec3(j["scale"], out.s)) out.scale = Vec::Set;
        else if (j["scale"].is_number()) out.scale = Vec::Set, out.s = glm::vec3(j["scale"].get<float>());
        else out.scale = Vec::Bad;
    }
    if (j.contains("tag") && j["tag"].is_string()) out.hasTag = true, out.tag = j["tag"].get<std::string>();
    if (j.contains("layer") && j["layer"].is_number_integer()) out.hasLayer = true, out.layer = j["layer"].get<int>();
    if (j.contains("active") && j["active"].is_boolean()) out.hasActive = true, out.active = j["active"].get<bool>();
    return out;
}

struct PlanOverride {
    std::string objPath, type;
    const json* values = nullptr;
    // Decoded for the type of the component it met last (the nested template decides it).
    mutable const TypeInfo* fieldsFor = nullptr;
    mutable PlanFields fields;
};

struct PlanNode {
    enum class Kind { NotObject, Object, Nested } kind = Kind::NotObject;
    enum class Part { Absent, Valid, Invalid };
    std::string name;                          // Object: its name; Nested: the new name if `renamed`
    bool renamed = false;
    const std::string* madeFrom = nullptr;     // the path `here` was made from
    std::string here;                          // where messages point: the path from the root
    PlanPlacement placement;
    PlanComponents components;
    Part children = Part::Absent;
    std::vector<PlanNode> kids;                // never moved once made: kids point at their parent's `here`
    // Nested
    std::string address, tooDeep, missing;
    // The nested template as loaded at the last build, while no unload came since.
    mutable Prefab* loaded = nullptr;
    mutable uint64_t loadedAt = 0;
    Part overrides = Part::Absent;
    std::vector<PlanOverride> overrideList;
};

void PlanNodeOf(PlanNode& pn, const json& j, const std::string* path);

void PlanKidsOf(PlanNode& pn, const json& list, const std::string* path) {
    pn.kids.reserve(list.size());
    for (auto& cj : list) PlanNodeOf(pn.kids.emplace_back(), cj, path);
}

void PlanNestedOf(PlanNode& pn, const json& j) {
    pn.kind = PlanNode::Kind::Nested;
    pn.address = j["prefab"].is_string() ? j["prefab"].get<std::string>() : "";
    pn.tooDeep = "prefab nesting deeper than " + std::to_string(kMaxNesting) + " (a cycle?): " + pn.address;
    pn.missing = "missing prefab " + pn.address;
    pn.renamed = j.contains("name") && j["name"].is_string();
    if (pn.renamed) pn.name = j["name"].get<std::string>();
    pn.placement = PlanPlacementOf(j);
    if (j.contains("overrides")) {
        const json& ov = j["overrides"];
        pn.overrides = ov.is_object() ? PlanNode::Part::Valid : PlanNode::Part::Invalid;
        if (ov.is_object()) {
            pn.overrideList.reserve(ov.size());
            for (auto& [key, values] : ov.items()) {
                // "Type" for the nested root, "Child/Path:Type" for a descendant.
                PlanOverride& o = pn.overrideList.emplace_back();
                o.type = key;
                if (auto colon = key.rfind(':'); colon != std::string::npos) {
                    o.objPath = key.substr(0, colon);
                    o.type = key.substr(colon + 1);
                }
                o.values = &values;
            }
        }
    }
    pn.components = PlanComponentsOf(j);
    // Their paths follow the nested root's name, known once it is built.
    if (j.contains("children") && j["children"].is_array()) {
        pn.children = PlanNode::Part::Valid;
        PlanKidsOf(pn, j["children"], nullptr);
    }
}

void PlanNodeOf(PlanNode& pn, const json& j, const std::string* path) {
    if (!j.is_object()) return; // Kind::NotObject
    if (j.contains("prefab")) return PlanNestedOf(pn, j);
    pn.kind = PlanNode::Kind::Object;
    pn.name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    pn.madeFrom = path;
    if (path) pn.here = path->empty() ? pn.name : *path + "/" + pn.name;
    pn.placement = PlanPlacementOf(j);
    pn.components = PlanComponentsOf(j);
    if (j.contains("children")) {
        pn.children = j["children"].is_array() ? PlanNode::Part::Valid : PlanNode::Part::Invalid;
        if (j["children"].is_array()) PlanKidsOf(pn, j["children"], path ? &pn.here : nullptr);
    }
}

} // namespace

// A template's plan, made from its JSON at the first use as a prefab or as a scene; made again when
// component types were registered since (names may now find types).
struct PrefabPlan {
    explicit PrefabPlan(const json& j) : json_(j), generation_(ComponentRegistry::Generation()) {}
    bool Current() const { return generation_ == ComponentRegistry::Generation(); }

    const PlanNode& Root() {
        if (!root_) PlanNodeOf(*(root_ = std::make_unique<PlanNode>()), json_, &kNoPath);
        return *root_;
    }
    // The scene's "objects", which must be a list.
    const std::vector<PlanNode>& SceneObjects() {
        if (!sceneMade_) {
            sceneMade_ = true;
            if (json_.contains("objects")) {
                const json& list = json_["objects"];
                objects_.reserve(list.size());
                for (auto& oj : list) PlanNodeOf(objects_.emplace_back(), oj, &kNoPath);
            }
        }
        return objects_;
    }

private:
    const json& json_;
    uint64_t generation_;
    std::unique_ptr<PlanNode> root_;
    bool sceneMade_ = false;
    std::vector<PlanNode> objects_;
};

namespace {

class BuildContext;

// Everything one instantiation needs until its late bindings have run.
struct BuildSession {
    struct Deferred {
        BuildContext* context;
        const std::string* where;
        std::function<void()> fn;
    };
    std::vector<Deferred> deferred;
    // Lists that never move what they hold, reused by the next session (see SessionLease): the first
    // `...Used` items are this build's.
    std::deque<BuildContext> contexts;
    size_t contextsUsed = 0;
    // Paths made while building (the ones that are not in the plans), for messages.
    std::deque<std::string> paths;
    size_t pathsUsed = 0;
    // The plans in use: kept whole until the bindings ran, whatever happens to their templates.
    std::vector<std::shared_ptr<PrefabPlan>> plans;

    BuildContext& NewContext(const std::string* file, int depth);
    // "base/name" ("name" under an empty base unless `slashAlways`), in a string of an earlier build.
    const std::string* Keep(const std::string& base, const std::string& name, bool slashAlways = false) {
        std::string& p = pathsUsed < paths.size() ? paths[pathsUsed] : paths.emplace_back();
        ++pathsUsed;
        p.clear();
        if (!base.empty() || slashAlways) p.append(base).push_back('/');
        p += name;
        return &p;
    }
    PrefabPlan& Use(const Prefab& prefab) {
        if (!prefab.plan || !prefab.plan->Current()) prefab.plan = std::make_shared<PrefabPlan>(prefab.root);
        return *plans.emplace_back(prefab.plan);
    }
    PrefabPlan& Use(const json& j) { return *plans.emplace_back(std::make_shared<PrefabPlan>(j)); }
    void Finish();
    void Clear() {
        deferred.clear();
        contextsUsed = pathsUsed = 0;
        plans.clear();
    }
};

// A session for one build, taken from the ones of finished builds so that their lists are allocated
// once; a build inside a build (an Awake that instantiates) takes another.
class SessionLease {
public:
    SessionLease() {
        auto& spare = Spares();
        if (spare.empty()) {
            session_ = std::make_unique<BuildSession>();
        } else {
            session_ = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~SessionLease() {
        session_->Clear();
        Spares().push_back(std::move(session_));
    }
    SessionLease(const SessionLease&) = delete;
    SessionLease& operator=(const SessionLease&) = delete;
    BuildSession& operator*() { return *session_; }

private:
    static std::vector<std::unique_ptr<BuildSession>>& Spares() {
        static std::vector<std::unique_ptr<BuildSession>> spare;
        return spare;
    }
    std::unique_ptr<BuildSession> session_;
};

// One prefab's view while building: its file, its root, and the session's late bindings.
class BuildContext final : public LoadContext {
public:
    BuildContext(const std::string* file, BuildSession& session, int depth)
        : file_(file), session_(session), depth_(depth) {}
    // As new, for another build of the same session.
    void Reset(const std::string* file, int depth) {
        file_ = file;
        depth_ = depth;
        root_ = nullptr;
        sceneRoots_ = nullptr;
        where_ = &kNoPath;
    }

    GameObject* ResolvePath(const std::string& path, std::string& error) override {
        if (!root_) return error = "no root", nullptr;
        if (path.empty() || path == ".") return root_;
        Transform* t = nullptr;
        if (sceneRoots_) {
            // In a scene the first name is a root object.
            std::string first = path.substr(0, path.find('/'));
            std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : "";
            for (auto* r : *sceneRoots_)
                if (r->gameObject()->name() == first) {
                    t = r->Find(rest);
                    if (t) break;
                }
        } else {
            t = root_->transform()->Find(path);
        }
        if (!t) return error = "no object at that path", nullptr;
        return t->gameObject();
    }
    void Defer(std::function<void()> fn) override { session_.deferred.push_back({this, where_, std::move(fn)}); }
    void Report(const std::string& message) override { Log::Error(*file_ + ": " + *where_ + ": " + message); }

    GameObject* Node(const PlanNode& pn, Transform* parent, const std::string& path);

    GameObject* root_ = nullptr;
    const std::vector<Transform*>* sceneRoots_ = nullptr;
    const std::string* where_ = &kNoPath;

private:
    void ApplyPlacement(GameObject* go, const PlanPlacement& p);
    void AddComponents(GameObject* go, const PlanComponents& list);
    void ApplyFields(Component* c, const PlanFields& fields, const std::string* where);
    GameObject* Nested(const PlanNode& pn, Transform* parent, const std::string& path);

    const std::string* file_;
    BuildSession& session_;
    int depth_;
};

void BuildContext::ApplyPlacement(GameObject* go, const PlanPlacement& p) {
    using Vec = PlanPlacement::Vec;
    Transform* t = go->transform();
    if (p.position == Vec::Set) t->SetLocalPosition(p.p);
    else if (p.position == Vec::Bad) Report("position: expected 3 numbers");
    if (p.rotation == Vec::Set) t->SetLocalEulerAngles(p.r);
    else if (p.rotation == Vec::Bad) Report("rotation: expected 3 numbers");
    if (p.scale == Vec::Set) t->SetLocalScale(p.s);
    else if (p.scale == Vec::Bad) Report("scale: expected 3 numbers");
    if (p.hasTag) go->SetTag(p.tag);
    if (p.hasLayer) go->layer = p.layer;
    if (p.hasActive) go->SetActive(p.active);
}

void BuildContext::ApplyFields(Component* c, const PlanFields& fields, const std::string* where) {
    for (auto& f : fields) {
        where_ = where;
        if (!f.field) {
            Report(f.message);
            continue;
        }
        if (f.step) {
            f.step(c, *this);
            continue;
        }
        std::string err;
        if (!f.field->set(c, *f.value, *this, err)) Report(f.message + err);
    }
}

void BuildContext::AddComponents(GameObject* go, const PlanComponents& list) {
    if (!list.list) return Report("components: expected a list");
    if (list.adds > 1) go->ReserveComponents(list.adds);
    for (auto& pc : list.items) {
        switch (pc.kind) {
        case PlanComponent::Kind::NoType:
        case PlanComponent::Kind::Unknown: Report(pc.message); continue;
        case PlanComponent::Kind::Transform: continue;
        case PlanComponent::Kind::Add: break;
        }
        Component* c = pc.info->add(*go);
        if (!c) continue;
        if (&c->GetTypeInfo() == pc.info) ApplyFields(c, pc.fields, where_);
        else ApplyFields(c, PlanFieldsOf(c->GetTypeInfo(), *pc.j), where_); // a type that adds another
    }
}

// The instance keeps no hold on a nested template: it is only made sure to be loaded, and is loaded
// still while no unload came since the last build.
Prefab* NestedTemplate(const PlanNode& pn) {
    if (pn.loaded && pn.loadedAt == AssetDatabase::UnloadCount()) return pn.loaded;
    Prefab* nested = AssetDatabase::Load<Prefab>(pn.address);
    if (!nested) return nullptr;
    AssetDatabase::Release<Prefab>(pn.address);
    pn.loaded = nested;
    pn.loadedAt = AssetDatabase::UnloadCount();
    return nested;
}

GameObject* BuildContext::Nested(const PlanNode& pn, Transform* parent, const std::string& path) {
    if (depth_ >= kMaxNesting) {
        Report(pn.tooDeep);
        return nullptr;
    }
    Prefab* nested = NestedTemplate(pn);
    if (!nested) {
        Report(pn.missing);
        return nullptr;
    }
    BuildContext& inner = session_.NewContext(&pn.address, depth_ + 1);
    GameObject* go = inner.Node(session_.Use(*nested).Root(), parent, kNoPath);
    if (!go) return nullptr;
    if (!root_) root_ = go;
    if (pn.renamed) go->SetName(pn.name);
    where_ = session_.Keep(path, go->name());
    ApplyPlacement(go, pn.placement);
    if (pn.overrides == PlanNode::Part::Invalid) Report("overrides: expected an object");
    for (auto& o : pn.overrideList) {
        const std::string* where = o.objPath.empty() ? where_ : session_.Keep(*where_, o.objPath, true);
        Transform* target = go->transform()->Find(o.objPath);
        if (!target) {
            Report("override target " + o.objPath + " not found");
            continue;
        }
        Component* comp = nullptr;
        for (auto& c : target->gameObject()->components())
            if (c->GetTypeInfo().name == o.type) comp = c.get();
        if (!comp) {
            Report("override of " + o.type + ": no such component");
            continue;
        }
        if (!o.values->is_object()) {
            Report("override of " + o.type + ": expected an object");
            continue;
        }
        if (o.fieldsFor != &comp->GetTypeInfo()) {
            o.fields = PlanFieldsOf(comp->GetTypeInfo(), *o.values);
            o.fieldsFor = &comp->GetTypeInfo();
        }
        ApplyFields(comp, o.fields, where);
    }
    if (pn.components.present) AddComponents(go, pn.components);
    if (pn.kids.size() > 1) go->ReserveChildren(pn.kids.size());
    for (auto& kid : pn.kids) Node(kid, go->transform(), *where_);
    return go;
}

GameObject* BuildContext::Node(const PlanNode& pn, Transform* parent, const std::string& path) {
    if (pn.kind == PlanNode::Kind::NotObject) {
        where_ = &path;
        Report("object entry is not a JSON object");
        return nullptr;
    }
    if (pn.kind == PlanNode::Kind::Nested) return Nested(pn, parent, path);
    GameObject* go = GameObject::Create(pn.name, parent);
    if (!root_) root_ = go;
    // The plan's path, unless this part hangs below a nested template's root.
    const std::string* here =
        &path == pn.madeFrom ? &pn.here : session_.Keep(path, pn.name);
    where_ = here;
    ApplyPlacement(go, pn.placement);
    if (pn.components.present) AddComponents(go, pn.components);
    if (pn.children == PlanNode::Part::Invalid) {
        where_ = here;
        Report("children: expected a list");
    }
    if (pn.kids.size() > 1) go->ReserveChildren(pn.kids.size());
    for (auto& kid : pn.kids) Node(kid, go->transform(), *here);
    return go;
}

BuildContext& BuildSession::NewContext(const std::string* file, int depth) {
    if (contextsUsed < contexts.size()) {
        BuildContext& c = contexts[contextsUsed++];
        c.Reset(file, depth);
        return c;
    }
    ++contextsUsed;
    return contexts.emplace_back(file, *this, depth);
}

void BuildSession::Finish() {
    for (size_t i = 0; i < deferred.size(); ++i) {
        deferred[i].context->where_ = deferred[i].where;
        deferred[i].fn();
    }
}

// Awake and OnEnable wait until the tree is built and bound.
struct Construction {
    Construction() { Runtime::Get().BeginConstruction(); }
    ~Construction() { Runtime::Get().EndConstruction(); }
};

GameObject* BuildTree(BuildSession& session, PrefabPlan& plan, Transform* parent, const std::string& file) {
    GameObject* go = nullptr;
    {
        Construction c;
        go = session.NewContext(&file, 0).Node(plan.Root(), parent, kNoPath);
        session.Finish();
    }
    if (go) go->AwakeConstructedTree();
    return go;
}
} // namespace

GameObject* PrefabLoader::Build(const json& root, Transform* parent, const std::string& file) {
    SessionLease lease;
    return BuildTree(*lease, (*lease).Use(root), parent, file);
}

GameObject* PrefabLoader::Instantiate(const Prefab& prefab, Transform* parent) {
    SessionLease lease;
    return BuildTree(*lease, (*lease).Use(prefab), parent, prefab.address);
}

bool PrefabLoader::BuildScene(const std::string& address, Scene& scene) {
    std::string file = address;
    if (file.size() < 6 || file.compare(file.size() - 6, 6, ".scene") != 0) file += ".scene";
    // Parsed once like a template: the home is loaded again after every level.
    const Prefab* parsed = AssetDatabase::Load<Prefab>(file);
    if (!parsed) return false;
    struct Hold {
        std::string file;
        ~Hold() { AssetDatabase::Release<Prefab>(file); }
    } hold{file};
    const json& j = parsed->root;
    if (j.contains("objects") && !j["objects"].is_array()) {
        Log::Error(file + ": objects: expected a list");
        return false;
    }
    std::vector<GameObject*> roots;
    SessionLease lease;
    BuildSession& session = *lease;
    {
        Construction c;
        for (auto& pn : session.Use(*parsed).SceneObjects()) {
            BuildContext& ctx = session.NewContext(&file, 0);
            ctx.sceneRoots_ = &scene.roots();
            if (GameObject* go = ctx.Node(pn, nullptr, kNoPath)) roots.push_back(go);
        }
        session.Finish();
    }
    for (auto* go : roots)
        if (go->IsAlive()) go->AwakeConstructedTree();
    return true;
}

} // namespace engine
