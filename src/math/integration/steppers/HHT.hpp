#pragma once

#include "math/integration/StateIndexer.hpp"
#include "math/integration/StepperABC.hpp"
#include "math/integration/Views.hpp"
#include "math/integration/steppers/HHTEnums.hpp"

#include <Eigen/Core>

#include <cstddef>
#include <string>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

// The Hilber-Hughes-Taylor alpha method with Newmark's updates for second-order systems, each
// step solved by Newton iterations on its displacement or acceleration increment. In the Newton
// vectors every rotation has three components (the rotation-vector layout of the positions),
// while the position vector keeps the system's own layout.
class HHT : public SecondOrderStepperABC
{
public:
    explicit HHT(IntegrableABC& integrable);
    HHT();
    ~HHT() override;

    void setMode(HHT_MODE mode);
    // Clamped into [-1/3, 0]; gamma and beta follow from it.
    void setAlpha(double alpha);
    void setIncrementTolerances(double absTolerance, double relTolerance);
    void setResidualTolerance(double tolerance);
    void setLoadsTolerance(double tolerance);
    void setMaxIterations(std::size_t maxIterations);
    void setMaxNIterationsBeforeStepIncrease(std::size_t nIterations);
    void setNSuccessfulStepsBeforeStepIncrease(std::size_t nSteps);
    void setErrorThresholdBeforeStepIncrease(double threshold);
    void setNIterationsThresholdBeforeStepDecrease(std::size_t nIterations);
    // A value outside the enumeration is refused with std::invalid_argument; nothing is stored.
    void setPredictionMode(HHTPredictionMode mode);
    void setSolverType(SolverType type);
    // Written into Eigen's process-wide thread setting before every Newton iteration and every
    // linear solve, where it stays.
    void setNbThreads(int nbThreads);

    void setup(double t0) override;
    void advance(double dt, bool pull) override;
    bool tryStep(double& dt, bool pull) override;
    // The time argument is not read: a step starts at the stepper's own time.
    bool doStep(double t, double dt, ConstVector const& position, ConstVector const& velocity,
                ConstVector const& acceleration, Vector positionOut, Vector velocityOut,
                Vector accelerationOut) override;

protected:
    // Newton iteration.
    void setupStep_(double dt, ConstVector const& position, ConstVector const& velocity,
                    ConstVector const& acceleration, Vector positionOut, Vector velocityOut, Vector accelerationOut);
    // True when the iterate it is given has converged; otherwise applies one correction.
    bool increment_(double dt, ConstVector const& position, ConstVector const& velocity,
                    ConstVector const& acceleration, Vector positionOut, Vector velocityOut, Vector accelerationOut);
    bool checkConvergence_();
    static void calcErrorWeights_(ConstVector const& y, double rel, double abs, Eigen::VectorXd& w);
    static double wrmsNorm_(ConstVector const& v, ConstVector const& w);
    void updateBtp_();
    void updateBta_();
    // Calls f with the first index of every rotation segment of the rotation-vector layout.
    template <typename F>
    void forEachRotation_(F const& f);
    // Takes the converged step: advances the time, copies the new state in and hands it to the
    // system; shared by the fixed and the adaptive step.
    void commitStep_(double dt);
    // Prints the failure block with the iteration table on standard output.
    void printFailure_() const;
    // The iteration table's row count, maxIterations_: std::length_error past the largest size
    // a matrix can have.
    Eigen::Index tableRows_() const;
    [[noreturn]] void failIteration_(std::string const& reason);

    // Kinematic increments with rotations.
    void accelerationIncrement_(double dt, ConstVector const& position, ConstVector const& velocity,
                                ConstVector const& acceleration, Vector positionOut, Vector velocityOut,
                                Vector accelerationOut, ConstVector const& d, Vector total);
    void displacementIncrement_(double dt, ConstVector const& position, ConstVector const& velocity,
                                ConstVector const& acceleration, Vector positionOut, Vector velocityOut,
                                Vector accelerationOut, ConstVector const& d, Vector total);
    void updateVelAcc_(double dt, Vector velocityOut, Vector accelerationOut, ConstVector const& velocity,
                       ConstVector const& acceleration, ConstVector const& dq) const;
    void orientationsToRotationVector_(ConstVector const& in, Vector out) const;
    static void setTsInvT_(Eigen::Vector3d const& psi, Eigen::Ref<Eigen::Matrix3d> out);
    static void setTsT_(Eigen::Vector3d const& psi, Eigen::Ref<Eigen::Matrix3d> out);
    static void setLambda_(Eigen::Vector3d const& psi, Eigen::Ref<Eigen::Matrix3d> out);

    // Set-up.
    void setDefaultParams_();
    // Refuses a rotation layout that does not fit the system's vectors.
    void checkSizes_(Eigen::Index nVel, Eigen::Index nAcc) const;

    HHT_MODE mode_;
    double alpha_;
    double gamma_;
    double beta_;
    double incrementAbsTolerance_;
    double incrementRelTolerance_;
    double residualTolerance_;
    double loadsTolerance_;
    std::size_t maxIterations_;
    std::size_t maxNIterationsBeforeStepIncrease_;
    std::size_t nSuccessfulStepsBeforeStepIncrease_;
    double errorThresholdBeforeStepIncrease_;
    std::size_t nIterationsThresholdBeforeStepDecrease_;
    HHTPredictionMode predictionMode_;
    SolverType solverType_;
    int nbThreads_;

    Eigen::MatrixXd iterationTable_;
    std::size_t iteration_;
    std::size_t lastNIterations_;
    std::size_t nSuccessfulSteps_;
    double lastIncrementNorm_;
    std::string message_;
    bool pullState_;
    bool componentsReady_;
    bool firstIteration_;

    Eigen::VectorXd posNew_;
    Eigen::VectorXd velNew_;
    Eigen::VectorXd accNew_;
    Eigen::VectorXd correction_;
    Eigen::VectorXd unknownIncrement_;
    Eigen::VectorXd lastDisplacementIncrement_;
    Eigen::VectorXd lastAccelerationIncrement_;
    Eigen::VectorXd stepDisplacement_;
    Eigen::VectorXd positionRotVec_;
    Eigen::VectorXd errorWeights_;
    Eigen::VectorXd residual_;
    Eigen::VectorXd alphaTerm_;
    Eigen::VectorXd fInt_;
    Eigen::VectorXd fExt_;
    Eigen::VectorXd fDyn_;
    Eigen::VectorXd fIntPrev_;
    Eigen::VectorXd fExtPrev_;
    Eigen::VectorXd fDynPrev_;
    Eigen::MatrixXd positionTangent_;
    Eigen::MatrixXd velocityTangent_;
    Eigen::MatrixXd massMatrix_;
    Eigen::MatrixXd rotationTangent_;
    StateIndexer rotVecIndexer_;
};

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
