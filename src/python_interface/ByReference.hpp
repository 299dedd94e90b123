#pragma once

#include <utility>

namespace Tarn {
namespace PythonInterface {

// The binding layer passes a bound member function its object as a pointer, which accepts
// None: `SomeClass.method(None)` would then call through a null pointer. Every method is
// bound through these wrappers, which take the object by reference, so None is refused with
// TypeError before the call.
template <typename C, typename R, typename... A>
auto ByReference(R (C::*method)(A...))
{
    return [method](C& self, A... args) -> R { return (self.*method)(std::forward<A>(args)...); };
}

template <typename C, typename R, typename... A>
auto ByReference(R (C::*method)(A...) const)
{
    return [method](C const& self, A... args) -> R { return (self.*method)(std::forward<A>(args)...); };
}

} // namespace PythonInterface
} // namespace Tarn
