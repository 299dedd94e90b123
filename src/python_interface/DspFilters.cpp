#include "dsp/Butterworth.hpp"
#include "python_interface/ByReference.hpp"
#include "python_interface/Submodules.hpp"

#include <pybind11/eigen.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <Eigen/Dense>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// The samples of `process`, converted as any two-dimensional float64 array is (a copy, one
// channel per column), together with the number of dimensions of what the caller gave, so
// that the result has the caller's shape.
struct ChannelData_
{
    Eigen::MatrixXd samples;
    py::ssize_t ndim = 2;
};

} // namespace

namespace pybind11 {
namespace detail {

template <>
struct type_caster<ChannelData_>
{
    PYBIND11_TYPE_CASTER(ChannelData_, make_caster<Eigen::MatrixXd>::name);

    bool load(handle src, bool convert)
    {
        make_caster<Eigen::MatrixXd> matrix;
        if (!matrix.load(src, convert))
        {
            return false;
        }
        value.samples = std::move(static_cast<Eigen::MatrixXd&>(matrix));
        value.ndim = array::ensure(src).ndim();
        return true;
    }
};

} // namespace detail
} // namespace pybind11

namespace Tarn::PythonInterface::Math::DspFilters {

namespace {

// Filters a copy of `data` and returns it; the caller's array is never written. Each column
// is one channel, filtered with that channel's state; rows after numSamples are returned
// unchanged. The filter is taken as the methods bound by ByReference take theirs.
py::array Process_(Constructed<Dsp::Filter> object, int numSamples, ChannelData_ data)
{
    Dsp::Filter& filter(object.get());
    Eigen::MatrixXd& samples(data.samples);
    if (numSamples > samples.rows())
    {
        throw std::invalid_argument("numSamples (" + std::to_string(numSamples) +
                                    ") exceeds the number of rows of data (" +
                                    std::to_string(samples.rows()) + ")");
    }
    if (samples.cols() > filter.getNumChannels())
    {
        throw std::invalid_argument("data has " + std::to_string(samples.cols()) +
                                    " columns, but the filter has " +
                                    std::to_string(filter.getNumChannels()) + " channels");
    }
    std::vector<double*> channels(static_cast<std::size_t>(samples.cols()));
    for (Eigen::Index c(0); c < samples.cols(); ++c)
    {
        channels[c] = samples.col(c).data();
    }
    filter.process(numSamples, channels.data(), static_cast<int>(samples.cols()));
    if (data.ndim == 1)
    {
        return py::array_t<double>(samples.rows(), samples.data());
    }
    return py::cast(std::move(samples));
}

template <int Order>
void exportLowPass_(py::module_& module)
{
    using Design = Dsp::FilterDesign<Dsp::Butterworth::Design::LowPass<Order>, 12, Dsp::DirectFormII>;
    static std::string const name("ButterworthLowPassOrder" + std::to_string(Order));
    static std::string const doc("\n" + std::string(27, ' ') + "Butterworth Low Pass Order " +
                                 std::to_string(Order) + "\n" + std::string(27, ' '));
    py::class_<Design, Dsp::Filter, std::shared_ptr<Design>>(module, name.c_str(), doc.c_str())
        .def(py::init<>());
}

} // namespace

void exportModule(pybind11::module_& module)
{
    py::enum_<Dsp::ParamID>(module, "ParamId")
        .value("idSampleRate", Dsp::idSampleRate)
        .value("idFrequency", Dsp::idFrequency)
        .value("idQ", Dsp::idQ)
        .value("idBandwidth", Dsp::idBandwidth)
        .value("idBandwidthHz", Dsp::idBandwidthHz)
        .value("idGain", Dsp::idGain)
        .value("idSlope", Dsp::idSlope)
        .value("idOrder", Dsp::idOrder)
        .value("idRippleDb", Dsp::idRippleDb)
        .value("idStopDb", Dsp::idStopDb)
        .value("idRolloff", Dsp::idRolloff)
        .value("idPoleRho", Dsp::idPoleRho)
        .value("idPoleTheta", Dsp::idPoleTheta)
        .value("idZeroRho", Dsp::idZeroRho)
        .value("idZeroTheta", Dsp::idZeroTheta)
        .value("idPoleReal", Dsp::idPoleReal)
        .value("idZeroReal", Dsp::idZeroReal);

    py::class_<Dsp::ParamInfo>(module, "ParamInfo")
        .def(py::init<>())
        .def("getLabel", ByReference(&Dsp::ParamInfo::getLabel))
        .def("getName", ByReference(&Dsp::ParamInfo::getName));

    py::class_<Dsp::Params>(module, "Params")
        .def(py::init<>())
        .def("clear", ByReference(&Dsp::Params::clear));

    py::class_<Dsp::Filter, std::shared_ptr<Dsp::Filter>>(module, "Filter")
        .def("setParams", ByReference(&Dsp::Filter::setParams))
        .def("setParamById", ByReference(&Dsp::Filter::setParam))
        .def("getParams", ByReference(&Dsp::Filter::getParams))
        .def("getDefaultParams", ByReference(&Dsp::Filter::getDefaultParams))
        .def("getParamById", ByReference(&Dsp::Filter::getParam))
        .def("getParamInfo", ByReference(&Dsp::Filter::getParamInfo))
        .def("getNumParams", ByReference(&Dsp::Filter::getNumParams))
        .def("getNumChannels", ByReference(&Dsp::Filter::getNumChannels))
        .def("reset", ByReference(&Dsp::Filter::reset))
        .def("process", &Process_);

    exportLowPass_<1>(module);
    exportLowPass_<2>(module);
    exportLowPass_<3>(module);
    exportLowPass_<4>(module);
    exportLowPass_<5>(module);
}

} // namespace Tarn::PythonInterface::Math::DspFilters
