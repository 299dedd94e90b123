#pragma once

// The logging bridge is header-only on purpose: every extension module built on the core
// carries its own copy, and the copies meet in the logging library's process-wide registry,
// so a logger created by one module is found by name from every other.

#include "tools/Exceptions.hpp"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
// The compiled logging library instantiates its base sink for its own mutex types only; a
// callback sink over another mutex needs the member definitions.
#include <spdlog/sinks/base_sink-inl.h>

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

namespace Tarn {
namespace Tools {

// Receives the formatted record (ending with a line feed) and a colour word.
using LoggerCallback = std::function<void(std::string const&, std::string const&)>;

namespace Details {

// One callback sink per logger and per mutex type dispatches every record to all the callables
// added to that logger, in the order they were added. Adding a callable changes only the
// sink's own list, under its own lock, so it is safe while other threads write through the
// logger; only the first callable of a logger appends the sink to the logger's sink list.
//
// The sink's mutex (the base sink's) is held for the whole dispatch of a record: the callables
// are never called concurrently, and clearCallbacks() waits for a dispatch in progress. With a
// mutex that its owner may take again, a callable may write to its own logger: that record
// skips the sink that is delivering.
template <typename Mutex>
class CallbackSink : public spdlog::sinks::base_sink<Mutex>
{
public:
    explicit CallbackSink(LoggerCallback callback) :
        spdlog::sinks::base_sink<Mutex>(),
        callbacks_(std::make_shared<List_>(1, std::make_shared<LoggerCallback const>(std::move(callback))))
    {
    }

    // Ignored once the sink has been cleared: a cleared sink stays silent.
    void addCallback(LoggerCallback callback)
    {
        auto added(std::make_shared<LoggerCallback const>(std::move(callback)));
        std::lock_guard<std::mutex> lock(listMutex_);
        if (!callbacks_)
        {
            return;
        }
        auto extended(std::make_shared<List_>(*callbacks_));
        extended->push_back(std::move(added));
        callbacks_ = std::move(extended);
    }

    // Releases every callable and makes the sink drop all later records. The callables are
    // destroyed on the calling thread, after any record being dispatched has been handled.
    void clearCallbacks()
    {
        std::shared_ptr<List_ const> released;
        {
            std::lock_guard<Mutex> sinkLock(this->mutex_);
            std::lock_guard<std::mutex> listLock(listMutex_);
            released = std::move(callbacks_);
        }
    }

    std::size_t callbackCount()
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        return callbacks_ ? callbacks_->size() : 0;
    }

protected:
    void sink_it_(spdlog::details::log_msg const& msg) override
    {
        // A record written from inside one of this sink's callables, on the delivering thread
        // (a mutex that its owner may take again lets it through): it still reaches the
        // logger's other sinks, but not these callables, which would otherwise recurse.
        if (delivering_)
        {
            return;
        }
        Delivering_ const delivering(delivering_);
        std::shared_ptr<List_ const> callbacks;
        {
            std::lock_guard<std::mutex> lock(listMutex_);
            callbacks = callbacks_;
        }
        if (!callbacks)
        {
            return;
        }
        spdlog::memory_buf_t formatted;
        this->formatter_->format(msg, formatted);
        std::string const text(formatted.data(), formatted.size());
        std::string const colour(colourOf_(msg.level));

        // Every callable gets the record even if an earlier one fails; the failures are then
        // reported together through the logger's error handler.
        std::string failures;
        for (auto const& callback : *callbacks)
        {
            try
            {
                (*callback)(text, colour);
            }
            catch (std::exception const& e)
            {
                appendFailure_(failures, e.what());
            }
#if defined(__GLIBCXX__)
            // A thread ended from inside a callable (the interpreter ends a thread that asks for
            // its lock while it shuts down) unwinds through here; swallowing that aborts.
            catch (abi::__forced_unwind const&)
            {
                throw;
            }
#endif
            catch (...)
            {
                appendFailure_(failures, "unknown exception in a logger callback");
            }
        }
        if (!failures.empty())
        {
            throw std::runtime_error(failures);
        }
    }

    void flush_() override
    {
    }

private:
    using List_ = std::vector<std::shared_ptr<LoggerCallback const>>;

    static char const* colourOf_(spdlog::level::level_enum level)
    {
        switch (level)
        {
        case spdlog::level::critical:
            return "blue";
        case spdlog::level::err:
            return "red";
        case spdlog::level::warn:
            return "orange";
        case spdlog::level::debug:
            return "green";
        default:
            return "black";
        }
    }

    static void appendFailure_(std::string& failures, char const* what)
    {
        if (!failures.empty())
        {
            failures += "; ";
        }
        failures += what;
    }

    // Set while the callables receive a record; read and written with the sink's mutex held.
    // Cleared again by an unwind too.
    class Delivering_
    {
    public:
        explicit Delivering_(bool& flag) :
            flag_(flag)
        {
            flag_ = true;
        }
        Delivering_(Delivering_ const&) = delete;
        Delivering_& operator=(Delivering_ const&) = delete;
        ~Delivering_() { flag_ = false; }

    private:
        bool& flag_;
    };

    bool delivering_{false};

    // Replaced, never modified in place: a dispatch works on the list it found, so adding a
    // callable never waits for a record being handled. Null once cleared.
    std::mutex listMutex_;
    std::shared_ptr<List_ const> callbacks_;
};

} // namespace Details

// The logger of that name, created with a console sink if absent. The empty name is the
// registry's default logger, which is never created here.
inline std::shared_ptr<spdlog::logger> get_logger(std::string name)
{
    if (name.empty())
    {
        auto logger(spdlog::default_logger());
        if (!logger)
        {
            throw Exceptions::TarnException(
                "The default logger is gone: the logger registry has been emptied by the logger clean-up");
        }
        return logger;
    }
    if (auto logger = spdlog::get(name))
    {
        return logger;
    }
    auto sink(std::make_shared<spdlog::sinks::stdout_color_sink_mt>(spdlog::color_mode::automatic));
    auto logger(std::make_shared<spdlog::logger>(name, std::move(sink)));
    spdlog::initialize_logger(logger);
    logger->debug("New {} c++ logger created", name);
    return logger;
}

inline void set_logger_level(int const& level, std::string name)
{
    auto logger(get_logger(std::move(name)));
    spdlog::level::level_enum mapped(spdlog::level::info);
    switch (level)
    {
    case 0:
        mapped = spdlog::level::off;
        break;
    case 10:
        mapped = spdlog::level::debug;
        break;
    case 20:
        mapped = spdlog::level::info;
        break;
    case 30:
        mapped = spdlog::level::warn;
        break;
    case 40:
        mapped = spdlog::level::err;
        break;
    case 50:
        mapped = spdlog::level::critical;
        break;
    default:
        break;
    }
    logger->set_level(mapped);
}

// Adds the callable to the logger's callback sink of this mutex type, creating and appending
// that sink on the logger's first callable. Returns the sink that received the callable.
//
// Appending the new sink to the logger's sink list takes no lock: the logging library offers
// none for it. Later callables of the same logger go to the sink's own list instead.
template <typename Mutex = std::mutex>
std::shared_ptr<Details::CallbackSink<Mutex>> add_logger_callback(LoggerCallback callback, std::string name)
{
    auto logger(get_logger(name));
    for (auto const& sink : logger->sinks())
    {
        if (auto existing = std::dynamic_pointer_cast<Details::CallbackSink<Mutex>>(sink))
        {
            existing->addCallback(std::move(callback));
            return existing;
        }
    }
    auto sink(std::make_shared<Details::CallbackSink<Mutex>>(std::move(callback)));
    logger->sinks().push_back(sink);
    return sink;
}

} // namespace Tools
} // namespace Tarn
