#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

namespace FunctionsTest {

// The smallest thread stack the library is made for. Unoptimised and sanitized builds take many
// times the stack for the same work, so they run the same cases on a larger one: there the
// cases show that nothing recurses without a bound.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr std::size_t SmallStack = 64 * 256 * 1024;
#else
constexpr std::size_t SmallStack = 256 * 1024;
#endif

// Runs work on a thread of SmallStack bytes and waits for it; an exception escaping work is
// rethrown here.
inline void OnSmallStack(const std::function<void()>& work)
{
    struct Job
    {
        const std::function<void()>* work;
        std::exception_ptr error;
    } job{&work, nullptr};
    auto run = [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        try
        {
            (*j->work)();
        }
        catch (...)
        {
            j->error = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, SmallStack);
    pthread_t thread;
    const int failed = pthread_create(&thread, &attributes, run, &job);
    pthread_attr_destroy(&attributes);
    if (failed != 0)
    {
        throw std::runtime_error("cannot start a thread");
    }
    pthread_join(thread, nullptr);
    if (job.error)
    {
        std::rethrow_exception(job.error);
    }
}

} // namespace FunctionsTest
