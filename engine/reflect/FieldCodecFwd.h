#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

// How a configurable field's type reads from and writes to JSON; the specialisations are in
// FieldCodec.h, and beside a type that brings its own (declared there, defined in its .cpp).
template <class T, class = void>
struct FieldCodec; // no codec: the type cannot be a configurable field

} // namespace engine
