#pragma once
#include <cstddef>
#include <cstdint>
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

template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const bool& v, nlohmann::json& out);
};

// Defined in FieldCodec.cpp for the standard integer types.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(T& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const T& v, nlohmann::json& out);
};

// Defined in FieldCodec.cpp for float, double and long double.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(T& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const T& v, nlohmann::json& out);
};

template <>
struct FieldCodec<std::string> {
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
} // namespace codec

template <NamedEnum E>
struct FieldCodec<E> {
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
    static bool Read(V& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const V& v, nlohmann::json& out);
};

template <>
struct FieldCodec<Color> {
    static bool Read(Color& out, const nlohmann::json& j, LoadContext&, std::string& err);
    static void Write(const Color& v, nlohmann::json& out);
};

template <class T>
struct FieldCodec<std::vector<T>> {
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
        Ref<T>* slot = &out;
        ctx.Defer([slot, path, &ctx] {
            std::string e;
            GameObject* go = ctx.ResolvePath(path, e);
            if (!go) return ctx.Report("broken reference @" + path + ": " + e);
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = Ref<T>(go);
            } else {
                T* c = go->GetComponent<T>();
                if (!c) return ctx.Report("broken reference @" + path + ": no component of the field's type");
                *slot = Ref<T>(c);
            }
        });
        return true;
    }
    static void Write(const Ref<T>& v, nlohmann::json& out) { codec::WriteRefName(v ? &v->name() : nullptr, out); }
};

} // namespace engine
