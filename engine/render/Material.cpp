/*
 * Turns materials into JSON and back, and connects them to the asset database and to component
 * fields. FromJson is the shared parser: the loader calls it for material files and the field
 * codec for inline objects. A field given as a string is instead loaded by address and copied.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

// An unknown name gives (0, 0, 0, 0), the same as a stored zero vector, and adds no entry.
glm::vec4 Material::GetVector(const std::string& name) const {
    auto it = vectors.find(name);
    return it == vectors.end() ? glm::vec4(0) : it->second;
}

bool Material::FromJson(const nlohmann::json& j, Material& out, std::string& err) {
    if (!j.is_object()) return err = "expected a material object", false;
    // Parsed into a local and moved out at the end, so a failure leaves out untouched. Missing
    // keys take Material's defaults, not what out held before, and unknown keys are ignored.
    Material m;
    // The codecs require a load context; a material has no scene objects to refer to, so this one
    // refuses paths and ignores the rest.
    struct NoRefs final : LoadContext {
        GameObject* ResolvePath(const std::string&, std::string& e) override { return e = "no references in materials", nullptr; }
        void Defer(std::function<void()>) override {}
        void Report(const std::string&) override {}
    } ctx;
    if (j.contains("shader") && !FieldCodec<std::string>::Read(m.shader, j["shader"], ctx, err)) return err = "shader: " + err, false;
    if (j.contains("color") && !FieldCodec<Color>::Read(m.color, j["color"], ctx, err)) return err = "color: " + err, false;
    if (j.contains("mainTexture") && !FieldCodec<std::string>::Read(m.mainTexture, j["mainTexture"], ctx, err))
        return err = "mainTexture: " + err, false;
    if (j.contains("tiling") && !FieldCodec<glm::vec2>::Read(m.mainTextureScale, j["tiling"], ctx, err)) return err = "tiling: " + err, false;
    if (j.contains("offset") && !FieldCodec<glm::vec2>::Read(m.mainTextureOffset, j["offset"], ctx, err)) return err = "offset: " + err, false;
    if (j.contains("vectors")) {
        if (!j["vectors"].is_object()) return err = "vectors: expected an object", false;
        for (auto& [name, v] : j["vectors"].items()) {
            glm::vec4 x(0);
            if (!FieldCodec<glm::vec4>::Read(x, v, ctx, err)) return err = "vectors." + name + ": " + err, false;
            m.vectors[name] = x;
        }
    }
    out = std::move(m);
    return true;
}

nlohmann::json Material::ToJson() const {
    nlohmann::json j = {{"shader", shader}, {"color", color.ToHex()}, {"mainTexture", mainTexture}};
    FieldCodec<glm::vec2>::Write(mainTextureScale, j["tiling"]);
    FieldCodec<glm::vec2>::Write(mainTextureOffset, j["offset"]);
    // With no vectors the key is absent, which FromJson accepts.
    for (auto& [name, v] : vectors) FieldCodec<glm::vec4>::Write(v, j["vectors"][name]);
    return j;
}

void FieldCodec<Material>::Write(const Material& v, nlohmann::json& out) { out = v.ToJson(); }

bool FieldCodec<Material>::Plain(const nlohmann::json& j) { return !j.is_string(); }

bool FieldCodec<Material>::Read(Material& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    if (j.is_string()) {
        const std::string address = j.get<std::string>();
        const Material* m = AssetDatabase::Load<Material>(address);
        if (!m) return err = "no material at " + address, false;
        // Copied before Release gives up this function's hold on the asset; m must not be used
        // after it.
        out = *m;
        AssetDatabase::Release<Material>(address);
        return true;
    }
    return Material::FromJson(j, out, err);
}

void RegisterMaterialAssetLoaders() {
    AssetDatabase::RegisterLoader<Material>([](const std::string& address, const std::filesystem::path& file) -> std::shared_ptr<Material> {
        std::ifstream in(file);
        // With exceptions off, bad JSON comes back as a discarded value; a file that could not be
        // opened ends up the same way.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        auto m = std::make_shared<Material>();
        std::string err;
        if (j.is_discarded() || !Material::FromJson(j, *m, err)) {
            Log::Error(address + ": bad material: " + (j.is_discarded() ? std::string("not JSON") : err));
            return nullptr;
        }
        return m;
    });
}

} // namespace engine
