/*
 * Checks the helpers in the rotation Details namespace. A parameterised table feeds matrices to
 * CheckRotationMatrix and to the RotationMatrix constructor, and expects either acceptance or one
 * exact message that names the first check to fail. Other tests cover how the exception keeps its
 * message and the angle-wrapping function, including zero signs, exact multiples of pi, infinities
 * and NaN.
 */
#include "RotationCases.hpp"

#include "geometry/Tools.hpp"

#include <limits>

namespace D = Tarn::Geometry::Rotation::Details;
using Tarn::Geometry::Exceptions::RotationInitialisationException;
using namespace GeometryTest;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct MatrixCase
{
    char const* label;
    Eigen::Matrix3d m;
    // A non-empty message means the matrix must be rejected with exactly that text.
    char const* message; // empty: accepted
};

std::vector<MatrixCase> MatrixCases()
{
    Eigen::Matrix3d const I(Eigen::Matrix3d::Identity());
    Eigen::Matrix3d longColumn(I);
    // The squared column length exceeds one by 2e-10 here and by 5e-11 in the accepted case below,
    // so the threshold lies between the two.
    longColumn(1, 1) = std::sqrt(1.0 + 2e-10);
    Eigen::Matrix3d almostUnit(I);
    almostUnit(1, 1) = std::sqrt(1.0 + 5e-11);
    Eigen::Matrix3d skewed;
    double const s(std::sqrt(0.5));
    // Each column has unit length, but columns 0 and 1 have a dot product of s ≈ 0.707, so only
    // the orthogonality check fails.
    skewed << 1, s, 0,
              0, s, 0,
              0, 0, 1;
    Eigen::Matrix3d neither(I);
    // Column (1, 1, 0) is both too long and not orthogonal to column 0. The expected message shows
    // that the length check comes first.
    neither.col(1) << 1, 1, 0;
    Eigen::Matrix3d withNaN(I);
    // NaN fails the length check, because every comparison with NaN is false.
    withNaN(2, 0) = NaN;
    Eigen::Matrix3d lastColumnLong(I);
    // Puts the fault in the last column, to check that the length check reaches all three columns.
    lastColumnLong(2, 2) = 1.5;
    return {
        {"identity", I, ""},
        {"rotation", HandMatrix(GenericAxis(), 2.0), ""},
        {"withinTolerance", almostUnit, ""},
        {"columnTooLong", longColumn, "Incorrect rotation matrix: not normalized"},
        {"lastColumnLong", lastColumnLong, "Incorrect rotation matrix: not normalized"},
        {"reflection", Eigen::Vector3d(1, 1, -1).asDiagonal(), "Incorrect rotation matrix: not right-handed"},
        {"unitColumnsNotOrthogonal", skewed, "Incorrect rotation matrix: not orthogonal"},
        {"notNormalizedNorOrthogonal", neither, "Incorrect rotation matrix: not normalized"},
        {"NaN", withNaN, "Incorrect rotation matrix: not normalized"},
    };
}

class CheckRotationMatrixTable : public ::testing::TestWithParam<MatrixCase>
{
};

TEST_P(CheckRotationMatrixTable, AcceptsOrNamesTheFirstFailure)
{
    MatrixCase const& c(GetParam());
    if (std::string(c.message).empty())
    {
        // An accepted matrix must also build a RotationMatrix without throwing.
        EXPECT_NO_THROW(D::CheckRotationMatrix(c.m));
        EXPECT_NO_THROW(R::RotationMatrix{c.m});
    }
    else
    {
        ExpectThrowWithMessage<RotationInitialisationException>([&] { D::CheckRotationMatrix(c.m); }, c.message);
        // Building a rotation matrix from it fails the same way.
        ExpectThrowWithMessage<RotationInitialisationException>([&] { R::RotationMatrix{c.m}; }, c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrices, CheckRotationMatrixTable, ::testing::ValuesIn(MatrixCases()),
                         [](auto const& info) { return std::string(info.param.label); });

TEST(RotationInitialisationException, IsAStandardExceptionKeepingItsMessage)
{
    std::string message("some text");
    RotationInitialisationException const e(message);
    // Changing the source string afterwards must not change what(), so the message is stored
    // separately.
    message[0] = 'X';
    EXPECT_STREQ(e.what(), "some text");
    std::exception const& base(e);
    EXPECT_STREQ(base.what(), "some text");
}

TEST(AngleMinusPi_Pi, Table)
{
    // The expected values: −0.0 keeps its sign, ±PI map to the opposite sign, 3PI maps to −PI,
    // ±2PI map to 0, and infinities and NaN give NaN.
    EXPECT_EQ(D::AngleMinusPi_Pi(0.0), 0.0);
    EXPECT_TRUE(std::signbit(D::AngleMinusPi_Pi(-0.0)));
    EXPECT_EQ(D::AngleMinusPi_Pi(PI), -PI);
    EXPECT_EQ(D::AngleMinusPi_Pi(-PI), PI);
    EXPECT_EQ(D::AngleMinusPi_Pi(2 * PI), 0.0);
    EXPECT_EQ(D::AngleMinusPi_Pi(-2 * PI), 0.0);
    EXPECT_EQ(D::AngleMinusPi_Pi(3 * PI), -PI);
    // 4 − 2pi ≈ −2.283, 7 − 2pi ≈ 0.717, and 2pi − 4 ≈ 2.283.
    EXPECT_DOUBLE_EQ(D::AngleMinusPi_Pi(4.0), 4.0 - 2 * PI);
    EXPECT_DOUBLE_EQ(D::AngleMinusPi_Pi(7.0), 7.0 - 2 * PI);
    EXPECT_DOUBLE_EQ(D::AngleMinusPi_Pi(-4.0), 2 * PI - 4.0);
    EXPECT_DOUBLE_EQ(D::AngleMinusPi_Pi(1.0), 1.0);
    EXPECT_TRUE(std::isnan(D::AngleMinusPi_Pi(Inf)));
    EXPECT_TRUE(std::isnan(D::AngleMinusPi_Pi(-Inf)));
    EXPECT_TRUE(std::isnan(D::AngleMinusPi_Pi(NaN)));
}

} // namespace
