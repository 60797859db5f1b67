/*
 * Builds the run-time description of a component class. A macro hands member pointers to a
 * TypeBuilder, which appends to one TypeInfo: a reader, writer and preparer for a data member, a
 * by-name call for a member function. The stored functions take the component as an argument, so
 * one description serves every object of the type. The macros keep it in a function-local static,
 * built at the first StaticTypeInfo() call, after the base class's own.
 */
#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/ForEach.h"
#include "engine/core/TypeInfo.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

namespace codec {
// A field's getter as the type info holds it, from one that writes into a value (FieldCodec.cpp).
std::function<nlohmann::json(const Component*)> Getter(std::function<void(const Component*, nlohmann::json&)> write);
// A method's argument as the JSON library converts it; FieldCodec.cpp has the argument types in use.
template <class A>
void ReadMethodArgumentAs(const nlohmann::json& j, A& out);
template <class A>
void ReadMethodArgument(const nlohmann::json& j, A& out) {
    // ReadMethodArgumentAs is only declared here, so an unsupported type would otherwise surface
    // at link time; an enumeration is stopped while compiling.
    static_assert(!std::is_enum_v<A>, "no enumeration arguments");
    ReadMethodArgumentAs(j, out);
}
} // namespace codec

// Collects a component type's configurable fields and its methods callable by name.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A data member becomes a field; a member function becomes a method callable by name.
    template <class M>
    void Member(const char* name, M T::*member) {
        // For a member function M deduces to a function type; the constexpr branch keeps
        // FieldCodec<M> from being instantiated for it.
        if constexpr (std::is_member_function_pointer_v<M T::*>) {
            AddMethod(name, member);
        } else {
            // The casts from Component to T are unchecked: the caller must pass a component of
            // type T or derived from it. An M without a FieldCodec fails to compile here.
            info_.fields.push_back(FieldInfo{
                name,
                [member](Component* c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
                    return FieldCodec<M>::Read(static_cast<T*>(c)->*member, j, ctx, err);
                },
                codec::Getter([member](const Component* c, nlohmann::json& out) {
                    FieldCodec<M>::Write(static_cast<const T*>(c)->*member, out);
                }),
                Preparer(member)});
        }
    }

private:
    // Decodes a field's JSON ahead of time into a step that can be applied to many components. An
    // empty function means the type offers no preparation; an empty step means this particular
    // JSON cannot be prepared.
    template <class M>
    static std::function<FieldStep(const nlohmann::json&)> Preparer(M T::*member) {
        if constexpr (PlainFieldCodec<M>) {
            return [member](const nlohmann::json& j) -> FieldStep {
                M value{};
                std::string err;
                // Plain is asked first because Read runs here without a real load context:
                // Material's codec, for instance, refuses a string address. The error text is
                // dropped; failure shows as an empty step.
                if (!FieldCodec<M>::Plain(j) || !FieldCodec<M>::Read(value, j, codec::NoLoadContext(), err)) return {};
                return [member, value = std::move(value)](Component* c, LoadContext&) { static_cast<T*>(c)->*member = value; };
            };
        } else if constexpr (requires(const nlohmann::json& j) { FieldCodec<M>::Prepare(j); }) {
            return [member](const nlohmann::json& j) -> FieldStep {
                auto step = FieldCodec<M>::Prepare(j);
                if (!step) return {};
                return [member, step = std::move(step)](Component* c, LoadContext& ctx) { step(static_cast<T*>(c)->*member, ctx); };
            };
        } else {
            return {};
        }
    }
    template <class R>
    void AddMethod(const char* name, R (T::*fn)()) {
        info_.methods.push_back({name, [fn](Component* c, const nlohmann::json&) { (static_cast<T*>(c)->*fn)(); }});
    }
    // Methods take no argument or one, and must be non-const to match either overload; a return
    // value is discarded. The argument is held by value, so a const std::string& parameter binds
    // to a local string during the call.
    template <class R, class A>
    void AddMethod(const char* name, R (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.methods.push_back({name, [fn](Component* c, const nlohmann::json& j) {
                                     Arg a{};
                                     // Null JSON leaves the value-initialised argument: an int
                                     // parameter gets 0.
                                     if (!codec::IsNull(j)) codec::ReadMethodArgument(j, a);
                                     (static_cast<T*>(c)->*fn)(a);
                                 }});
    }
    TypeInfo& info_;
};

template <class T>
TypeInfo BuildTypeInfo(const char* name, const TypeInfo* base, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = name;
    info.base = base;
    // AddComponent<T>() must not be instantiated for a type that cannot be default-constructed, so
    // such a type gets no add function.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    TypeBuilder<T> b(info);
    reflect(b);
    return info;
}

} // namespace engine

// #m makes the member's C++ name its name in the type info, so renaming a member also renames the
// field or method. The b is the lambda parameter in the macro below.
#define POPTOWN_MEMBER_(Type, m) b.Member(#m, &Type::m);

#define POPTOWN_COMPONENT_IMPL_(Type, BaseInfo, ...)                                                     \
public:                                                                                                 \
    static const ::engine::TypeInfo& StaticTypeInfo() {                                                  \
        static const ::engine::TypeInfo info = ::engine::BuildTypeInfo<Type>(                            \
            #Type, &BaseInfo, [](::engine::TypeBuilder<Type>& b) { (void)b; __VA_ARGS__ });              \
        return info;                                                                                     \
    }                                                                                                   \
    const ::engine::TypeInfo& GetTypeInfo() const override { return StaticTypeInfo(); }           \
    using ReflectedType_ [[maybe_unused]] = Type;

// Inside a component class: its base class, then its fields and methods by name.
//   POPTOWN_COMPONENT(Door, Behaviour, speed, countType, textMesh, SetFalse)
#define POPTOWN_COMPONENT(Type, Base, ...) \
    POPTOWN_COMPONENT_IMPL_(Type, Base::StaticTypeInfo() __VA_OPT__(, POPTOWN_FOR_EACH_ARG(POPTOWN_MEMBER_, Type, __VA_ARGS__)))

// The type info of a class declared with POPTOWN_COMPONENT_DECL (see ReflectDecl.h); in its .cpp.
#define POPTOWN_REFLECT(Type)                                                                            \
    const ::engine::TypeInfo& Type::StaticTypeInfo() {                                                   \
        static const ::engine::TypeInfo info = ::engine::BuildTypeInfo<Type>(                            \
            #Type, &Type::ReflectedBase_::StaticTypeInfo(),                                              \
            [](::engine::TypeBuilder<Type>& b) { Type::ReflectMembers_(b); });                           \
        return info;                                                                                     \
    }
