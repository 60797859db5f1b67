/*
 * Gives generic code the names of an enumeration's values, to turn values into text and back.
 * POPTOWN_ENUM defines a function that takes a pointer to the enumeration and returns its table;
 * argument-dependent lookup finds it from the enumeration's own namespace. The concept tests for
 * that function, and the templates reach the table through it.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/ForEach.h"

namespace engine {

// Names of an enumeration's values, declared with POPTOWN_ENUM next to the enumeration.
struct EnumTable {
    std::string typeName;
    std::vector<std::pair<std::string, int64_t>> values;

    // When two names share a value, the first declared wins. The pointer leads into the table;
    // null means the value has no name.
    const std::string* NameOf(int64_t v) const {
        for (auto& [n, x] : values)
            if (x == v) return &n;
        return nullptr;
    }
    // The match is exact, case included; `out` keeps its value when the name is unknown.
    bool Parse(std::string_view name, int64_t& out) const {
        for (auto& [n, x] : values)
            if (n == name) {
                out = x;
                return true;
            }
        return false;
    }
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    { PoptownEnumTable(e) } -> std::same_as<const EnumTable&>;
};

template <NamedEnum E>
const EnumTable& EnumInfo() {
    // The null pointer only picks the overload by its type and is not read.
    return PoptownEnumTable(static_cast<E*>(nullptr));
}

template <NamedEnum E>
std::string EnumName(E value) {
    const std::string* n = EnumInfo<E>().NameOf(static_cast<int64_t>(value));
    // A value without a name comes out as its number, such as "7".
    return n ? *n : std::to_string(static_cast<int64_t>(value));
}

template <NamedEnum E>
bool EnumParse(std::string_view name, E& out) {
    int64_t v = 0;
    if (!EnumInfo<E>().Parse(name, v)) return false;
    out = static_cast<E>(v);
    return true;
}

} // namespace engine

// For a value Red of type Paint this yields {"Red", static_cast<int64_t>(Paint::Red)}, with the
// comma that parts it from the next entry.
#define POPTOWN_ENUM_ENTRY_(Type, v) {#v, static_cast<int64_t>(Type::v)},
// Declares the names of an enumeration's values; use at the namespace scope of the enumeration.
#define POPTOWN_ENUM(Type, ...)                                                                   \
    inline const ::engine::EnumTable& PoptownEnumTable(Type*) {                                  \
        static const ::engine::EnumTable table{#Type, {POPTOWN_FOR_EACH_ARG(POPTOWN_ENUM_ENTRY_, Type, __VA_ARGS__)}}; \
        return table;                                                                             \
    }

