#include "engine/assets/PrefabLoader.h"

#include <cctype>
#include <fstream>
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

class BuildContext;

// Everything one instantiation needs until its late bindings have run.
struct BuildSession {
    std::vector<std::function<void()>> deferred;
    std::vector<std::unique_ptr<BuildContext>> contexts;
    BuildContext& NewContext(std::string file, int depth);
    void Finish() {
        for (size_t i = 0; i < deferred.size(); ++i) deferred[i]();
    }
};

// One prefab's view while building: its file, its root, and the session's late bindings.
class BuildContext final : public LoadContext {
public:
    BuildContext(std::string file, BuildSession& session, int depth)
        : file_(std::move(file)), session_(session), depth_(depth) {}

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
    void Defer(std::function<void()> fn) override {
        std::string where = where_;
        session_.deferred.push_back([this, fn = std::move(fn), where] {
            where_ = where;
            fn();
        });
    }
    void Report(const std::string& message) override { Log::Error(file_ + ": " + where_ + ": " + message); }

    GameObject* Node(const json& j, Transform* parent, const std::string& path);

    GameObject* root_ = nullptr;
    const std::vector<Transform*>* sceneRoots_ = nullptr;

private:
    void ApplyPlacement(GameObject* go, const json& j);
    void AddComponents(GameObject* go, const json& list);
    void ApplyFields(Component* c, const json& values, const std::string& where, LoadContext& ctx);
    GameObject* Nested(const json& j, Transform* parent, const std::string& path);

    std::string file_;
    BuildSession& session_;
    int depth_;
    std::string where_;
};

bool ReadVec3(const json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

void BuildContext::ApplyPlacement(GameObject* go, const json& j) {
    Transform* t = go->transform();
    glm::vec3 v;
    if (j.contains("position")) {
        if (ReadVec3(j["position"], v)) t->SetLocalPosition(v);
        else Report("position: expected 3 numbers");
    }
    if (j.contains("rotation")) {
        if (ReadVec3(j["rotation"], v)) t->SetLocalEulerAngles(v);
        else Report("rotation: expected 3 numbers");
    }
    if (j.contains("scale")) {
        if (ReadVec3(j["scale"], v)) t->SetLocalScale(v);
        else if (j["scale"].is_number()) t->SetLocalScale(glm::vec3(j["scale"].get<float>()));
        else Report("scale: expected 3 numbers");
    }
    if (j.contains("tag") && j["tag"].is_string()) go->SetTag(j["tag"].get<std::string>());
    if (j.contains("layer") && j["layer"].is_number_integer()) go->layer = j["layer"].get<int>();
    if (j.contains("active") && j["active"].is_boolean()) go->SetActive(j["active"].get<bool>());
}

void BuildContext::ApplyFields(Component* c, const json& values, const std::string& where, LoadContext& ctx) {
    const TypeInfo& info = c->GetTypeInfo();
    for (auto& [key, value] : values.items()) {
        if (key == "type") continue; // the component's kind
        const FieldInfo* f = info.FindField(key);
        // A field that shares a name with the kind key ("type") is written by its serialized name ("m_Type").
        if (!f && key.size() > 2 && key.rfind("m_", 0) == 0) {
            std::string plain = key.substr(2);
            plain[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(plain[0])));
            f = info.FindField(plain);
        }
        where_ = where;
        if (!f) {
            Report("unknown field " + info.name + "." + key);
            continue;
        }
        std::string err;
        if (!f->set(c, value, ctx, err)) Report(info.name + "." + key + ": " + err);
    }
}

void BuildContext::AddComponents(GameObject* go, const json& list) {
    if (!list.is_array()) return Report("components: expected a list");
    for (auto& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Report("component without a type");
            continue;
        }
        const std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = ComponentRegistry::Find(type);
        if (type == "Transform") continue;
        if (!info || !info->add) {
            Report("unknown component type " + type);
            continue;
        }
        Component* c = info->add(*go);
        if (c) ApplyFields(c, cj, where_, *this);
    }
}

GameObject* BuildContext::Nested(const json& j, Transform* parent, const std::string& path) {
    const std::string address = j["prefab"].is_string() ? j["prefab"].get<std::string>() : "";
    if (depth_ >= kMaxNesting) {
        Report("prefab nesting deeper than " + std::to_string(kMaxNesting) + " (a cycle?): " + address);
        return nullptr;
    }
    Prefab* nested = AssetDatabase::Load<Prefab>(address);
    if (!nested) {
        Report("missing prefab " + address);
        return nullptr;
    }
    BuildContext& inner = session_.NewContext(address, depth_ + 1);
    GameObject* go = inner.Node(nested->root, parent, "");
    AssetDatabase::Release<Prefab>(address); // the instance keeps no hold on a nested template
    if (!go) return nullptr;
    if (!root_) root_ = go;
    if (j.contains("name") && j["name"].is_string()) go->SetName(j["name"].get<std::string>());
    where_ = path.empty() ? go->name() : path + "/" + go->name();
    ApplyPlacement(go, j);
    if (j.contains("overrides")) {
        const json& ov = j["overrides"];
        if (!ov.is_object()) {
            Report("overrides: expected an object");
        } else {
            for (auto& [key, values] : ov.items()) {
                // "Type" for the nested root, "Child/Path:Type" for a descendant.
                std::string objPath, type = key;
                if (auto colon = key.rfind(':'); colon != std::string::npos) {
                    objPath = key.substr(0, colon);
                    type = key.substr(colon + 1);
                }
                Transform* target = go->transform()->Find(objPath);
                const std::string where = where_ + (objPath.empty() ? "" : "/" + objPath);
                if (!target) {
                    Report("override target " + objPath + " not found");
                    continue;
                }
                Component* comp = nullptr;
                for (auto& c : target->gameObject()->components())
                    if (c->GetTypeInfo().name == type) comp = c.get();
                if (!comp) {
                    Report("override of " + type + ": no such component");
                    continue;
                }
                if (!values.is_object()) {
                    Report("override of " + type + ": expected an object");
                    continue;
                }
                ApplyFields(comp, values, where, *this);
            }
        }
    }
    if (j.contains("components")) AddComponents(go, j["components"]);
    if (j.contains("children") && j["children"].is_array())
        for (auto& cj : j["children"]) Node(cj, go->transform(), where_);
    return go;
}

GameObject* BuildContext::Node(const json& j, Transform* parent, const std::string& path) {
    if (!j.is_object()) {
        where_ = path;
        Report("object entry is not a JSON object");
        return nullptr;
    }
    if (j.contains("prefab")) return Nested(j, parent, path);
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    GameObject* go = GameObject::Create(name, parent);
    if (!root_) root_ = go;
    where_ = path.empty() ? name : path + "/" + name;
    const std::string here = where_;
    ApplyPlacement(go, j);
    if (j.contains("components")) AddComponents(go, j["components"]);
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            where_ = here;
            Report("children: expected a list");
        } else {
            for (auto& cj : j["children"]) Node(cj, go->transform(), here);
        }
    }
    return go;
}

BuildContext& BuildSession::NewContext(std::string file, int depth) {
    contexts.push_back(std::make_unique<BuildContext>(std::move(file), *this, depth));
    return *contexts.back();
}

// Awake and OnEnable wait until the tree is built and bound.
struct Construction {
    Construction() { Runtime::Get().BeginConstruction(); }
    ~Construction() { Runtime::Get().EndConstruction(); }
};
} // namespace

GameObject* PrefabLoader::Build(const json& root, Transform* parent, const std::string& file) {
    BuildSession session;
    GameObject* go = nullptr;
    {
        Construction c;
        go = session.NewContext(file, 0).Node(root, parent, "");
        session.Finish();
    }
    if (go) go->AwakeConstructedTree();
    return go;
}

GameObject* PrefabLoader::Instantiate(const Prefab& prefab, Transform* parent) {
    return Build(prefab.root, parent, prefab.address);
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
    static const json kNoObjects = json::array();
    const json& objects = j.contains("objects") ? j["objects"] : kNoObjects;
    if (!objects.is_array()) {
        Log::Error(file + ": objects: expected a list");
        return false;
    }
    std::vector<GameObject*> roots;
    BuildSession session;
    {
        Construction c;
        for (auto& oj : objects) {
            BuildContext& ctx = session.NewContext(file, 0);
            ctx.sceneRoots_ = &scene.roots();
            if (GameObject* go = ctx.Node(oj, nullptr, "")) roots.push_back(go);
        }
        session.Finish();
    }
    for (auto* go : roots)
        if (go->IsAlive()) go->AwakeConstructedTree();
    return true;
}

} // namespace engine
