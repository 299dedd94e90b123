#include "python_interface/Logging.hpp"

#include "python_interface/CallbackSinkMutex.hpp"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Tarn {
namespace PythonInterface {
namespace Math {

namespace {

using PythonCallbackSink_ = Tarn::Tools::Details::CallbackSink<CallbackSinkMutex>;

// Only touched with the interpreter lock held (from Python calls and from the capsule's
// destructor), which serialises every access.
std::vector<std::weak_ptr<PythonCallbackSink_>>& madeSinks_()
{
    static std::vector<std::weak_ptr<PythonCallbackSink_>> sinks;
    return sinks;
}

void rememberSink_(std::shared_ptr<PythonCallbackSink_> const& sink)
{
    auto& sinks(madeSinks_());
    std::vector<std::weak_ptr<PythonCallbackSink_>> alive;
    alive.reserve(sinks.size() + 1);
    bool known(false);
    for (auto const& weak : sinks)
    {
        if (auto held = weak.lock())
        {
            known = known || held == sink;
            alive.push_back(weak);
        }
    }
    if (!known)
    {
        alive.push_back(sink);
    }
    sinks = std::move(alive);
}

// A logger that outlives the registry (another module may hold it until the process ends)
// would release its Python callables with no interpreter left; they are released here instead,
// while the interpreter lock is held.
void releaseCallbacks_()
{
    auto sinks(std::move(madeSinks_()));
    madeSinks_().clear();
    for (auto const& weak : sinks)
    {
        if (auto sink = weak.lock())
        {
            sink->clearCallbacks();
        }
    }
}

void cleanupLogger_(void* dropAll)
{
    // An exception cannot leave a capsule's destructor.
    try
    {
        releaseCallbacks_();
        reinterpret_cast<void (*)()>(dropAll)();
    }
    catch (std::exception const& e)
    {
        std::fprintf(stderr, "logger clean-up failed: %s\n", e.what());
    }
}

} // namespace

void add_logger_callback(Tarn::Tools::LoggerCallback callback, std::string name)
{
    rememberSink_(Tarn::Tools::add_logger_callback<CallbackSinkMutex>(std::move(callback), std::move(name)));
}

pybind11::capsule makeLoggerCleanup()
{
    return pybind11::capsule(reinterpret_cast<void*>(&spdlog::drop_all), &cleanupLogger_);
}

} // namespace Math
} // namespace PythonInterface
} // namespace Tarn
