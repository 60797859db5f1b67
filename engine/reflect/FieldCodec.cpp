/*
 * Holds the code that converts field values to and from JSON, so that the header gets by with the
 * library's forward declarations. Each Read checks the JSON type first and reports a misfit
 * through `err` and a false result; each Write replaces what `out` held. The helpers in the codec
 * namespace do the same work for the templates left in the header: enumerations, lists and
 * references. Templates defined here are usable elsewhere only for the types instantiated
 * explicitly below them.
 */
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Reflect.h"

#include <nlohmann/json.hpp>

namespace engine {

bool FieldCodec<bool>::Read(bool& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    // The comma expression sets the message and then yields false; the other readers here return
    // their errors the same way.
    if (!j.is_boolean()) return err = "expected true or false", false;
    out = j.get<bool>();
    return true;
}
void FieldCodec<bool>::Write(const bool& v, nlohmann::json& out) { out = v; }

template <class T>
bool FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::Read(
    T& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    if (j.is_number_integer()) return out = j.get<T>(), true;
    // A number written with a decimal point passes when the cast to an integer loses nothing: 3.0
    // reads as 3, while 3.5 is refused.
    if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int64_t>(j.get<double>())))
        return out = static_cast<T>(j.get<double>()), true;
    return err = "expected a whole number", false;
}
template <class T>
void FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::Write(const T& v,
                                                                                                nlohmann::json& out) {
    out = v;
}
// The list names the built-in types rather than the fixed-width aliases, since long and long long
// are distinct types even where their sizes match. A field of an integer type not listed here
// would fail to link.
template struct FieldCodec<char>;
template struct FieldCodec<signed char>;
template struct FieldCodec<unsigned char>;
template struct FieldCodec<short>;
template struct FieldCodec<unsigned short>;
template struct FieldCodec<int>;
template struct FieldCodec<unsigned>;
template struct FieldCodec<long>;
template struct FieldCodec<unsigned long>;
template struct FieldCodec<long long>;
template struct FieldCodec<unsigned long long>;

template <class T>
bool FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>>::Read(T& out, const nlohmann::json& j, LoadContext&,
                                                                        std::string& err) {
    // Whole numbers pass too, so 2 is as good as 2.0.
    if (!j.is_number()) return err = "expected a number", false;
    out = j.get<T>();
    return true;
}
template <class T>
void FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>>::Write(const T& v, nlohmann::json& out) {
    out = v;
}
template struct FieldCodec<float>;
template struct FieldCodec<double>;
template struct FieldCodec<long double>;

bool FieldCodec<std::string>::Read(std::string& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    if (!j.is_string()) return err = "expected a text", false;
    out = j.get<std::string>();
    return true;
}
void FieldCodec<std::string>::Write(const std::string& v, nlohmann::json& out) { out = v; }

template <int N>
bool FieldCodec<glm::vec<N, float, glm::defaultp>>::Read(V& out, const nlohmann::json& j, LoadContext&,
                                                         std::string& err) {
    // The length must match exactly: a vec3 field refuses both [1, 2] and [1, 2, 3, 4].
    if (!j.is_array() || j.size() != static_cast<size_t>(N)) return err = "expected " + std::to_string(N) + " numbers", false;
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return err = "expected numbers", false;
        // Components are stored as they are checked, so after a failure the earlier ones may
        // already be new: [1, 2, "x"] sets the first two.
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}
template <int N>
void FieldCodec<glm::vec<N, float, glm::defaultp>>::Write(const V& v, nlohmann::json& out) {
    // Starting from an empty array drops whatever `out` held, since push_back would otherwise add
    // to an existing list.
    out = nlohmann::json::array();
    for (int i = 0; i < N; ++i) out.push_back(v[i]);
}
template struct FieldCodec<glm::vec<1, float, glm::defaultp>>;
template struct FieldCodec<glm::vec<2, float, glm::defaultp>>;
template struct FieldCodec<glm::vec<3, float, glm::defaultp>>;
template struct FieldCodec<glm::vec<4, float, glm::defaultp>>;

bool FieldCodec<Color>::Read(Color& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    // A text that does not parse falls through to the last error, as it is no array either.
    if (j.is_string() && Color::Parse(j.get<std::string>(), out)) return true;
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so three numbers give an opaque colour: [1, 0, 0] becomes 1, 0, 0, 1.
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
void FieldCodec<Color>::Write(const Color& v, nlohmann::json& out) { out = v.ToHex(); }

namespace codec {

bool IsNull(const nlohmann::json& j) { return j.is_null(); }

bool ReadEnum(int64_t& out, const nlohmann::json& j, const EnumTable& table, std::string& err) {
    if (j.is_string()) {
        if (table.Parse(j.get<std::string>(), out)) return true;
        return err = "unknown " + table.typeName + " value " + j.get<std::string>(), false;
    }
    // A number is taken as it stands, without looking for it in the table.
    if (j.is_number_integer()) return out = j.get<int64_t>(), true;
    return err = "expected a name of " + table.typeName, false;
}

void WriteText(const std::string& text, nlohmann::json& out) { out = text; }

bool ListSize(const nlohmann::json& j, size_t& size, std::string& err) {
    if (!j.is_array()) return err = "expected a list", false;
    size = j.size();
    return true;
}

// Takes no error path: `j` must be a list and `i` below the size that ListSize gave.
const nlohmann::json& ListItem(const nlohmann::json& j, size_t i) { return j[i]; }

void MakeList(nlohmann::json& out) { out = nlohmann::json::array(); }

nlohmann::json& AppendItem(nlohmann::json& out) {
    // The reference returned points into the list, and a later append may move the items, so the
    // caller fills this one before asking for the next.
    out.push_back(nullptr);
    return out.back();
}

bool ReadRefPath(const nlohmann::json& j, bool& isNull, std::string& path, std::string& err) {
    // Null is a valid reference to nothing, so it succeeds and leaves `path` as the caller passed
    // it.
    isNull = j.is_null();
    if (isNull) return true;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "@arm/hand" gives the path "arm/hand".
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) return err = "expected a reference \"@path\"", false;
    path = j.get<std::string>().substr(1);
    return true;
}

LoadContext& NoLoadContext() {
    // It has no state, so a single shared instance will do. Deferred work is dropped and reports
    // go nowhere, so it suits only codecs that do not use their context; a reference read through
    // it would stay unbound.
    struct None final : LoadContext {
        GameObject* ResolvePath(const std::string&, std::string& error) override { return error = "no objects here", nullptr; }
        void Defer(std::function<void()>) override {}
        void Report(const std::string&) override {}
    };
    static None none;
    return none;
}

void WriteRefName(const std::string* name, nlohmann::json& out) {
    // A default-constructed value is JSON null, the form ReadRefPath reads back as an unset
    // reference.
    out = name ? nlohmann::json("@" + *name) : nlohmann::json();
}

std::function<nlohmann::json(const Component*)> Getter(std::function<void(const Component*, nlohmann::json&)> write) {
    // The closure owns the writer and starts each call from a fresh null value, so nothing carries
    // over between calls.
    return [write = std::move(write)](const Component* c) {
        nlohmann::json out;
        write(c, out);
        return out;
    };
}

template <class A>
void ReadMethodArgumentAs(const nlohmann::json& j, A& out) {
    // Unlike the codecs above, there is no check or message here: the library throws when the
    // value's type does not convert to A.
    out = j.get<A>();
}
// Only these argument types can be linked from other sources; a method taking another type needs
// its own line here.
template void ReadMethodArgumentAs(const nlohmann::json&, bool&);
template void ReadMethodArgumentAs(const nlohmann::json&, int&);
template void ReadMethodArgumentAs(const nlohmann::json&, unsigned&);
template void ReadMethodArgumentAs(const nlohmann::json&, long&);
template void ReadMethodArgumentAs(const nlohmann::json&, long long&);
template void ReadMethodArgumentAs(const nlohmann::json&, float&);
template void ReadMethodArgumentAs(const nlohmann::json&, double&);
template void ReadMethodArgumentAs(const nlohmann::json&, std::string&);

} // namespace codec
} // namespace engine
