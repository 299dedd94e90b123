/*
 * Checks IsCompatiblePythonVersion against a table of cases, each a (version compiled for, version
 * string reported, expected result) triple run as its own parameterised test. The table accepts
 * text after the version and a "+" suffix. It rejects a different minor version, a truncated or
 * empty string, and a minor that only begins with the expected digits.
 */
#include "tools/PythonVersion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using Tarn::Tools::IsCompatiblePythonVersion;

class PythonVersionTest : public ::testing::TestWithParam<std::tuple<std::string, std::string, bool>>
{
};

TEST_P(PythonVersionTest, Accepts)
{
    auto const& [compiledFor, version, expected] = GetParam();
    // The streamed pair names the failing row, since the parameter index alone does not show which
    // strings were compared.
    EXPECT_EQ(IsCompatiblePythonVersion(compiledFor, version), expected) << compiledFor << " vs " << version;
}

// The last rows show the minor number is compared whole: "3.1" against "3.10.4" and "3.11" against
// "3.110" both fail.
INSTANTIATE_TEST_SUITE_P(
    Table, PythonVersionTest,
    ::testing::Values(std::make_tuple("3.9", "3.9.18 (main, Jan  1 2024) [GCC 12.2.0]", true),
                      std::make_tuple("3.9", "3.9", true),
                      std::make_tuple("3.9", "3.9+", true),
                      std::make_tuple("3.9", "3.10.4 (main)", false),
                      std::make_tuple("3.9", "3.8.10", false),
                      std::make_tuple("3.9", "3.", false),
                      std::make_tuple("3.9", "", false),
                      std::make_tuple("3.1", "3.10.4", false),
                      std::make_tuple("3.11", "3.11.7 (main, Dec  4 2023)", true),
                      std::make_tuple("3.11", "3.110", false)));
