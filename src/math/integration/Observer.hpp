#pragma once

#include "math/integration/Views.hpp"

#include <Eigen/Core>

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// The receiver of a solution, implemented by other extension modules. The pure operations see
// the observed states; the data members hold what the driver and the steppers record through
// the non-virtual operations, which run here on observers built there: the members, in this
// order and with these types, are shared with those modules.
class ObserverABC
{
public:
    ObserverABC();
    virtual ~ObserverABC();

    virtual void simulationInformation(double, double, double);
    virtual void observeState(double t, ConstVector const& y) = 0;
    virtual void observeStateDerivative(double t, ConstVector const& dy) = 0;
    virtual void observePosVel(double t, ConstVector const& position, ConstVector const& velocity) = 0;
    virtual void observeAcc(double t, ConstVector const& acceleration) = 0;

    bool hasFinished() const;
    void setHasFinished(bool const& finished);
    std::size_t nIntegrationSteps() const;
    void setNIntegrationSteps(std::size_t const& n);
    bool hasRaisedException() const;
    std::string const& getException() const;
    void setException(std::exception const& exception);

    std::vector<double> const& getSteps() const;
    std::vector<double> const& getStepsSize() const;
    std::vector<std::size_t> const& getNIterations() const;
    std::vector<double> const& getExternalNormLoad() const;
    std::vector<double> const& getResidualNorm() const;
    void addStep(double const& t);
    void addStepSize(double const& dt);
    void addNIterations(std::size_t const& n);
    void addExtNormLoad(double norm);
    void addResidualNormLoad(double norm);

    void setLastState(ConstVector const& y);
    void setLastStateDerivative(ConstVector const& dy);
    void setLastPos(ConstVector const& position);
    void setLastVel(ConstVector const& velocity);
    void setLastAcc(ConstVector const& acceleration);
    Eigen::VectorXd const& getLastState() const;
    Eigen::VectorXd const& getLastStateDerivative() const;
    Eigen::VectorXd const& getLastPos() const;
    Eigen::VectorXd const& getLastVel() const;
    Eigen::VectorXd const& getLastAcc() const;
    bool isLastStateFirstOrder() const;
    bool isLastStateSecondOrder() const;

protected:
    bool hasFinished_;
    std::size_t nIntegrationSteps_;
    bool hasRaisedException_;
    std::string exception_;
    std::vector<double> steps_;
    std::vector<double> stepsSize_;
    std::vector<std::size_t> nIterations_;
    std::vector<double> externalNormLoad_;
    std::vector<double> residualNorm_;
    Eigen::VectorXd lastState_;
    Eigen::VectorXd lastStateDerivative_;
    Eigen::VectorXd lastPos_;
    Eigen::VectorXd lastVel_;
    Eigen::VectorXd lastAcc_;
};

// Observers of other modules are compiled against this layout: a virtual table pointer, two
// flags and a count (padded), the message, five lists and five vectors.
static_assert(sizeof(ObserverABC) == sizeof(void*) + 3 * sizeof(std::size_t) + sizeof(std::string) +
                                         5 * sizeof(std::vector<double>) + 5 * sizeof(Eigen::VectorXd),
              "ObserverABC's layout is shared with other modules");

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
