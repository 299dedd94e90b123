#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <type_traits>
#include <utility>

namespace Tarn {
namespace PythonInterface {

// An object of a bound class, taken from Python only once its C++ object exists. An instance
// made by `cls.__new__(cls)` never ran __init__: the binding layer's own conversion would hand
// it out as freshly allocated raw memory, and the method would run on that. Python shows the
// class's own name for this type, so a signature reads exactly as with C& in its place.
template <typename C>
class Constructed
{
public:
    Constructed(C& object, pybind11::handle source) :
        object_(&object),
        source_(source)
    {
    }

    C& get() const { return *object_; }
    // The Python object the argument was taken from, borrowed for the length of the call.
    pybind11::handle source() const { return source_; }

private:
    C* object_;
    pybind11::handle source_;
};

namespace Details {

// An instance that owns its object always has a holder once its object was built, whether by
// __init__ or by a copy or move handed out from C++; the holder is missing only when __init__
// never ran (or threw). An instance referring to an object it does not own has no holder to
// build and is left alone. Only an instance of the bound class (or of a class derived from it)
// is looked at: another object is left to the class's own conversion, which refuses it. The
// check reads one flag per class the instance holds; an instance of a single bound class keeps
// that flag in the instance itself. `bound` is the binding layer's record of the class, as its
// conversion has already looked it up.
inline void RequireConstructed(pybind11::handle src, pybind11::detail::type_info const* bound)
{
    namespace detail = pybind11::detail;
    if (bound == nullptr || !PyObject_TypeCheck(src.ptr(), bound->type))
    {
        return;
    }
    auto* const instance(reinterpret_cast<detail::instance*>(src.ptr()));
    if (!instance->owned)
    {
        return;
    }
    bool constructed(true);
    if (instance->simple_layout)
    {
        constructed = instance->simple_holder_constructed;
    }
    else
    {
        for (auto& object : detail::values_and_holders(instance))
        {
            if (!object.holder_constructed())
            {
                constructed = false;
                break;
            }
        }
    }
    if (!constructed)
    {
        throw pybind11::cast_error(std::string(Py_TYPE(src.ptr())->tp_name) +
                                   " object was never initialised: its __init__ did not run");
    }
}

// Whether A is a bound class (or enumeration) taken by value or by reference: the arguments
// that the binding layer's plain conversion would fill from raw memory. Holders, whose own
// conversion refuses such an instance, and pointers, which no wrapped method takes, are passed
// on unchanged.
template <typename A>
constexpr bool IsBoundObject_ =
    std::is_same_v<pybind11::detail::intrinsic_t<A>, std::remove_cv_t<std::remove_reference_t<A>>> &&
    std::is_base_of_v<pybind11::detail::type_caster_base<pybind11::detail::intrinsic_t<A>>,
                      pybind11::detail::make_caster<A>>;

template <typename A>
using Argument_ = std::conditional_t<IsBoundObject_<A>, Constructed<std::remove_reference_t<A>>, A>;

// The argument as the member function takes it: a bound object by value is copied from the
// Python object, never moved out of it.
template <typename A>
decltype(auto) Pass_(Argument_<A>& argument)
{
    if constexpr (!IsBoundObject_<A>)
    {
        return std::forward<A>(argument);
    }
    else if constexpr (std::is_rvalue_reference_v<A>)
    {
        return std::move(argument.get());
    }
    else
    {
        return argument.get();
    }
}

} // namespace Details

// The binding layer passes a bound member function its object as a pointer, which accepts
// None: `SomeClass.method(None)` would then call through a null pointer. Every method is
// bound through these wrappers, which take the object, and every bound object among the
// arguments, as Constructed: None is refused with TypeError before the call, an instance whose
// __init__ never ran with RuntimeError.
template <typename C, typename R, typename... A>
auto ByReference(R (C::*method)(A...))
{
    return [method](Constructed<C> self, Details::Argument_<A>... args) -> R {
        return (self.get().*method)(Details::Pass_<A>(args)...);
    };
}

template <typename C, typename R, typename... A>
auto ByReference(R (C::*method)(A...) const)
{
    return [method](Constructed<C const> self, Details::Argument_<A>... args) -> R {
        return (self.get().*method)(Details::Pass_<A>(args)...);
    };
}

} // namespace PythonInterface
} // namespace Tarn

namespace pybind11 {
namespace detail {

// Loads as the class's own conversion does, then refuses an instance whose __init__ never
// ran. None passes the converting load as an empty object and is refused when the argument is
// taken, as for C&: the next overload is tried, and without one the call fails with TypeError.
template <typename C>
class type_caster<Tarn::PythonInterface::Constructed<C>>
{
    using Object_ = std::remove_const_t<C>;

public:
    static constexpr auto name = make_caster<Object_>::name;

    // Refused before the class's own conversion runs: that conversion gives an instance whose
    // __init__ never ran storage of the named class's size, which the instance later frees
    // with its own class's size. An instance of another class still falls through to the next
    // overload (and TypeError).
    bool load(handle src, bool convert)
    {
        auto const& generic(static_cast<type_caster_generic const&>(caster_));
        Tarn::PythonInterface::Details::RequireConstructed(src, generic.typeinfo);
        source_ = src;
        return caster_.load(src, convert);
    }

    template <typename>
    using cast_op_type = Tarn::PythonInterface::Constructed<C>;

    explicit operator Tarn::PythonInterface::Constructed<C>()
    {
        return Tarn::PythonInterface::Constructed<C>(static_cast<Object_&>(caster_), source_);
    }

private:
    make_caster<Object_> caster_;
    handle source_;
};

} // namespace detail
} // namespace pybind11
