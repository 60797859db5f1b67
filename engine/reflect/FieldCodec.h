#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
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

template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const nlohmann::json& j, LoadContext&, std::string& err) {
        if (!j.is_boolean()) return err = "expected true or false", false;
        out = j.get<bool>();
        return true;
    }
    static nlohmann::json Write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(T& out, const nlohmann::json& j, LoadContext&, std::string& err) {
        if (j.is_number_integer()) return out = j.get<T>(), true;
        if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int64_t>(j.get<double>())))
            return out = static_cast<T>(j.get<double>()), true;
        return err = "expected a whole number", false;
    }
    static nlohmann::json Write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(T& out, const nlohmann::json& j, LoadContext&, std::string& err) {
        if (!j.is_number()) return err = "expected a number", false;
        out = j.get<T>();
        return true;
    }
    static nlohmann::json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& out, const nlohmann::json& j, LoadContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a text", false;
        out = j.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static bool Read(E& out, const nlohmann::json& j, LoadContext&, std::string& err) {
        if (j.is_string()) {
            if (EnumParse(j.get<std::string>(), out)) return true;
            return err = "unknown " + EnumInfo<E>().typeName + " value " + j.get<std::string>(), false;
        }
        if (j.is_number_integer()) return out = static_cast<E>(j.get<int64_t>()), true;
        return err = "expected a name of " + EnumInfo<E>().typeName, false;
    }
    static nlohmann::json Write(const E& v) { return EnumName(v); }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(V& out, const nlohmann::json& j, LoadContext&, std::string& err) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N)) return err = "expected " + std::to_string(N) + " numbers", false;
        for (int i = 0; i < N; ++i) {
            if (!j[static_cast<size_t>(i)].is_number()) return err = "expected numbers", false;
            out[i] = j[static_cast<size_t>(i)].get<float>();
        }
        return true;
    }
    static nlohmann::json Write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <>
struct FieldCodec<Color> {
    static bool Read(Color& out, const nlohmann::json& j, LoadContext&, std::string& err) {
        if (j.is_string() && Color::Parse(j.get<std::string>(), out)) return true;
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float v[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return err = "expected a colour", false;
                v[i] = j[i].get<float>();
            }
            out = {v[0], v[1], v[2], v[3]};
            return true;
        }
        return err = "expected a colour \"#rrggbb\"", false;
    }
    static nlohmann::json Write(const Color& v) { return v.ToHex(); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected a list", false;
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::Read(out[i], j[i], ctx, err)) return err = "item " + std::to_string(i) + ": " + err, false;
        return true;
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& x : v) a.push_back(FieldCodec<T>::Write(x));
        return a;
    }
};

// References to objects of the same prefab: "@path" from the prefab root; bound once all exist.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
        if (j.is_null()) return out.Reset(), true;
        if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) return err = "expected a reference \"@path\"", false;
        std::string path = j.get<std::string>().substr(1);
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
    static nlohmann::json Write(const Ref<T>& v) { return v ? nlohmann::json("@" + v->name()) : nlohmann::json(); }
};

} // namespace engine
