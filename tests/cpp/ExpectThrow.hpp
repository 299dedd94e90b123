#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace TestSupport {

// Expects call to throw an Exception whose message is message; another exception type leaves
// the test as an error.
template <typename Exception, typename Call>
void ExpectThrowWithMessage(Call call, std::string const& message)
{
    try
    {
        call();
        ADD_FAILURE() << "no exception, expected: " << message;
    }
    catch (Exception const& e)
    {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// The message of the Exception that call throws, "nothing thrown" when it throws none; another
// exception type leaves the test as an error.
template <typename Exception = std::exception, typename Call>
std::string MessageOf(Call call)
{
    try
    {
        call();
    }
    catch (Exception const& e)
    {
        return e.what();
    }
    return "nothing thrown";
}

} // namespace TestSupport
