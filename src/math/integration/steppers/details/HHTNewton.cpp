// The inside of one HHT step: its prediction, the Newton iterations and their convergence test.
#include "math/integration/steppers/HHT.hpp"
#include "math/integration/steppers/details/SolveSystem.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Tarn {
namespace Math {
namespace Integration {
namespace ODE {
namespace Steppers {

template <typename F>
void HHT::forEachRotation_(F const& f)
{
    if (rotVecIndexer_.needsReset)
    {
        rotVecIndexer_.resetIndices_();
    }
    for (auto const& [k, segment] : rotVecIndexer_.indexers)
    {
        if (segment.type == Geometry::RotatorTypeEnum::ROTATION_VECTOR)
        {
            f(static_cast<Eigen::Index>(k));
        }
    }
}

void HHT::setupStep_(double dt, ConstVector const& position, ConstVector const& velocity,
                     ConstVector const& acceleration, Vector positionOut, Vector velocityOut, Vector accelerationOut)
{
    // The limit may have been changed since the set-up: the table follows it, so that every
    // iteration of the step has its row and none is written past the end.
    auto const rows(tableRows_());
    if (iterationTable_.rows() != rows)
    {
        Eigen::Index const kept(std::min(rows, iterationTable_.rows()));
        iterationTable_.conservativeResize(rows, 5);
        iterationTable_.bottomRows(rows - kept).setZero();
    }

    unknownIncrement_.setZero();
    switch (predictionMode_)
    {
    case CONSTANT_ACCELERATION:
        accelerationIncrement_(dt, position, velocity, acceleration, positionOut, velocityOut, accelerationOut,
                               lastAccelerationIncrement_, unknownIncrement_);
        if (mode_ == POSITION)
        {
            unknownIncrement_ = stepDisplacement_;
        }
        break;
    case CONSTANT_POSITION:
    case CONSTANT_DISPLACEMENT:
        // CONSTANT_POSITION applies a zero displacement: the accumulated increment itself,
        // which serves as both arguments.
        displacementIncrement_(dt, position, velocity, acceleration, positionOut, velocityOut, accelerationOut,
                               predictionMode_ == CONSTANT_POSITION ? unknownIncrement_ : lastDisplacementIncrement_,
                               unknownIncrement_);
        // As with the other predictors, the accumulated increment becomes the mode's unknown;
        // for CONSTANT_POSITION too, so that the first correction applies to the predicted
        // accelerations and not to the step start's.
        if (mode_ == ACCELERATION)
        {
            stepDisplacement_ = unknownIncrement_;
            unknownIncrement_ = accelerationOut - acceleration;
        }
        break;
    }

    alphaTerm_.setZero();
    if (!componentsReady_)
    {
        IntegrableABC& system(integrable_());
        system.updateState(time, position, velocity, acceleration);
        system.computeDynamicEquationComponents(time, position, velocity, acceleration, fIntPrev_, fExtPrev_,
                                                fDynPrev_, massMatrix_, true, true, true);
        componentsReady_ = true;
    }
    alphaTerm_ = -alpha_ * (fIntPrev_ - fExtPrev_);

    if (mode_ != ACCELERATION)
    {
        orientationsToRotationVector_(position, positionRotVec_);
        calcErrorWeights_(positionRotVec_, incrementRelTolerance_, incrementAbsTolerance_, errorWeights_);
    }
    else
    {
        calcErrorWeights_(acceleration, incrementRelTolerance_, incrementAbsTolerance_, errorWeights_);
    }
    firstIteration_ = true;
    lastIncrementNorm_ = 2.0;
}

bool HHT::increment_(double dt, ConstVector const& position, ConstVector const& velocity,
                     ConstVector const& acceleration, Vector positionOut, Vector velocityOut, Vector accelerationOut)
{
    Eigen::setNbThreads(nbThreads_);
    IntegrableABC& system(integrable_());
    double const t1(time + dt);
    system.updateState(t1, positionOut, velocityOut, accelerationOut);
    residual_ = alphaTerm_;
    system.computeDynamicEquationComponents(t1, positionOut, velocityOut, accelerationOut, fInt_, fExt_, fDyn_,
                                            massMatrix_, true, true, true);
    externalNormLoad = fExt_.norm();
    residual_ += (1.0 + alpha_) * (fInt_ - fExt_);
    residual_ += fDyn_;
    if (static_cast<Eigen::Index>(iteration_) < iterationTable_.rows())
    {
        iterationTable_.row(static_cast<Eigen::Index>(iteration_)) << static_cast<double>(iteration_),
            fExt_.norm(), fInt_.norm(), fDyn_.norm(), residual_.norm();
    }
    if (checkConvergence_())
    {
        return true;
    }

    system.computeTangentMatrices(t1, positionOut, velocityOut, accelerationOut, fInt_, fExt_, fDyn_, 1.0, -1.0, 1.0,
                                  positionTangent_, velocityTangent_, false, true, false, true);
    // B is the identity outside the 3 x 3 blocks of rotations, so a product with it changes only
    // those columns: the full products would cost a cube of the size for nothing.
    Eigen::MatrixXd A;
    switch (mode_)
    {
    case POSITION:
    {
        updateBtp_();
        double const cM(1.0 / (beta_ * dt * dt));
        double const cD(gamma_ * (1.0 + alpha_) / (beta_ * dt));
        double const cK(1.0 + alpha_);
        A = cM * massMatrix_ + cD * velocityTangent_ + cK * positionTangent_;
        forEachRotation_([&](Eigen::Index k) {
            A.middleCols<3>(k) = (cM * massMatrix_.middleCols<3>(k) + cD * velocityTangent_.middleCols<3>(k)) *
                                     rotationTangent_.block<3, 3>(k, k) +
                                 cK * positionTangent_.middleCols<3>(k);
        });
        break;
    }
    case ACCELERATION:
    {
        updateBta_();
        double const cD((1.0 + alpha_) * gamma_ * dt);
        double const cK((1.0 + alpha_) * beta_ * dt * dt);
        A = massMatrix_ + cD * velocityTangent_ + cK * positionTangent_;
        forEachRotation_([&](Eigen::Index k) {
            A.middleCols<3>(k) = massMatrix_.middleCols<3>(k) + cD * velocityTangent_.middleCols<3>(k) +
                                 cK * positionTangent_.middleCols<3>(k) * rotationTangent_.block<3, 3>(k, k);
        });
        break;
    }
    default:
        throw StepperException("HHT stepper mode not implemented");
    }
    Eigen::VectorXd const rhs(-residual_);
    if (!Details::SolveSystem(A, rhs, correction_, solverType_, nbThreads_))
    {
        failIteration_("linear solve failed");
    }
    if (mode_ == POSITION)
    {
        displacementIncrement_(dt, position, velocity, acceleration, positionOut, velocityOut, accelerationOut,
                               correction_, unknownIncrement_);
    }
    else
    {
        accelerationIncrement_(dt, position, velocity, acceleration, positionOut, velocityOut, accelerationOut,
                               correction_, unknownIncrement_);
    }
    return false;
}

bool HHT::checkConvergence_()
{
    if (!residual_.allFinite() || !correction_.allFinite())
    {
        failIteration_("non-finite values");
    }
    double const r(residual_.norm());
    residualNorm = r;
    if (!firstIteration_)
    {
        lastIncrementNorm_ = wrmsNorm_(correction_, errorWeights_);
    }
    return r < residualTolerance_ || r < externalNormLoad * loadsTolerance_ || lastIncrementNorm_ < 1.0;
}

void HHT::failIteration_(std::string const& reason)
{
    printFailure_();
    // A correction that failed must not be tested again by the next try's first evaluation:
    // it would fail every retry of the step, whatever its size.
    correction_.setZero();
    throw StepperException("HHT did not converge: " + reason);
}

void HHT::printFailure_() const
{
    std::cout << "-------------" << std::endl
              << " Convergence not reached " << std::endl
              << "iteration - FextNorm - FintNorm - FdynNorm - ResNorm" << std::endl
              << iterationTable_ << std::endl
              << "-------------" << std::endl;
}

void HHT::calcErrorWeights_(ConstVector const& y, double rel, double abs, Eigen::VectorXd& w)
{
    w = (rel * y.cwiseAbs().array() + abs).inverse().matrix();
}

double HHT::wrmsNorm_(ConstVector const& v, ConstVector const& w)
{
    return std::sqrt(w.cwiseProduct(v).squaredNorm() / static_cast<double>(v.size()));
}

void HHT::updateBtp_()
{
    forEachRotation_(
        [this](Eigen::Index k) { setTsInvT_(unknownIncrement_.segment<3>(k), rotationTangent_.block<3, 3>(k, k)); });
}

void HHT::updateBta_()
{
    forEachRotation_(
        [this](Eigen::Index k) { setTsT_(stepDisplacement_.segment<3>(k), rotationTangent_.block<3, 3>(k, k)); });
}

} // namespace Steppers
} // namespace ODE
} // namespace Integration
} // namespace Math
} // namespace Tarn
