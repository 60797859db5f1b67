#pragma once
#include <cstddef>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/FieldCodecFwd.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Reads one content value into a field of type T; false with `error` set when the value does not fit.
// Write sets `out` to the value's content form. The bodies that touch the JSON library are in
// FieldCodec.cpp, so a component's .cpp compiles its reflection without that library.
// A codec with Plain(j) reads `j` into a value that depends on nothing else (not on the field's old
// value, no assets, no objects) when Plain(j) is true and the read succeeds: templates then decode
// it once and copy the result into every instance.

template <>
struct FieldCodec<bool> {
    static bool Plain(const nlohmann::json&) { return true; }
    static bool Read(bool& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const bool& v, nlohmann::json& out);
};

// Defined in FieldCodec.cpp for the standard integer types.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Plain(const nlohmann::json&) { return true; }
    static bool Read(T& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const T& v, nlohmann::json& out);
};

// Defined in FieldCodec.cpp for float, double and long double.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Plain(const nlohmann::json&) { return true; }
    static bool Read(T& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const T& v, nlohmann::json& out);
};

template <>
struct FieldCodec<std::string> {
    static bool Plain(const nlohmann::json&) { return true; }
    static bool Read(std::string& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const std::string& v, nlohmann::json& out);
};

namespace codec {
// The JSON side of the codecs below, out of line.
bool IsNull(const nlohmann::json& j);
// A name of the table or a number; false with `err` set otherwise.
bool ReadEnum(int64_t& out, const nlohmann::json& j, const EnumTable& table, std::string& err);
void WriteText(const std::string& text, nlohmann::json& out);
// The size of a list; false with `err` set when `j` is not one.
bool ListSize(const nlohmann::json& j, size_t& size, std::string& err);
const nlohmann::json& ListItem(const nlohmann::json& j, size_t i);
void MakeList(nlohmann::json& out);
// Appends a null item to the list `out` and returns it.
nlohmann::json& AppendItem(nlohmann::json& out);
// A reference "@path": false with `err` set when `j` is neither null nor one; `path` stays empty for null.
bool ReadRefPath(const nlohmann::json& j, bool& isNull, std::string& path, std::string& err);
// "@name" for a set reference, null otherwise.
void WriteRefName(const std::string* name, nlohmann::json& out);
// A load context for decoding plain values ahead, outside any load.
LoadContext& NoLoadContext();
} // namespace codec

template <NamedEnum E>
struct FieldCodec<E> {
    static bool Plain(const nlohmann::json&) { return true; }
    static bool Read(E& out, const nlohmann::json& j, LoadContext&, std::string& err) {
        int64_t v = 0;
        if (!codec::ReadEnum(v, j, EnumInfo<E>(), err)) return false;
        out = static_cast<E>(v);
        return true;
    }
    static void Write(const E& v, nlohmann::json& out) { codec::WriteText(EnumName(v), out); }
};

// Defined in FieldCodec.cpp for 1 to 4 components.
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Plain(const nlohmann::json&) { return true; }
    static bool Read(V& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const V& v, nlohmann::json& out);
};

template <>
struct FieldCodec<Color> {
    static bool Plain(const nlohmann::json&) { return true; }
    static bool Read(Color& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const Color& v, nlohmann::json& out);
};

template <class T>
concept PlainFieldCodec = requires(const nlohmann::json& j) {
    { FieldCodec<T>::Plain(j) } -> std::same_as<bool>;
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Plain(const nlohmann::json& j)
        requires PlainFieldCodec<T>
    {
        size_t n = 0;
        std::string err;
        if (!codec::ListSize(j, n, err)) return true; // no list: it fails the same way each time
        for (size_t i = 0; i < n; ++i)
            if (!FieldCodec<T>::Plain(codec::ListItem(j, i))) return false;
        return true;
    }
    static bool Read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        size_t n = 0;
        if (!codec::ListSize(j, n, err)) return false;
        out.clear();
        out.resize(n);
        for (size_t i = 0; i < n; ++i)
            if (!FieldCodec<T>::Read(out[i], codec::ListItem(j, i), ctx, err)) return err = "item " + std::to_string(i) + ": " + err, false;
        return true;
    }
    static void Write(const std::vector<T>& v, nlohmann::json& out) {
        codec::MakeList(out);
        for (auto& x : v) FieldCodec<T>::Write(x, codec::AppendItem(out));
    }
};

// References to objects of the same prefab: "@path" from the prefab root; bound once all exist.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        bool isNull = false;
        std::string path;
        if (!codec::ReadRefPath(j, isNull, path, err)) return false;
        if (isNull) return out.Reset(), true;
        Bind(out, std::make_shared<const std::string>(std::move(path)), ctx);
        return true;
    }
    // The path read once; each instance binds its own field to it.
    static std::function<void(Ref<T>&, LoadContext&)> Prepare(const nlohmann::json& j) {
        bool isNull = false;
        std::string path, err;
        if (!codec::ReadRefPath(j, isNull, path, err)) return {};
        if (isNull) return [](Ref<T>& out, LoadContext&) { out.Reset(); };
        return [path = std::make_shared<const std::string>(std::move(path))](Ref<T>& out, LoadContext& ctx) {
            Bind(out, path, ctx);
        };
    }
    // Bound once every object of the prefab exists.
    static void Bind(Ref<T>& out, std::shared_ptr<const std::string> path, LoadContext& ctx) {
        Ref<T>* slot = &out;
        ctx.Defer([slot, path = std::move(path), &ctx] {
            std::string e;
            GameObject* go = ctx.ResolvePath(*path, e);
            if (!go) return ctx.Report("broken reference @" + *path + ": " + e);
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = Ref<T>(go);
            } else {
                T* c = go->GetComponent<T>();
                if (!c) return ctx.Report("broken reference @" + *path + ": no component of the field's type");
                *slot = Ref<T>(c);
            }
        });
    }
    static void Write(const Ref<T>& v, nlohmann::json& out) { codec::WriteRefName(v ? &v->name() : nullptr, out); }
};

} // namespace engine
