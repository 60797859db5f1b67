#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/FieldCodecFwd.h"

namespace engine {

class LoadContext;

// What a surface looks like: shader name, colour, main texture (address) with tiling and offset,
// and named vector parameters for custom passes ("_offset"). A value type: each renderer owns its copy.
// JSON: {"shader", "color", "mainTexture", "tiling": [x, y], "offset": [x, y], "vectors": {"_offset": [4 numbers]}}
struct Material {
    std::string shader = "Lit";
    Color color;
    std::string mainTexture;
    glm::vec2 mainTextureScale{1, 1};
    glm::vec2 mainTextureOffset{0, 0};
    std::map<std::string, glm::vec4> vectors;

    void SetVector(const std::string& name, const glm::vec4& v) { vectors[name] = v; }
    glm::vec4 GetVector(const std::string& name) const;

    // False with `error` set when the JSON is not a material.
    static bool FromJson(const nlohmann::json& j, Material& out, std::string& error);
    nlohmann::json ToJson() const;
};

// Teaches the asset database to load .mat JSON files.
void RegisterMaterialAssetLoaders();

// A material field takes an inline object or the address of a .mat file (copied, so it stays the field's own).
template <>
struct FieldCodec<Material> {
    // An inline material decodes alone; an address is loaded at each read.
    static bool Plain(const nlohmann::json& j);
    static bool Read(Material& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);
    static void Write(const Material& v, nlohmann::json& out);
};

} // namespace engine
