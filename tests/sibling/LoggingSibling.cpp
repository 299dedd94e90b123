// The sibling's side of the logging bridge: it creates, keeps and writes to loggers of the
// shared registry as another module built on the core would, from Python calls and from
// threads of its own.
#include "tools/Logging.hpp"

#include <pybind11/pybind11.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace py = pybind11;

namespace {

std::shared_ptr<spdlog::logger> existingLogger_(std::string const& name)
{
    auto logger(spdlog::get(name));
    if (!logger)
    {
        throw std::invalid_argument("no logger named '" + name + "' in the registry");
    }
    return logger;
}

// Writes with the interpreter lock held, as a module's code called from Python does.
void log_(std::string const& name, std::string const& level, std::string const& message)
{
    existingLogger_(name)->log(spdlog::level::from_str(level), message);
}

// Held until the process ends, past the interpreter's finalisation.
std::vector<std::shared_ptr<spdlog::logger>>& keptLoggers_()
{
    static std::vector<std::shared_ptr<spdlog::logger>> loggers;
    return loggers;
}

class ThreadedWriter_
{
public:
    ThreadedWriter_(std::string const& name, int threads, int records)
    {
        auto logger(existingLogger_(name));
        for (int t = 0; t < threads; ++t)
        {
            threads_.emplace_back([logger, t, records]() {
                for (int r = 0; r < records; ++r)
                {
                    logger->info("thread {} record {}", t, r);
                }
            });
        }
    }

    ~ThreadedWriter_()
    {
        if (!threads_.empty())
        {
            py::gil_scoped_release release;
            joinAll_();
        }
    }

    // Called with the interpreter lock released: the writers need it for their callbacks.
    void join()
    {
        joinAll_();
    }

private:
    void joinAll_()
    {
        for (auto& thread : threads_)
        {
            if (thread.joinable())
            {
                thread.join();
            }
        }
        threads_.clear();
    }

    std::vector<std::thread> threads_;
};

} // namespace

void registerLogging(py::module_& m)
{
    m.def("create_logger", [](std::string const& name) { Tarn::Tools::get_logger(name); });
    m.def("log", &log_);
    m.def("keep_logger", [](std::string const& name) { keptLoggers_().push_back(existingLogger_(name)); });
    // Writes through a kept logger, which the registry may have dropped.
    m.def("log_kept", [](std::string const& name, std::string const& level, std::string const& message) {
        for (auto const& logger : keptLoggers_())
        {
            if (logger->name() == name)
            {
                logger->log(spdlog::level::from_str(level), message);
            }
        }
    });
    m.def("registry_has", [](std::string const& name) { return static_cast<bool>(spdlog::get(name)); });
    m.def("logger_sink_count", [](std::string const& name) { return existingLogger_(name)->sinks().size(); });

    py::class_<ThreadedWriter_>(m, "ThreadedWriter")
        .def(py::init<std::string const&, int, int>())
        .def("join", [](ThreadedWriter_& self) { self.join(); }, py::call_guard<py::gil_scoped_release>());
}
