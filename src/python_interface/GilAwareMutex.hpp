#pragma once

#include <Python.h>

#include <mutex>

namespace Tarn {
namespace PythonInterface {

// A mutex for locks that are also taken by threads calling into Python. A thread holding the
// interpreter lock that blocked here while the owner waits for the interpreter lock would
// deadlock; so a thread that holds the interpreter lock lets it go while it waits, and takes
// it back once it owns the mutex.
class GilAwareMutex
{
public:
    GilAwareMutex() = default;
    GilAwareMutex(GilAwareMutex const&) = delete;
    GilAwareMutex& operator=(GilAwareMutex const&) = delete;

    void lock()
    {
        if (mutex_.try_lock())
        {
            return;
        }
        // Once finalisation has begun the interpreter lock must not change hands (and the
        // interpreter's thread state may already be gone), so the wait is a plain one then.
        if (Py_IsInitialized() && PyGILState_Check())
        {
            PyThreadState* state(PyEval_SaveThread());
            mutex_.lock();
            PyEval_RestoreThread(state);
        }
        else
        {
            mutex_.lock();
        }
    }

    bool try_lock()
    {
        return mutex_.try_lock();
    }

    void unlock()
    {
        mutex_.unlock();
    }

private:
    std::mutex mutex_;
};

} // namespace PythonInterface
} // namespace Tarn
