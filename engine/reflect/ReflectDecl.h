#pragma once
#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/ForEach.h"

// A component's reflection split for light headers: the class names its base and fields with
//   POPTOWN_COMPONENT_DECL(Door, Behaviour, speed, countType, textMesh, SetFalse)
// and its .cpp, which includes engine/reflect/Reflect.h, builds the type info with
//   POPTOWN_REFLECT(Door)
// so only that .cpp compiles the field codecs and the JSON library.
#define POPTOWN_DECL_MEMBER_(Type, m) b.Member(#m, &Type::m);

#define POPTOWN_COMPONENT_DECL(Type, Base, ...)                                                           \
public:                                                                                                 \
    static const ::engine::TypeInfo& StaticTypeInfo();                                                   \
    const ::engine::TypeInfo& GetTypeInfo() const override { return StaticTypeInfo(); }                  \
    using ReflectedType_ [[maybe_unused]] = Type;                                                        \
    using ReflectedBase_ [[maybe_unused]] = Base;                                                        \
    template <class Builder_>                                                                            \
    static void ReflectMembers_(Builder_& b) {                                                           \
        (void)b;                                                                                         \
        __VA_OPT__(POPTOWN_FOR_EACH_ARG(POPTOWN_DECL_MEMBER_, Type, __VA_ARGS__))                        \
    }
