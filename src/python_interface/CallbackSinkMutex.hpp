#pragma once

#include <Python.h>

#include <mutex>

namespace Tarn {
namespace PythonInterface {

// The mutex of every Python-callback sink of this module. All of them lock one lock, which
// the thread that owns it may take again: a callable that writes to its own logger, or to
// another logger with a Python callable, re-enters it instead of waiting for itself, and two
// threads whose callables write to each other's loggers cannot each hold one sink and wait
// for the other's.
//
// A thread holding the interpreter lock that blocked here while the owner waits for the
// interpreter lock would deadlock; so a thread that holds the interpreter lock lets it go
// while it waits, and takes it back once it owns the lock.
class CallbackSinkMutex
{
public:
    CallbackSinkMutex() = default;
    CallbackSinkMutex(CallbackSinkMutex const&) = delete;
    CallbackSinkMutex& operator=(CallbackSinkMutex const&) = delete;

    void lock()
    {
        auto& shared(shared_());
        if (shared.try_lock())
        {
            return;
        }
        // Once finalisation has begun the interpreter lock must not change hands (and the
        // interpreter's thread state may already be gone), so the wait is a plain one then.
        if (Py_IsInitialized() && PyGILState_Check())
        {
            PyThreadState* state(PyEval_SaveThread());
            shared.lock();
            // The interpreter ends a thread that asks for its lock while it shuts down: the
            // lock must not leave with it, or the clean-up at exit waits for it forever.
            try
            {
                PyEval_RestoreThread(state);
            }
            catch (...)
            {
                shared.unlock();
                throw;
            }
        }
        else
        {
            shared.lock();
        }
    }

    bool try_lock()
    {
        return shared_().try_lock();
    }

    void unlock()
    {
        shared_().unlock();
    }

private:
    // Never destroyed: a logger that another module keeps may write after this module's
    // static objects are gone.
    static std::recursive_mutex& shared_()
    {
        static auto* const shared(new std::recursive_mutex);
        return *shared;
    }
};

} // namespace PythonInterface
} // namespace Tarn
