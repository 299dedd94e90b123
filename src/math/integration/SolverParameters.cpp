/*
 * Keeps named solver settings in one std::map per value type and prints them: each set overload
 * writes into the map of its own parameter type, and the stream operator hands the five maps, in a
 * fixed order, to one template writer.
 */
#include "math/integration/SolverParameters.hpp"

#include <iomanip>

namespace Tarn {
namespace Math {
namespace Solvers {

SolverParameters::SolverParameters() :
    doubleParameters(),
    unsignedParameters(),
    intParameters(),
    boolParameters(),
    stringParameters()
{
}

void SolverParameters::set(std::string const& name, double const& value) { doubleParameters[name] = value; }

void SolverParameters::set(std::string const& name, std::uint32_t const& value) { unsignedParameters[name] = value; }

void SolverParameters::set(std::string const& name, std::int32_t const& value) { intParameters[name] = value; }

void SolverParameters::set(std::string const& name, bool const& value) { boolParameters[name] = value; }

void SolverParameters::set(std::string const& name, std::string const& value) { stringParameters[name] = value; }

namespace {

template <typename T>
void Write_(std::ostream& stream, std::map<std::string, T> const& parameters)
{
    for (auto const& [name, value] : parameters)
    {
        // std::setw affects only the next insertion, so only the name is padded; std::endl also
        // flushes the stream after every entry.
        stream << std::setw(20) << name << value << std::endl;
    }
}

} // namespace

std::ostream& operator<<(std::ostream& stream, SolverParameters const& parameters)
{
    // Set once because the adjustment flag persists: it pads every name of all five maps on the
    // right.
    stream << std::left;
    Write_(stream, parameters.doubleParameters);
    Write_(stream, parameters.unsignedParameters);
    Write_(stream, parameters.intParameters);
    Write_(stream, parameters.boolParameters);
    Write_(stream, parameters.stringParameters);
    return stream;
}

} // namespace Solvers
} // namespace Math
} // namespace Tarn
