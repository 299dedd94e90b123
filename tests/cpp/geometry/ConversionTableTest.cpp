/*
 * Converts a rotation from each representation to each other one at every hard angle. The result
 * must have the target type, the same matrix and the same action on a vector, within 1e-12.
 * ConversionParams builds the grid, the TEST_P runs it through Make and Convert, and
 * ConversionName labels each case.
 */
#include "RotationCases.hpp"

#include <tuple>

using namespace GeometryTest;

namespace {

using ConversionParam = std::tuple<Repr, Repr, AxisAngle>;

class ConversionTable : public ::testing::TestWithParam<ConversionParam>
{
};

TEST_P(ConversionTable, KeepsTheMatrix)
{
    Repr const from(std::get<0>(GetParam()));
    Repr const to(std::get<1>(GetParam()));
    AxisAngle const& c(std::get<2>(GetParam()));
    auto const source(Make(from, c));
    auto const converted(Convert(*source, to));

    EXPECT_EQ(converted->getRotatorType(), TypeOf(to));
    EXPECT_MATRIX_NEAR(converted->getMatrix(), c.matrix(), 1e-12);
    Eigen::Vector3d const v(0.3, -1.1, 2.0);
    EXPECT_VECTOR_NEAR(converted->rotate(v), c.matrix() * v, 1e-12);
    // An MRP source is left out because toMRP copies the stored parameters without switching them,
    // as MRPTest shows.
    if (to == Repr::MRP && from != Repr::MRP)
    {
        EXPECT_LE(static_cast<R::MRP const&>(*converted).norm(), 1.0);
    }
    // The source is left as it was.
    EXPECT_MATRIX_NEAR(source->getMatrix(), c.matrix(), 1e-12);
}

// Builds names such as From_to_To_label.
std::string ConversionName(::testing::TestParamInfo<ConversionParam> const& info)
{
    return Name(std::get<0>(info.param)) + "_to_" + Name(std::get<1>(info.param)) + "_"
           + std::get<2>(info.param).label;
}

// Every pair of representations at every hard angle; a horizontal plane only about z.
std::vector<ConversionParam> ConversionParams()
{
    std::vector<ConversionParam> params;
    for (Repr from : AllReprs())
    {
        for (Repr to : AllReprs())
        {
            for (AxisAngle const& c : HardRotations())
            {
                if ((from == Repr::HORIZONTAL_PLANE || to == Repr::HORIZONTAL_PLANE) && !c.aboutZ())
                {
                    continue;
                }
                params.emplace_back(from, to, c);
            }
        }
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(AllPairs, ConversionTable, ::testing::ValuesIn(ConversionParams()), ConversionName);

} // namespace
