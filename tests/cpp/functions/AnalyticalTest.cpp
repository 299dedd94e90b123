#include "Probe.hpp"

#include "math/functions/Analytical.hpp"
#include "math/functions/ScaledAxis.hpp"
#include "math/functions/details/PerOutput.hpp"
#include "tools/Exceptions.hpp"
#include "ExpectThrow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace FunctionsTest;
using Tarn::Math::Functions::ABC;
using Tarn::Math::Functions::Analytical;
using Tarn::Math::Functions::Details::PerOutput;
using Tarn::Tools::Exceptions::TarnException;

namespace {

template <std::size_t N>
Tarn::Math::Functions::Details::OneOrArray<N, std::string> Pack(const std::vector<std::string>& v)
{
    if constexpr (N == 1)
    {
        return v.at(0);
    }
    else
    {
        std::array<std::string, N> a;
        for (std::size_t k = 0; k < N; ++k)
        {
            a[k] = v.at(k);
        }
        return a;
    }
}

std::string Name(std::size_t j)
{
    return "x" + std::to_string(j);
}

std::vector<std::string> Names(std::size_t n)
{
    std::vector<std::string> names;
    for (std::size_t j = 0; j < n; ++j)
    {
        names.push_back(Name(j));
    }
    return names;
}

std::string Num(double v)
{
    return "(" + std::to_string(v) + ")";
}

// Output i of the test function over n inputs: (i+1) * sum_j (j+1) x_j^2 + x_0 x_(n-1).
std::string Formula(std::size_t i, std::size_t n)
{
    std::string f = Num(double(i + 1)) + " * (0";
    for (std::size_t j = 0; j < n; ++j)
    {
        f += " + " + Num(double(j + 1)) + " * " + Name(j) + " ** 2";
    }
    return f + ") + " + Name(0) + " * " + Name(n - 1);
}

double Value(std::size_t i, const Eigen::VectorXd& x)
{
    const Eigen::Index n = x.size();
    double s = 0.0;
    for (Eigen::Index j = 0; j < n; ++j)
    {
        s += double(j + 1) * x(j) * x(j);
    }
    return double(i + 1) * s + x(0) * x(n - 1);
}

double Gradient(std::size_t i, std::size_t j, const Eigen::VectorXd& x)
{
    const std::size_t n = std::size_t(x.size());
    return 2.0 * double(i + 1) * double(j + 1) * x(Eigen::Index(j)) + (j == 0 ? x(Eigen::Index(n - 1)) : 0.0) +
           (j == n - 1 ? x(0) : 0.0);
}

double Hessian(std::size_t i, std::size_t j, std::size_t k, std::size_t n)
{
    return (j == k ? 2.0 * double(i + 1) * double(j + 1) : 0.0) + (j == 0 && k == n - 1 ? 1.0 : 0.0) +
           (j == n - 1 && k == 0 ? 1.0 : 0.0);
}

// The closed forms laid out as Flat lays out the results.
template <std::size_t NIn, std::size_t NOut>
struct Expected
{
    Eigen::VectorXd value = Eigen::VectorXd(NOut);
    Eigen::VectorXd first = Eigen::VectorXd(NIn * NOut);
    Eigen::VectorXd second = Eigen::VectorXd(NIn * NIn * NOut);

    explicit Expected(const Eigen::VectorXd& x)
    {
        for (std::size_t i = 0; i < NOut; ++i)
        {
            value(Eigen::Index(i)) = Value(i, x);
            for (std::size_t j = 0; j < NIn; ++j)
            {
                first(Eigen::Index(i + NOut * j)) = Gradient(i, j, x);
                for (std::size_t k = 0; k < NIn; ++k)
                {
                    second(Eigen::Index(i + NOut * (j + NIn * k))) = Hessian(i, j, k, NIn);
                }
            }
        }
    }
};

// The derivative objects of output i: the gradient formulas, optionally with their own
// derivative objects, the constant Hessian rows.
template <std::size_t NIn>
Analytical<NIn, NIn, double> GradientObject(std::size_t i, bool withHessian)
{
    std::vector<std::string> gradient;
    for (std::size_t j = 0; j < NIn; ++j)
    {
        gradient.push_back(Num(2.0 * double(i + 1) * double(j + 1)) + " * " + Name(j) +
                           (j == 0 ? " + " + Name(NIn - 1) : "") + (j == NIn - 1 ? " + " + Name(0) : ""));
    }
    const auto formulas = Pack<NIn>(gradient);
    const auto names = Pack<NIn>(Names(NIn));
    if (!withHessian)
    {
        return Analytical<NIn, NIn, double>(formulas, names);
    }
    typename Analytical<NIn, NIn, double>::DerivativeType rows;
    for (std::size_t j = 0; j < NIn; ++j)
    {
        std::vector<std::string> row;
        for (std::size_t k = 0; k < NIn; ++k)
        {
            row.push_back(Num(Hessian(i, j, k, NIn)));
        }
        PerOutput<NIn>(rows, j) =
            Analytical<NIn, NIn, double>(Pack<NIn>(row), names);
    }
    return Analytical<NIn, NIn, double>(formulas, names, rows);
}

template <std::size_t NIn, std::size_t NOut>
typename Analytical<NIn, NOut, double>::DerivativeType DerivativeObjects(bool withHessian)
{
    typename Analytical<NIn, NOut, double>::DerivativeType d;
    for (std::size_t i = 0; i < NOut; ++i)
    {
        PerOutput<NOut>(d, i) =
            GradientObject<NIn>(i, withHessian);
    }
    return d;
}

template <std::size_t NIn, std::size_t NOut>
Analytical<NIn, NOut, double> Make()
{
    std::vector<std::string> formulas;
    for (std::size_t i = 0; i < NOut; ++i)
    {
        formulas.push_back(Formula(i, NIn));
    }
    return Analytical<NIn, NOut, double>(Pack<NOut>(formulas), Pack<NIn>(Names(NIn)));
}

template <std::size_t NIn, std::size_t NOut>
Analytical<NIn, NOut, double> MakeWithDerivatives(bool withHessian)
{
    std::vector<std::string> formulas;
    for (std::size_t i = 0; i < NOut; ++i)
    {
        formulas.push_back(Formula(i, NIn));
    }
    return Analytical<NIn, NOut, double>(Pack<NOut>(formulas), Pack<NIn>(Names(NIn)),
                                         DerivativeObjects<NIn, NOut>(withHessian));
}

template <typename P>
class EveryPair : public ::testing::Test
{
};
TYPED_TEST_SUITE(EveryPair, AllPairs);

TYPED_TEST(EveryPair, ValueAndDerivativesAgainstClosedForms)
{
    constexpr std::size_t NIn = TypeParam::NIn;
    constexpr std::size_t NOut = TypeParam::NOut;
    const Eigen::VectorXd xv = Eigen::VectorXd::LinSpaced(NIn, -0.7, 1.3);
    const auto x = MakeInput<NIn>(xv);
    const Expected<NIn, NOut> expected(xv);

    const auto plain = Make<NIn, NOut>();
    EXPECT_FALSE(plain.hasDerivatives());
    EXPECT_TRUE(Flat(plain.eval(x)).isApprox(expected.value, 1e-14));
    EXPECT_LT((Flat(plain.dEval(x)) - expected.first).cwiseAbs().maxCoeff(), 1e-7);
    EXPECT_LT((Flat(plain.dEval2(x)) - expected.second).cwiseAbs().maxCoeff(), 1e-5);

    // With gradient objects the first derivative is exact and the second one their
    // differences with the first-derivative step.
    const auto withGradient = MakeWithDerivatives<NIn, NOut>(false);
    EXPECT_TRUE(withGradient.hasDerivatives());
    EXPECT_TRUE(Flat(withGradient.eval(x)).isApprox(expected.value, 1e-14));
    EXPECT_LT((Flat(withGradient.dEval(x)) - expected.first).cwiseAbs().maxCoeff(), 1e-14);
    EXPECT_LT((Flat(withGradient.dEval2(x)) - expected.second).cwiseAbs().maxCoeff(), 1e-8);

    const auto withHessian = MakeWithDerivatives<NIn, NOut>(true);
    EXPECT_EQ(Flat(withHessian.dEval2(x)), expected.second);
    EXPECT_LT((Flat(withHessian.dEval(x)) - Flat(plain.dEval(x))).cwiseAbs().maxCoeff(), 1e-7);

    // The N-scalar forms reach the same operations.
    if constexpr (NIn > 1)
    {
        EXPECT_EQ(Flat(ApplyComponents([&](auto... a) { return withHessian.dEval2(a...); }, xv,
                                       std::make_index_sequence<NIn>())),
                  expected.second);
    }
}

TEST(Analytical, ScalarFormulasWithExactDerivativeObjects)
{
    using F = Analytical<1, 1, double>;
    const F f("sin(t) * 2", "t", F("2 * cos(t)", "t", F("-2 * sin(t)", "t")));
    EXPECT_EQ(f.eval(0.7), std::sin(0.7) * 2.0);
    EXPECT_EQ(f.dEval(0.7), 2.0 * std::cos(0.7));
    EXPECT_EQ(f.dEval2(0.7), -2.0 * std::sin(0.7));

    const F twice("2 * x", "x");
    EXPECT_EQ(twice.eval(3.0), 6.0);
    EXPECT_NEAR(twice.dEval(3.0), 2.0, 1e-9);
    EXPECT_NEAR(twice.dEval2(3.0), 0.0, 1e-6);
    // After a finite difference the value buffer holds the last shifted point.
    const double& value = twice.eval(3.0);
    twice.dEval(3.0);
    EXPECT_EQ(value, 2.0 * (3.0 + 1e-6));
}

TEST(Analytical, RepeatedAndUnusedInputs)
{
    const Analytical<2, 1, double> same("x", {"x", "x"});
    EXPECT_EQ(same.eval(Eigen::Vector2d(1.0, 5.0)), 5.0);
    const Eigen::Vector2d g = same.dEval(Eigen::Vector2d(1.0, 5.0));
    EXPECT_EQ(g(0), 0.0);
    EXPECT_NEAR(g(1), 1.0, 1e-9);

    const Analytical<3, 2, double> unused({"a * b", "b"}, {"a", "b", "c"});
    const Eigen::Matrix<double, 2, 3> j = unused.dEval(Eigen::Vector3d(2.0, 3.0, 4.0));
    EXPECT_EQ(j(0, 2), 0.0);
    EXPECT_EQ(j(1, 0), 0.0);
    EXPECT_NEAR(j(0, 0), 3.0, 1e-9);
}

TEST(Analytical, FormulaErrorsSurfaceAtEvaluation)
{
    using D = Analytical<2, 2, double>;
    const Analytical<2, 1, double> broken("x +", {"x", "y"}, D({"1", "2"}, {"x", "y"}));
    const Eigen::Vector2d x(1.0, 2.0);
    EXPECT_THROW(broken.eval(x), TarnException);
    EXPECT_EQ(broken.dEval(x), Eigen::Vector2d(1.0, 2.0));

    const Analytical<2, 1, double> plain("x +", {"x", "y"});
    EXPECT_THROW(plain.dEval(x), TarnException);
    EXPECT_THROW(plain.dEval2(x), TarnException);

    // Outputs before the failing one are updated, the others keep their values.
    struct Exposed : Analytical<1, 3, double>
    {
        using Analytical::Analytical;
        const Eigen::Vector3d& value() const { return this->value_; }
    };
    const Exposed partly({"t", "t +", "2 * t"}, "t");
    EXPECT_THROW(partly.eval(4.0), TarnException);
    EXPECT_EQ(partly.value(), Eigen::Vector3d(4.0, 0.0, 0.0));
}

TEST(Analytical, NamesThatNoFormulaCanReadAreRefused)
{
    EXPECT_THROW((Analytical<1, 1, double>("1", "")), std::invalid_argument);
    EXPECT_THROW((Analytical<2, 1, double>("x", {"x", "E"})), std::invalid_argument);
    EXPECT_THROW((Analytical<2, 2, double>({"x", "y"}, {"x", "pi"})), std::invalid_argument);
    EXPECT_THROW((Analytical<1, 2, double>({"1", "2"}, "inf")), std::invalid_argument);
    EXPECT_NO_THROW((Analytical<2, 1, double>("pitch * energy", {"pitch", "energy"})));
    // Names differing in case are two variables.
    EXPECT_EQ((Analytical<2, 1, double>("X - x", {"X", "x"}).eval(Eigen::Vector2d(5.0, 2.0))), 3.0);

    // The default state of a square class serves only as the target of an assignment.
    const Analytical<2, 2, double> unset;
    EXPECT_FALSE(unset.hasDerivatives());
    EXPECT_THROW(unset.eval(Eigen::Vector2d(1.0, 2.0)), std::invalid_argument);
}

using R2 = Analytical<2, 2, double>;
const Eigen::Vector2d At(2.0, 3.0);

// Derivative objects with constant outputs, so that their path is told apart from the
// finite differences of the function's own formulas.
R2 WithMarkers(const std::string& formula0)
{
    return R2({formula0, "x * y"}, {"x", "y"}, {R2({"7", "8"}, {"x", "y"}), R2({"9", "10"}, {"x", "y"})});
}

// Every formula calls the counting sub-function c once, so its count is the number of formula
// evaluations: the fallbacks evaluate the object's own formulas 2 NIn NOut times for the first
// derivative and 3 NOut or 4 NIn^2 NOut times for the second; derivative objects take the
// object's own formulas out of both.
TEST(Analytical, FormulaEvaluationsPerOperation)
{
    auto c = std::make_shared<Probe<1, 1>>([](double v) { return v; });
    const std::shared_ptr<ABC<1, 1, double>> cp(c);
    auto count = [&](auto&& operation) {
        c->points.clear();
        operation();
        return c->points.size();
    };

    Analytical<1, 2, double> line({"c(t)", "2 * c(t)"}, "t");
    line.addFunctor("c", cp);
    EXPECT_EQ(count([&] { line.eval(0.5); }), 2u);
    EXPECT_EQ(count([&] { line.dEval(0.5); }), 4u);
    EXPECT_EQ(count([&] { line.dEval2(0.5); }), 6u);

    const std::array<std::string, 2> names{"x", "y"};
    R2 plain({"c(x) * y", "c(y) + x"}, names);
    plain.addFunctor("c", cp);
    EXPECT_EQ(count([&] { plain.eval(At); }), 2u);
    EXPECT_EQ(count([&] { plain.dEval(At); }), 8u);
    EXPECT_EQ(count([&] { plain.dEval2(At); }), 32u);

    R2 withGradients({"c(x) * y", "c(y) + x"}, names,
                     {R2({"c(y)", "c(x)"}, names), R2({"1 + 0 * c(x)", "1 + 0 * c(y)"}, names)});
    withGradients.addFunctor("c", cp);
    const Eigen::Vector2d& value = withGradients.eval(At);
    const Eigen::Vector2d before = value;
    EXPECT_EQ(count([&] { withGradients.dEval(At); }), 4u);
    EXPECT_EQ(count([&] { withGradients.dEval2(At); }), 16u);
    EXPECT_EQ(value, before);
    EXPECT_EQ(withGradients.dEval(At), (Eigen::Matrix2d() << 3.0, 2.0, 1.0, 1.0).finished());
}

TEST(Analytical, CopyAndAssignmentAreMemberwise)
{
    auto g = std::make_shared<Probe<1, 1>>([](double v) { return 10.0 * v; });
    R2 source = WithMarkers("g(x)");
    source.addFunctor("g", g);
    const Eigen::Matrix2d markers = (Eigen::Matrix2d() << 7.0, 8.0, 9.0, 10.0).finished();

    R2 copy(source);
    EXPECT_EQ(copy.eval(At), Eigen::Vector2d(20.0, 6.0));
    EXPECT_EQ(copy.dEval(At), markers);
    EXPECT_EQ(g->points.size(), 1u); // the sub-function is shared, not copied

    // A registration made after the copy reaches only the object it is made on.
    R2 lateSource = WithMarkers("h(x)");
    R2 lateCopy(lateSource);
    lateCopy.addFunctor("h", std::shared_ptr<ABC<1, 1, double>>(g));
    EXPECT_EQ(lateCopy.eval(At)(0), 20.0);
    EXPECT_THROW(lateSource.eval(At), TarnException);

    // Without derivative objects the target falls back on finite differences...
    R2 target = WithMarkers("x");
    target = R2({"x * x", "y"}, {"x", "y"});
    EXPECT_FALSE(target.hasDerivatives());
    EXPECT_NEAR(target.dEval(At)(0, 0), 4.0, 1e-7);
    // ...and with them it owns a copy that later changes of the source do not reach.
    target = source;
    source = R2({"0", "0"}, {"x", "y"});
    EXPECT_EQ(target.dEval(At), markers);
    EXPECT_EQ(target.eval(At), Eigen::Vector2d(20.0, 6.0));

    const R2& alias = target;
    target = alias;
    EXPECT_EQ(target.dEval(At), markers);
    EXPECT_EQ(target.eval(At), Eigen::Vector2d(20.0, 6.0));
    EXPECT_EQ(target.getVariableNames(), (std::array<std::string, 2>{"x", "y"}));
}

TEST(Analytical, SubFunctionsReachEveryDerivativeObject)
{
    auto g = std::make_shared<Probe<1, 1>>([](double v) { return v * v; });
    const std::shared_ptr<ABC<1, 1, double>> gp(g);
    const std::array<std::string, 2> names{"u", "v"};

    // Without second-level derivative objects one registration adds three shares.
    Analytical<2, 1, double> shallow("g(u) + v", names, R2({"2 * u", "1"}, names));
    const long before = g.use_count();
    shallow.addFunctor("g", gp);
    EXPECT_EQ(g.use_count(), before + 3);
    shallow.addFunctor("g", gp);
    shallow.addFunctor("", gp);
    EXPECT_EQ(g.use_count(), before + 3);

    // Every formula at every depth calls the sub-function.
    const R2 hessianRow0({"g(1) * 2", "0"}, names);
    const R2 hessianRow1({"0", "g(0)"}, names);
    R2 gradient({"g(u) * 2 / u", "g(1)"}, names, {hessianRow0, hessianRow1});
    Analytical<2, 1, double> deep("g(u) + v", names, gradient);
    deep.addFunctor("g", gp);
    EXPECT_EQ(g.use_count(), before + 3 + 7);
    const Eigen::Vector2d x(3.0, 4.0);
    EXPECT_EQ(deep.eval(x), 13.0);
    EXPECT_EQ(deep.dEval(x), Eigen::Vector2d(6.0, 1.0));
    EXPECT_EQ(deep.dEval2(x), (Eigen::Matrix2d() << 2.0, 0.0, 0.0, 0.0).finished());
    // The object handed to the constructor was copied: it never saw the registration.
    EXPECT_THROW(gradient.eval(x), TarnException);

    // A derivative object that held the name before keeps its own function object.
    auto other = std::make_shared<Probe<1, 1>>([](double) { return -1.0; });
    R2 ownG({"g(u)", "0"}, names);
    ownG.addFunctor("g", std::shared_ptr<ABC<1, 1, double>>(other));
    Analytical<2, 1, double> mixed("g(u)", names, ownG);
    mixed.addFunctor("g", gp);
    EXPECT_EQ(mixed.eval(x), 9.0);
    EXPECT_EQ(mixed.dEval(x)(0), -1.0);

    // The same name for two argument counts, and a function of more inputs than the object.
    auto sum5 = std::make_shared<Probe<5, 1>>([](const Eigen::Matrix<double, 5, 1>& v) { return v.sum(); });
    Analytical<1, 1, double> wide("g(t) + g(t, 1, 2, 3, 4)", "t");
    wide.addFunctor("g", gp);
    wide.addFunctor("g", std::shared_ptr<ABC<5, 1, double>>(sum5));
    EXPECT_EQ(wide.eval(2.0), 4.0 + 12.0);

    EXPECT_THROW(wide.addFunctor("h", std::shared_ptr<ABC<1, 1, double>>()), std::invalid_argument);
}

TEST(Analytical, SubFunctionOutlivesItsOtherHolders)
{
    auto inner = std::make_shared<Analytical<2, 1, double>>("a * b", std::array<std::string, 2>{"a", "b"});
    const std::weak_ptr<Analytical<2, 1, double>> watch(inner);
    auto outer = std::make_unique<Analytical<1, 1, double>>("m(t, 3)", "t");
    outer->addFunctor("m", std::shared_ptr<ABC<2, 1, double>>(inner));
    inner.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(outer->eval(2.0), 6.0);
    EXPECT_EQ(watch.lock()->eval(Eigen::Vector2d(4.0, 5.0)), 20.0);
    outer.reset();
    EXPECT_TRUE(watch.expired());
}

// A link of a loop of shares that the test cuts before it ends: a loop left standing keeps
// its function objects alive past the test, and the leak checker rightly reports them.
class Relay : public ABC<1, 1, double>
{
public:
    using ABC<1, 1, double>::eval;

    explicit Relay(std::shared_ptr<ABC<1, 1, double>> to) : to_(std::move(to)) {}

    const double& eval(const double& x) const override
    {
        value_ = to_->eval(x);
        return value_;
    }

    void cut() { to_.reset(); }

private:
    std::shared_ptr<ABC<1, 1, double>> to_;
};

TEST(Analytical, FunctionsReachingThemselvesStopWithAnError)
{
    using F = Analytical<1, 1, double>;
    auto self = std::make_shared<F>("f(x) + 1", "x");
    auto selfLoop = std::make_shared<Relay>(self);
    self->addFunctor("f", std::shared_ptr<ABC<1, 1, double>>(selfLoop));
    try
    {
        self->eval(1.0);
        ADD_FAILURE() << "no exception";
    }
    catch (const TarnException& ex)
    {
        EXPECT_NE(std::string(ex.what()).find("nested"), std::string::npos) << ex.what();
    }

    auto a = std::make_shared<F>("b(x)", "x");
    auto b = std::make_shared<F>("1 + a(x)", "x");
    a->addFunctor("b", std::shared_ptr<ABC<1, 1, double>>(b));
    auto pairLoop = std::make_shared<Relay>(a);
    b->addFunctor("a", std::shared_ptr<ABC<1, 1, double>>(pairLoop));
    EXPECT_THROW(b->eval(0.0), TarnException);
    EXPECT_THROW(a->dEval(0.0), TarnException);

    // Through a function object of another kind that wraps the analytical one.
    auto wrapped = std::make_shared<F>("1 + s(x)", "x");
    auto scaled = std::make_shared<Tarn::Math::Functions::ScaledAxis<1, 1, double, 0>>(wrapped);
    auto kindLoop = std::make_shared<Relay>(scaled);
    wrapped->addFunctor("s", std::shared_ptr<ABC<1, 1, double>>(kindLoop));
    EXPECT_THROW(scaled->eval(0.0), TarnException);
    for (const auto& loop : {selfLoop, pairLoop, kindLoop})
    {
        loop->cut();
    }

    // The depth is given back on every exit: a long chain that ends evaluates afterwards.
    std::vector<std::shared_ptr<F>> chain{std::make_shared<F>("x", "x")};
    for (int k = 1; k < 64; ++k)
    {
        chain.push_back(std::make_shared<F>("f(x) + 1", "x"));
        chain.back()->addFunctor("f", std::shared_ptr<ABC<1, 1, double>>(chain[chain.size() - 2]));
    }
    EXPECT_EQ(chain.back()->eval(0.5), 63.5);
}

// A sub-function that evaluates the object calling it: the inner evaluation must leave the
// outer one its inputs and its partial results.
TEST(Analytical, NestedEvaluationsOfOneObjectKeepTheOuterState)
{
    using F1 = Analytical<1, 1, double>;
    auto factorial = std::make_shared<F1>("x * g(x)", "x");
    auto down = std::make_shared<Probe<1, 1>>(
        [&factorial](double t) { return t <= 1.0 ? 1.0 : factorial->eval(t - 1.0); });
    factorial->addFunctor("g", std::shared_ptr<ABC<1, 1, double>>(down));
    EXPECT_EQ(factorial->eval(5.0), 120.0);

    auto sum = std::make_shared<F1>("g(x) + x", "x");
    bool once = false;
    auto inner = std::make_shared<Probe<1, 1>>([&](double) {
        if (!once)
        {
            once = true;
            EXPECT_EQ(sum->eval(5.0), 5.0);
        }
        return 0.0;
    });
    sum->addFunctor("g", std::shared_ptr<ABC<1, 1, double>>(inner));
    EXPECT_EQ(sum->eval(1.0), 1.0);

    auto pair = std::make_shared<Analytical<1, 2, double>>(std::array<std::string, 2>{"x", "x * g(x)"}, "x");
    once = false;
    auto again = std::make_shared<Probe<1, 1>>([&](double) {
        if (!once)
        {
            once = true;
            pair->eval(7.0);
        }
        return 2.0;
    });
    pair->addFunctor("g", std::shared_ptr<ABC<1, 1, double>>(again));
    EXPECT_EQ(pair->eval(3.0), Eigen::Vector2d(3.0, 6.0));

    // Called with separate numbers, the object reads its input from input_, which an inner call
    // with separate numbers writes again before the second output is evaluated.
    auto two = std::make_shared<Analytical<2, 2, double>>(std::array<std::string, 2>{"g(a)", "a + b"},
                                                          std::array<std::string, 2>{"a", "b"});
    once = false;
    auto reenter = std::make_shared<Probe<1, 1>>([&](double) {
        if (!once)
        {
            once = true;
            EXPECT_EQ(two->eval(100.0, 200.0), Eigen::Vector2d(0.0, 300.0));
        }
        return 0.0;
    });
    two->addFunctor("g", std::shared_ptr<ABC<1, 1, double>>(reenter));
    EXPECT_EQ(two->eval(1.0, 2.0), Eigen::Vector2d(0.0, 3.0));
}

// A sub-function that registers a new name on the object that calls it and then evaluates that
// object: the rules of the parse still running must not be defined again under it.
TEST(Analytical, RegistrationDuringAnEvaluationWaitsForTheNextOneToRebuild)
{
    using F1 = Analytical<1, 1, double>;
    auto f = std::make_shared<F1>("g(x) + 1", "x");
    int calls = 0;
    auto g = std::make_shared<Probe<1, 1>>([&](double t) {
        if (++calls == 1)
        {
            f->addFunctor("h" + std::to_string(calls), std::shared_ptr<ABC<1, 1, double>>(std::make_shared<F1>("2", "x")));
            return f->eval(t) + 10.0;
        }
        return t;
    });
    f->addFunctor("g", std::shared_ptr<ABC<1, 1, double>>(g));
    EXPECT_EQ(f->eval(3.0), 3.0 + 1.0 + 10.0 + 1.0);
    // The table was added to in place, so the name is found once the next evaluation has
    // rebuilt the rules.
    auto h = std::make_shared<F1>("h1(x) * g(x)", "x");
    h->addFunctor("g", std::shared_ptr<ABC<1, 1, double>>(g));
    h->addFunctor("h1", std::shared_ptr<ABC<1, 1, double>>(std::make_shared<F1>("2", "x")));
    EXPECT_EQ(h->eval(4.0), 8.0);
    EXPECT_EQ(f->eval(3.0), 4.0);
}

// Another thread entering an object while the first is inside one of its sub-functions is
// refused at once, without waiting; the first evaluation completes with its own result.
TEST(Analytical, AnotherThreadEnteringAnEvaluationIsRefused)
{
    using F1 = Analytical<1, 1, double>;
    auto f = std::make_shared<F1>("g(x) + x", "x");
    std::string refusal;
    double other = 0.0;
    auto g = std::make_shared<Probe<1, 1>>([&](double t) {
        std::thread intruder([&]() {
            try
            {
                other = f->eval(100.0);
            }
            catch (const TarnException& ex)
            {
                refusal = ex.what();
            }
        });
        intruder.join();
        return t;
    });
    f->addFunctor("g", std::shared_ptr<ABC<1, 1, double>>(g));
    EXPECT_EQ(f->eval(2.0), 4.0);
    EXPECT_EQ(refusal, "Evaluation refused: another thread is evaluating this function object");
    EXPECT_EQ(other, 0.0);
    // Once the evaluation is over, any thread may evaluate the object.
    std::thread later([&]() { other = f->dEval(1.0); });
    later.join();
    EXPECT_NEAR(other, 2.0, 1e-6);
}

// Derivative objects are held by value, each level copied and destroyed one stack level deeper
// than the one above: the nesting is refused past maxDerivativeDepth levels.
TEST(Analytical, DerivativeObjectsNestUpToTheLimit)
{
    using F1 = Analytical<1, 1, double>;
    ASSERT_EQ(F1::maxDerivativeDepth, 32u);
    F1 d("exp(x)", "x");
    for (std::size_t k = 1; k < F1::maxDerivativeDepth; ++k)
    {
        d = F1("exp(x)", "x", d);
    }
    const F1 deepest("exp(x)", "x", d);
    EXPECT_EQ(deepest.dEval2(0.0), 1.0);
    TestSupport::ExpectThrowWithMessage<std::invalid_argument>(
        [&] { F1 refused("x", "x", deepest); },
        "Invalid derivative objects: nested 33 deep, more than the 32 allowed");
    using F2 = Analytical<2, 2, double>;
    const std::array<std::string, 2> names{"a", "b"};
    F2 square({"a", "b"}, names);
    for (std::size_t k = 1; k < 4; ++k)
    {
        square = F2({"a", "b"}, names, {square, F2({"a", "b"}, names)});
    }
    EXPECT_NO_THROW((Analytical<2, 1, double>("a", names, square)));
}

} // namespace
