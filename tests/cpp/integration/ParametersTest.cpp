/*
 * Pins down two parameter holders through their public surface: the defaults
 * ODEIntegrationParameters fills in when built from a scheme alone, from a scheme with tolerances,
 * or from every argument, and the text SolverParameters writes to a stream. Written turns a
 * SolverParameters into exactly what operator<< produces, so the stream tests compare whole
 * strings, padding and map order included. The last test records which set overload a string
 * literal reaches. Each test builds its own objects and none shares state.
 */
#include "math/integration/ODEIntegrationParameters.hpp"
#include "math/integration/SolverParameters.hpp"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

using Tarn::Math::ODEIntegration::ODEIntegrationParameters;
using Tarn::Math::ODEIntegration::Steppers::StepperScheme;
using Tarn::Math::Solvers::SolverParameters;

TEST(ODEIntegrationParameters, DefaultsOfTheShortForms)
{
    ODEIntegrationParameters<double, double> const scheme(StepperScheme::ERK_DOPRI5);
    EXPECT_EQ(scheme.getStepperScheme(), StepperScheme::ERK_DOPRI5);
    // The enumerator's integer value is checked as well, so renumbering the enum fails this test.
    EXPECT_EQ(static_cast<int>(scheme.getStepperScheme()), 13);
    EXPECT_TRUE(scheme.getUseAdaptive());
    EXPECT_EQ(scheme.getATol(), 1e-6);
    EXPECT_EQ(scheme.getRTol(), 1e-6);
    EXPECT_EQ(scheme.getScaleYError(), 1.0);
    EXPECT_EQ(scheme.getScaleDYError(), 0.0);
    EXPECT_EQ(scheme.getMaxStepSize(), 200.0);

    // After the scheme come the adaptive flag, aTol and rTol; the maximum step keeps its default
    // of 200.
    ODEIntegrationParameters<double, double> const tolerances(StepperScheme::HPCG, false, 1e-3, 1e-4);
    EXPECT_EQ(static_cast<int>(tolerances.getStepperScheme()), 48);
    EXPECT_FALSE(tolerances.getUseAdaptive());
    EXPECT_EQ(tolerances.getATol(), 1e-3);
    EXPECT_EQ(tolerances.getRTol(), 1e-4);
    EXPECT_EQ(tolerances.getMaxStepSize(), 200.0);

    // With all seven arguments the last three land in scaleY, scaleDY and the maximum step, as 3,
    // 4 and 5 show.
    ODEIntegrationParameters<double, double> const full(StepperScheme::BULIRSCH_STOER, true, 1, 2, 3, 4, 5);
    EXPECT_EQ(static_cast<int>(full.getStepperScheme()), 54);
    EXPECT_EQ(full.getScaleYError(), 3.0);
    EXPECT_EQ(full.getScaleDYError(), 4.0);
    EXPECT_EQ(full.getMaxStepSize(), 5.0);
}

std::string Written(SolverParameters const& parameters)
{
    std::ostringstream stream;
    stream << parameters;
    return stream.str();
}

TEST(SolverParameters, StreamOutput)
{
    SolverParameters parameters;
    EXPECT_EQ(Written(parameters), "");
    EXPECT_TRUE(parameters.unsignedParameters.empty());

    parameters.set("tol", 0.001);
    // A second set of the same name in the same map overwrites the first, so only one line is
    // written.
    parameters.set("tol", 0.002);
    // Each name fills a 20-character column: "tol" plus 17 spaces, then the value.
    EXPECT_EQ(Written(parameters), "tol                 0.002\n");

    // One name in two maps: the int line before the bool line.
    SolverParameters both;
    both.set("verbose", true);
    both.set("verbose", std::int32_t(3));
    EXPECT_EQ(Written(both), "verbose             3\nverbose             1\n");

    // Maps in order (double, unsigned, int, bool, string), names in ascending byte order.
    SolverParameters all;
    all.set("b", 2.5);
    all.set("a", 1.0 / 3.0);
    all.set("ab", std::string("text"));
    // 4000000000 is beyond the int32 range, so this value goes to the unsigned map.
    all.set("a", std::uint32_t(4000000000u));
    all.set("", std::int32_t(-7));
    // The empty name still takes a full column of 20 spaces, while a 25-character name is printed
    // whole with no space before its value.
    all.set("abcdefghijklmnopqrstuvwxy", false);
    EXPECT_EQ(Written(all), "a                   0.333333\n"
                            "b                   2.5\n"
                            "a                   4000000000\n"
                            "                    -7\n"
                            "abcdefghijklmnopqrstuvwxy0\n"
                            "ab                  text\n");

    // The stream keeps its own formatting and is left adjusted afterwards.
    std::ostringstream stream;
    // The caller's boolalpha and precision apply to the values, so the bool prints as a word and
    // 1/3 as 0.333.
    stream << std::boolalpha << std::setprecision(3) << all;
    EXPECT_NE(stream.str().find("abcdefghijklmnopqrstuvwxyfalse\n"), std::string::npos);
    EXPECT_NE(stream.str().find("a                   0.333\n"), std::string::npos);
    EXPECT_TRUE(stream.flags() & std::ios::left);
}

TEST(SolverParameters, AStringLiteralPicksTheBoolOverload)
{
    SolverParameters parameters;
    // A char const* reaches bool by a standard conversion, which overload resolution prefers to
    // the user-defined conversion to std::string, so the literal is stored as true in the bool
    // map.
    parameters.set("name", "text");
    EXPECT_EQ(parameters.boolParameters.at("name"), true);
    EXPECT_TRUE(parameters.stringParameters.empty());
}

} // namespace
