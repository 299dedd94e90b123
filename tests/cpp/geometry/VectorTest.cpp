/*
 * Checks the small geometry types. Vector is covered for cross and dot products, normalising and
 * arithmetic. Point is covered for moving by vectors and for subtraction, which gives a vector.
 * The sx3 helpers are covered for moving between 3-vectors and skew matrices, and between
 * 6-vectors and 4×4 matrices. All results are exact or compared with EXPECT_DOUBLE_EQ.
 */
#include "geometry/Point.hpp"
#include "geometry/Vector.hpp"
#include "geometry/sx3Manipulation.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace G = Tarn::Geometry;

namespace {

// Compares each coordinate within a few units in the last place.
void ExpectVector(G::Vector const& v, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(v.x(), x);
    EXPECT_DOUBLE_EQ(v.y(), y);
    EXPECT_DOUBLE_EQ(v.z(), z);
}

TEST(Vector, CrossAndDotProducts)
{
    G::Vector const ex(1, 0, 0), ey(0, 1, 0);
    // ^ is the cross product and * is the dot product, so swapping the operands of ^ flips the
    // sign.
    ExpectVector(ex ^ ey, 0, 0, 1);
    ExpectVector(ey ^ ex, 0, 0, -1);
    G::Vector const a(1.5, -2, 0.25);
    EXPECT_DOUBLE_EQ(a * a, a.squaredNorm());
    EXPECT_DOUBLE_EQ(a.norm() * a.norm(), a.squaredNorm());
    // (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (−3, 6, −3), and the dot product is 4 + 10 + 18 = 32.
    ExpectVector(G::Vector(1, 2, 3) ^ G::Vector(4, 5, 6), -3, 6, -3);
    EXPECT_DOUBLE_EQ(G::Vector(1, 2, 3) * G::Vector(4, 5, 6), 32);
}

TEST(Vector, NormaliseInPlaceAndNormalisedCopy)
{
    G::Vector v(0, 3, 4);
    // The norm is 5, and normalised returns a copy, leaving v unchanged.
    ExpectVector(v.normalised(), 0, 0.6, 0.8);
    ExpectVector(v, 0, 3, 4);
    v.normalise();
    ExpectVector(v, 0, 0.6, 0.8);
    // No guard for a zero norm: the caller tests it.
    EXPECT_FALSE(std::isfinite(G::Vector(0, 0, 0).normalised().x()));
}

TEST(Vector, ArithmeticLeavesOperands)
{
    G::Vector a(1, 2, 3);
    G::Vector const b(0.5, -1, 2);
    ExpectVector(a + b, 1.5, 1, 5);
    ExpectVector(a - b, 0.5, 3, 1);
    ExpectVector(a, 1, 2, 3);
    // The compound operators change a in place, and b is left unchanged.
    a += b;
    ExpectVector(a, 1.5, 1, 5);
    a -= b;
    ExpectVector(a, 1, 2, 3);
    ExpectVector(G::Vector(Eigen::Vector3d(7, 8, 9)), 7, 8, 9);
    G::Point const p(a.toPoint());
    EXPECT_DOUBLE_EQ(p.z(), 3);
}

TEST(Point, MovesByVectorsAndSubtractsToVector)
{
    G::Point const p(1, 2, 3), q(1, 1, 1);
    ExpectVector(p - q, 0, 1, 2);
    G::Vector const v(1, -1, 0.5);
    G::Point const moved(p + v);
    EXPECT_DOUBLE_EQ(moved.x(), 2);
    EXPECT_DOUBLE_EQ(moved.y(), 1);
    EXPECT_DOUBLE_EQ(moved.z(), 3.5);
    EXPECT_DOUBLE_EQ(p.x(), 1);
    ExpectVector(v, 1, -1, 0.5);
    G::Point back(moved - v);
    EXPECT_DOUBLE_EQ(back.z(), 3);
    // (1, 2, 3) + v gives (2, 1, 3.5). Subtracting v twice then gives (1, 2, 3) and (0, 3, 2.5).
    back += v;
    back -= v;
    back -= v;
    ExpectVector(back.toVector(), 0, 3, 2.5);
}

TEST(sx3Manipulation, SkewMatrixIsTheCrossProduct)
{
    Eigen::Vector3d const a(1, 2, 3), b(4, 5, 6);
    // The skew matrix of a times b equals a × b = (−3, 6, −3).
    EXPECT_EQ(G::R3Toso3(1, 2, 3) * b, Eigen::Vector3d(-3, 6, -3));
    EXPECT_EQ(G::R3Toso3(a), G::R3Toso3(1, 2, 3));
    EXPECT_EQ(G::R3Toso3(G::Vector(1, 2, 3)), G::R3Toso3(1, 2, 3));
    Eigen::Matrix3d const s(G::R3Toso3(a));
    // The matrix is skew-symmetric, and so3ToR3 reads a back from it.
    EXPECT_EQ(s.transpose(), -s);
    EXPECT_EQ(G::so3ToR3(s), a);
}

TEST(sx3Manipulation, se3RoundTrip)
{
    // The first three values form the last column. The last three fill the skew block at (2,1),
    // (0,2) and (1,0). The bottom row stays zero.
    Eigen::Matrix4d const m(G::R6Tose3(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(m(0, 3), 1);
    EXPECT_EQ(m(1, 3), 2);
    EXPECT_EQ(m(2, 3), 3);
    EXPECT_EQ(m.row(3), Eigen::RowVector4d::Zero());
    EXPECT_EQ(m(2, 1), 4);
    EXPECT_EQ(m(0, 2), 5);
    EXPECT_EQ(m(1, 0), 6);
    G::Vector6d expected;
    expected << 1, 2, 3, 4, 5, 6;
    // All three overloads of R6Tose3 build the same matrix, and se3ToR6 inverts it exactly.
    EXPECT_EQ(G::se3ToR6(m), expected);
    EXPECT_EQ(G::R6Tose3(expected), m);
    EXPECT_EQ(G::R6Tose3(Eigen::Vector3d(1, 2, 3), Eigen::Vector3d(4, 5, 6)), m);
    EXPECT_EQ(G::R6Tose3(G::Vector(1, 2, 3), G::Vector(4, 5, 6)), m);
}

} // namespace
