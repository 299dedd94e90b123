#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace Tarn {
namespace Math {
namespace Solvers {

enum class SolverType : std::int32_t
{
    NEWTON = 0,
};

// Named solver settings that Python fills for other modules, one map per value type; a name
// may stand in several maps. Nothing here reads them.
class SolverParameters
{
public:
    SolverParameters();

    // Insert or replace the value of the name in the map of the value's type. A string literal
    // converts to bool before std::string: pass a std::string for a text value.
    void set(std::string const& name, double const& value);
    void set(std::string const& name, std::uint32_t const& value);
    void set(std::string const& name, std::int32_t const& value);
    void set(std::string const& name, bool const& value);
    void set(std::string const& name, std::string const& value);

    std::map<std::string, double> doubleParameters;
    std::map<std::string, std::uint32_t> unsignedParameters;
    std::map<std::string, std::int32_t> intParameters;
    std::map<std::string, bool> boolParameters;
    std::map<std::string, std::string> stringParameters;
};

// One line per entry, map by map in the order above and names in ascending order: the name
// left-adjusted in 20 characters, then the value in the stream's own format. Leaves the stream
// left-adjusted.
std::ostream& operator<<(std::ostream& stream, SolverParameters const& parameters);

} // namespace Solvers
} // namespace Math
} // namespace Tarn
