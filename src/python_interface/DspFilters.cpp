#include "dsp/Butterworth.hpp"
#include "python_interface/ByReference.hpp"
#include "python_interface/NumpyArrays.hpp"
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

// The samples of `process` as the filter reads them: sample i of channel c (column c; a
// one-dimensional array is a single column) lies at samples[i * sampleStride + c * channelStride].
// A float64 array is read where it lies, in either memory order; anything else is converted as
// any two-dimensional float64 array is (a copy, one channel per column) and read from that copy.
// ndim is the number of dimensions of what the caller gave, so that the result has its shape.
struct ChannelData_
{
    double const* samples = nullptr;
    Eigen::Index rows = 0;
    Eigen::Index cols = 0;
    Eigen::Index sampleStride = 1;
    Eigen::Index channelStride = 0;
    py::ssize_t ndim = 2;
    Eigen::MatrixXd converted;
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
        if (Tarn::PythonInterface::IsFloat64Array(src) && loadInPlace_(reinterpret_borrow<array>(src)))
        {
            return true;
        }
        make_caster<Eigen::MatrixXd> matrix;
        if (!matrix.load(src, convert))
        {
            return false;
        }
        value.converted = std::move(static_cast<Eigen::MatrixXd&>(matrix));
        value.samples = value.converted.data();
        value.rows = value.converted.rows();
        value.cols = value.converted.cols();
        value.sampleStride = 1;
        value.channelStride = value.rows;
        value.ndim = array::ensure(src).ndim();
        return true;
    }

private:
    // The layouts a plain loop reads safely: aligned samples, whole-sample steps forward (or
    // none, as numpy's broadcast views have). Anything else is left to the copy.
    bool loadInPlace_(array const& samples)
    {
        py::ssize_t const ndim(samples.ndim());
        if ((ndim != 1 && ndim != 2) || !(samples.flags() & npy_api::NPY_ARRAY_ALIGNED_))
        {
            return false;
        }
        py::ssize_t const sampleBytes(samples.strides(0));
        py::ssize_t const channelBytes(ndim == 2 ? samples.strides(1) : 0);
        auto const wholeSamples([](py::ssize_t bytes) {
            return bytes >= 0 && bytes % static_cast<py::ssize_t>(sizeof(double)) == 0;
        });
        if (!wholeSamples(sampleBytes) || !wholeSamples(channelBytes))
        {
            return false;
        }
        value.samples = static_cast<double const*>(samples.data());
        value.rows = samples.shape(0);
        value.cols = ndim == 2 ? samples.shape(1) : 1;
        value.sampleStride = sampleBytes / static_cast<py::ssize_t>(sizeof(double));
        value.channelStride = channelBytes / static_cast<py::ssize_t>(sizeof(double));
        value.ndim = ndim;
        return true;
    }
};

} // namespace detail
} // namespace pybind11

namespace Tarn::PythonInterface::Math::DspFilters {

namespace {

// Room for the channel pointers of every bound design without a heap allocation per call.
constexpr Eigen::Index channelsOnStack_ = 16;

// Filters `data` into a new array, allocated once, and returns it; the caller's array is never
// written. Each column is one channel, filtered with that channel's state; rows after
// numSamples are returned unchanged. A two-dimensional result is stored column by column, as
// the converted arrays of the other functions are. The filter is taken as the methods bound by
// ByReference take theirs.
py::array Process_(Constructed<Dsp::Filter> object, int numSamples, ChannelData_ const& data)
{
    Dsp::Filter& filter(object.get());
    if (numSamples > data.rows)
    {
        throw std::invalid_argument("numSamples (" + std::to_string(numSamples) +
                                    ") exceeds the number of rows of data (" +
                                    std::to_string(data.rows) + ")");
    }
    if (data.cols > filter.getNumChannels())
    {
        throw std::invalid_argument("data has " + std::to_string(data.cols) +
                                    " columns, but the filter has " +
                                    std::to_string(filter.getNumChannels()) + " channels");
    }
    Py_intptr_t const shape[2] = {data.rows, data.cols};
    py::array result(NewFloat64Array(data.ndim == 1 ? 1 : 2, shape));
    double* const out(static_cast<double*>(result.mutable_data()));

    double const* inputsOnStack[channelsOnStack_];
    double* outputsOnStack[channelsOnStack_];
    std::vector<double const*> inputsOnHeap;
    std::vector<double*> outputsOnHeap;
    double const** inputs(inputsOnStack);
    double** outputs(outputsOnStack);
    if (data.cols > channelsOnStack_)
    {
        inputsOnHeap.resize(static_cast<std::size_t>(data.cols));
        outputsOnHeap.resize(static_cast<std::size_t>(data.cols));
        inputs = inputsOnHeap.data();
        outputs = outputsOnHeap.data();
    }
    for (Eigen::Index c(0); c < data.cols; ++c)
    {
        inputs[c] = data.samples + c * data.channelStride;
        outputs[c] = out + c * data.rows;
    }
    int const filtered(numSamples > 0 ? numSamples : 0);
    filter.process(filtered, inputs, data.sampleStride, outputs, static_cast<int>(data.cols));
    for (Eigen::Index c(0); c < data.cols; ++c)
    {
        for (Eigen::Index i(filtered); i < data.rows; ++i)
        {
            outputs[c][i] = inputs[c][i * data.sampleStride];
        }
    }
    return result;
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
