// A test-only extension module standing in for the other modules built on the core: it
// imports _Math first, as they do, and shares the binding layer's registry with it.
#include "python_interface/ByReference.hpp"
#include "tools/Exceptions.hpp"

#include <pybind11/functional.h>
#include <pybind11/pybind11.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace py = pybind11;

void registerAnchors(py::module_& m);
void registerLogging(py::module_& m);
void registerOdeSystems(py::module_& m);
void registerSecondOrderSystems(py::module_& m);
void registerBenchSystems(py::module_& m);

namespace {

// A thrown value that is no exception object.
[[noreturn]] void throwText_()
{
    throw "not an exception object";
}

// Runs a Python callable through a standard function object with nothing in between that
// catches: a Python error must arrive at the caller unchanged.
void callThrough_(std::function<void()> const& callback)
{
    callback();
}

struct Probe_
{
    int value{7};
    int get() const { return value; }
};

} // namespace

PYBIND11_MODULE(_MathTestSibling, m)
{
    py::module_::import("_Math");

    m.def("throw_tarn", [](std::string const& message) {
        throw Tarn::Tools::Exceptions::TarnException(message);
    });
    m.def("throw_invalid_argument", [](std::string const& message) { throw std::invalid_argument(message); });
    m.def("throw_domain_error", [](std::string const& message) { throw std::domain_error(message); });
    m.def("throw_length_error", [](std::string const& message) { throw std::length_error(message); });
    m.def("throw_range_error", [](std::string const& message) { throw std::range_error(message); });
    m.def("throw_out_of_range", [](std::string const& message) { throw std::out_of_range(message); });
    m.def("throw_overflow_error", [](std::string const& message) { throw std::overflow_error(message); });
    m.def("throw_runtime_error", [](std::string const& message) { throw std::runtime_error(message); });
    m.def("throw_logic_error", [](std::string const& message) { throw std::logic_error(message); });
    m.def("throw_bad_alloc", []() { throw std::bad_alloc(); });
    m.def("throw_text", &throwText_);
    m.def("call_through", &callThrough_);

    py::class_<Probe_>(m, "Probe")
        .def(py::init<>())
        .def("get", Tarn::PythonInterface::ByReference(&Probe_::get))
        .def("get_lambda", [](Probe_ const& self) { return self.value; });

    // Whether the binding layer has given an instance storage for its C++ object: an instance
    // made by __new__ alone has none until a conversion allocates it.
    m.def("has_storage", [](py::handle object) {
        auto* const base(reinterpret_cast<PyTypeObject*>(py::detail::get_internals().instance_base));
        if (!PyObject_TypeCheck(object.ptr(), base))
        {
            throw py::type_error("not an instance of a bound class");
        }
        for (auto& held : py::detail::values_and_holders(reinterpret_cast<py::detail::instance*>(object.ptr())))
        {
            if (held.value_ptr() != nullptr)
            {
                return true;
            }
        }
        return false;
    });

    registerLogging(m);
    registerOdeSystems(m);
    registerSecondOrderSystems(m);
    registerAnchors(m);
    registerBenchSystems(m);
}
