#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/assets/ContentWatch.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Application.h"
#include "engine/core/FileStamp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct Entry {
    std::shared_ptr<void> asset;
    int refs = 0;
};
// Loaded assets by type and address: looked up at every load and release (each instance of a
// template, each nested one), so hashed and found without copying the address.
using CacheKey = std::pair<std::type_index, std::string>;
using CacheItem = std::pair<const CacheKey, Entry>;
struct Instance {
    Ref<GameObject> go;
    // The template's cache item: the instance's hold keeps it in the cache.
    CacheItem* prefab = nullptr;
};
struct CacheKeyHash {
    using is_transparent = void;
    size_t operator()(const CacheKey& k) const { return Of(k.first, k.second); }
    size_t operator()(const std::pair<std::type_index, std::string_view>& k) const { return Of(k.first, k.second); }
    static size_t Of(std::type_index type, std::string_view address) {
        return type.hash_code() * 31 + std::hash<std::string_view>{}(address);
    }
};
struct CacheKeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return a.first == b.first && std::string_view(a.second) == std::string_view(b.second);
    }
};
struct DbState {
    std::map<std::type_index, AssetDatabase::Loader> loaders;
    std::unordered_map<CacheKey, Entry, CacheKeyHash, CacheKeyEqual> cache;
    // The cache's items by asset, for releases by pointer (each effect clip's).
    std::unordered_map<const void*, CacheItem*> byAsset;
    // Asked by game code every frame (is this object an instance?), so hashed.
    std::unordered_map<const GameObject*, Instance> instances;
    std::set<std::type_index> keptTypes; // their assets outlive the unused-asset unload
};
DbState& Db() {
    static DbState s;
    return s;
}
// Counts the unused-asset unloads and resets, after which a cached asset may be gone.
uint64_t g_unloads = 0;

std::string Normalise(std::string address) {
    for (auto& c : address)
        if (c == '\\') c = '/';
    return address;
}
// The cache's key for an address, copied into `buffer` only when it has back-slashes.
std::pair<std::type_index, std::string_view> Lookup(std::type_index type, const std::string& address, std::string& buffer) {
    if (address.find('\\') == std::string::npos) return {type, address};
    buffer = Normalise(address);
    return {type, buffer};
}

// Loaded assets of the kept types that outlive the unused-asset unload, by type and address, with the
// stamp of the file they came from: the next scene mostly loads the same templates, clips and sounds
// again, and an unchanged file is neither read nor decoded again. Bounded by the size of their files;
// the least recently used go first.
class KeptAssets {
public:
    static constexpr size_t kBudgetBytes = size_t{8} << 20;
    using Key = std::pair<std::type_index, std::string>;

    std::shared_ptr<void> Find(const Key& key, const FileStamp& stamp) {
        auto it = kept_.find(key);
        if (it == kept_.end() || !(it->second.stamp == stamp)) return nullptr;
        it->second.used = ++clock_;
        return it->second.asset;
    }
    void Keep(const Key& key, const FileStamp& stamp, std::shared_ptr<void> asset) {
        const size_t bytes = static_cast<size_t>(stamp.size);
        if (bytes > kBudgetBytes) return;
        Drop(key);
        total_ += bytes;
        kept_.insert_or_assign(key, Kept{stamp, bytes, std::move(asset), ++clock_});
        while (total_ > kBudgetBytes) {
            auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                           [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
            Drop(oldest->first);
        }
    }
    void Clear() {
        kept_.clear();
        total_ = 0;
    }

private:
    void Drop(const Key& key) {
        if (auto it = kept_.find(key); it != kept_.end()) {
            total_ -= it->second.bytes;
            kept_.erase(it);
        }
    }
    struct Kept {
        FileStamp stamp;
        size_t bytes = 0;
        std::shared_ptr<void> asset;
        uint64_t used = 0;
    };
    std::unordered_map<Key, Kept, CacheKeyHash, CacheKeyEqual> kept_;
    size_t total_ = 0;
    uint64_t clock_ = 0;
};
KeptAssets& Kept() {
    static KeptAssets kept;
    return kept;
}

bool ReadFile(const fs::path& p, std::vector<uint8_t>& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
} // namespace

namespace {
bool Resolvable(const std::string& a) { return !a.empty() && a.find("..") == std::string::npos && a[0] != '/'; }

// Files found for addresses, remembered while the content folders' change notices say nothing changed
// below them: each scene looks up its templates and clips again after the unused-asset unload. The
// notices are read at the first lookup after an unload and then at most once a frame, so an edit on
// disk is seen by the next scene load.
class FoundFiles {
public:
    struct Found {
        fs::path file;
        FileStamp stamp;
    };
    // The remembered file for `a`, or null when it must be looked up on disk.
    const Found* Find(const std::string& a) {
        Refresh();
        if (!watch_->watching()) return nullptr;
        auto it = found_.find(a);
        return it == found_.end() ? nullptr : &it->second;
    }
    // What was found on disk: remembered while watched, else valid until the next lookup.
    const Found* Remember(const std::string& a, fs::path file, const FileStamp& stamp) {
        if (watch_ && watch_->watching())
            return &found_.insert_or_assign(a, Found{std::move(file), stamp}).first->second;
        last_ = Found{std::move(file), stamp};
        return &last_;
    }
    void AfterUnload() { checkNow_ = true; }
    void Reset() {
        watch_.reset();
        found_.clear();
    }

private:
    void Refresh() {
        const auto& roots = Application::contentRoots();
        if (!watch_ || !SameRoots(watch_->roots(), roots)) {
            found_.clear();
            watch_ = std::make_unique<ContentWatch>(roots);
        } else if (checkNow_ || Time::frameCount() != checkedFrame_) {
            if (watch_->Changed()) found_.clear();
        } else {
            return;
        }
        checkNow_ = false;
        checkedFrame_ = Time::frameCount();
    }
    static bool SameRoots(const std::vector<fs::path>& a, const std::vector<fs::path>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].native() != b[i].native()) return false;
        return true;
    }
    std::unique_ptr<ContentWatch> watch_;
    std::unordered_map<std::string, Found> found_;
    Found last_;
    bool checkNow_ = true;
    int64_t checkedFrame_ = -1;
};
FoundFiles& Files() {
    static FoundFiles found;
    return found;
}

// Resolve and the file's stamp in one look at the disk (or none): the first content root where the
// address is a regular file. Null when none holds it.
const FoundFiles::Found* ResolveStamped(const std::string& a) {
    if (!Resolvable(a)) return nullptr;
    if (const auto* f = Files().Find(a)) return f;
    std::string p;
    for (const auto& root : Application::contentRoots()) {
        const std::string& r = root.native();
        p.assign(r);
        if (!r.empty() && r.back() != '/') p += '/';
        p += a;
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        return Files().Remember(a, root / a, FileStamp::From(st));
    }
    return nullptr;
}

// The cache item of a loaded asset, with one reference more (loaded on the first); null when it
// cannot be loaded.
CacheItem* LoadItem(std::type_index type, const std::string& address) {
    auto& db = Db();
    std::string buffer;
    if (auto it = db.cache.find(Lookup(type, address, buffer)); it != db.cache.end()) {
        ++it->second.refs;
        return &*it;
    }
    const std::string a = Normalise(address);
    auto key = std::make_pair(type, a);
    auto loader = db.loaders.find(type);
    if (loader == db.loaders.end()) {
        Log::Error("AssetDatabase: no loader for the type of " + a);
        return nullptr;
    }
    const bool stamped = db.keptTypes.count(type) != 0;
    const FoundFiles::Found* found = ResolveStamped(a);
    if (!found) {
        Log::Error("AssetDatabase: missing address: " + a);
        return nullptr;
    }
    const FileStamp before = found->stamp;
    std::shared_ptr<void> asset = stamped ? Kept().Find(key, before) : nullptr;
    if (!asset) {
        const fs::path file = found->file; // the loader may look other addresses up
        asset = loader->second(a, file);
        if (!asset) return nullptr; // the loader logged why
        // Kept only when the file did not change while it was read.
        FileStamp after;
        if (stamped && FileStamp::Of(file, after) && after == before) Kept().Keep(key, before, asset);
    }
    auto [it, made] = db.cache.try_emplace(std::move(key));
    if (!made) db.byAsset.erase(it->second.asset.get());
    it->second.asset = std::move(asset);
    it->second.refs = 1;
    db.byAsset[it->second.asset.get()] = &*it;
    return &*it;
}

void ReleaseItem(CacheItem& item) {
    if (item.second.refs <= 0) {
        Log::Warning("AssetDatabase: release of an asset not held: " + item.first.second);
        return;
    }
    --item.second.refs;
}
} // namespace

fs::path AssetDatabase::Resolve(const std::string& address) {
    const auto* found = ResolveStamped(Normalise(address));
    return found ? found->file : fs::path();
}

bool AssetDatabase::StampOf(const std::string& address, FileStamp& stamp) {
    const auto* found = ResolveStamped(Normalise(address));
    if (found) stamp = found->stamp;
    return found != nullptr;
}

void AssetDatabase::AddLoader(std::type_index type, Loader loader) { Db().loaders[type] = std::move(loader); }

void AssetDatabase::KeepAfterUnload(std::type_index type) { Db().keptTypes.insert(type); }

void* AssetDatabase::LoadUntyped(std::type_index type, const std::string& address) {
    CacheItem* item = LoadItem(type, address);
    return item ? item->second.asset.get() : nullptr;
}

uint64_t AssetDatabase::UnloadCount() { return g_unloads; }

void AssetDatabase::ReleaseUntyped(std::type_index type, const std::string& address) {
    auto& db = Db();
    std::string buffer;
    auto it = db.cache.find(Lookup(type, address, buffer));
    if (it == db.cache.end() || it->second.refs <= 0) {
        Log::Warning("AssetDatabase: release of an asset not held: " + address);
        return;
    }
    // Kept without references until the unused-asset unload, so the next load of it is free.
    --it->second.refs;
}

void AssetDatabase::ReleaseAsset(const void* asset) {
    auto& db = Db();
    if (auto it = db.byAsset.find(asset); it != db.byAsset.end() && it->second->second.refs > 0) {
        --it->second->second.refs;
        return;
    }
    Log::Warning("AssetDatabase: release of an asset not held");
}

int AssetDatabase::RefCountUntyped(std::type_index type, const std::string& address) {
    auto& db = Db();
    std::string buffer;
    auto it = db.cache.find(Lookup(type, address, buffer));
    return it == db.cache.end() ? 0 : it->second.refs;
}

GameObject* AssetDatabase::Instantiate(const std::string& address, Transform* parent) {
    CacheItem* item = LoadItem(typeid(Prefab), address);
    if (!item) return nullptr;
    GameObject* go = PrefabLoader::Instantiate(*static_cast<Prefab*>(item->second.asset.get()), parent);
    if (!go) {
        ReleaseItem(*item);
        return nullptr;
    }
    // A record left by an instance that went with its scene may sit at the address the new object
    // reuses: its template's hold is given back before the record is replaced.
    auto& db = Db();
    auto [it, made] = db.instances.try_emplace(go);
    if (!made) ReleaseItem(*it->second.prefab);
    it->second = {Ref<GameObject>(go), item};
    return go;
}

namespace {
// The record of `go` if it is the object that record was made for. A record left by an instance that
// went with its scene stays until the unused-asset unload; an object built later at the same address
// is no instance: the stale record is dropped and its hold on its template given back.
auto FindInstance(DbState& db, const GameObject* go) {
    auto it = db.instances.find(go);
    if (it == db.instances.end() || it->second.go.get() == go) return it;
    CacheItem* stale = it->second.prefab;
    db.instances.erase(it);
    ReleaseItem(*stale);
    return db.instances.end();
}
} // namespace

void AssetDatabase::ReleaseInstance(GameObject* instance) {
    if (!instance) return;
    auto& db = Db();
    auto it = FindInstance(db, instance);
    if (it == db.instances.end()) {
        Log::Warning("AssetDatabase: release of an object that is no prefab instance: " + instance->name());
        Object::Destroy(instance);
        return;
    }
    CacheItem* prefab = it->second.prefab;
    db.instances.erase(it);
    Object::Destroy(instance);
    ReleaseItem(*prefab);
}

bool AssetDatabase::IsInstance(const GameObject* go) {
    auto& db = Db();
    return FindInstance(db, go) != db.instances.end();
}

std::vector<std::string> AssetDatabase::Held() {
    // In the order of type, then address.
    std::vector<const std::pair<const CacheKey, Entry>*> held;
    for (auto& kv : Db().cache)
        if (kv.second.refs > 0) held.push_back(&kv);
    std::sort(held.begin(), held.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::vector<std::string> out;
    for (auto* kv : held) out.push_back(kv->first.second + " x" + std::to_string(kv->second.refs));
    return out;
}

void AssetDatabase::UnloadUnusedAssets() {
    auto& db = Db();
    Files().AfterUnload();
    ++g_unloads;
    for (auto it = db.instances.begin(); it != db.instances.end();) {
        if (!it->second.go) {
            CacheItem* prefab = it->second.prefab;
            it = db.instances.erase(it);
            ReleaseItem(*prefab);
        } else {
            ++it;
        }
    }
    for (auto it = db.cache.begin(); it != db.cache.end();) {
        if (it->second.refs > 0) {
            ++it;
            continue;
        }
        db.byAsset.erase(it->second.asset.get());
        it = db.cache.erase(it);
    }
}

void AssetDatabase::ReportLeaks() {
    // Instances whose objects went with their scene were released by the unload.
    UnloadUnusedAssets();
    for (auto& line : Held()) Log::Warning("AssetDatabase: still held at exit: " + line);
}

void AssetDatabase::ResetForTests() {
    ++g_unloads;
    Files().Reset();
    Db().cache.clear();
    Db().byAsset.clear();
    Kept().Clear();
    Db().instances.clear();
}

void RegisterFileAssetLoaders() {
    AssetDatabase::RegisterLoader<TextAsset>([](const std::string& a, const fs::path& f) -> std::shared_ptr<TextAsset> {
        auto t = std::make_shared<TextAsset>();
        if (!ReadFile(f, t->bytes)) {
            Log::Error("AssetDatabase: cannot read " + a);
            return nullptr;
        }
        return t;
    });
    AssetDatabase::RegisterLoader<Prefab>([](const std::string& a, const fs::path& f) -> std::shared_ptr<Prefab> {
        std::vector<uint8_t> bytes;
        if (!ReadFile(f, bytes)) {
            Log::Error("AssetDatabase: cannot read " + a);
            return nullptr;
        }
        auto p = std::make_shared<Prefab>();
        p->address = a;
        p->root = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (p->root.is_discarded() || !p->root.is_object()) {
            Log::Error(a + ": not a JSON object");
            return nullptr;
        }
        return p;
    });
    // Templates and scenes: the next scene mostly builds the same ones again.
    AssetDatabase::KeepAfterUnload<Prefab>();
    SceneManager::SetBuilder([](const std::string& address, Scene& scene) {
        return PrefabLoader::BuildScene(address, scene);
    });
}

} // namespace engine
