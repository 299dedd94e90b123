#pragma once

// The dimension pairs (NIn, NOut) for which the function objects exist, grouped by input
// count so that the explicit instantiations can be spread over several units. Each macro
// applies M(NIn, NOut) to every pair of its group.

#define TARN_FUNCTION_PAIRS_IN1(M) M(1, 1) M(1, 2) M(1, 3) M(1, 6)
#define TARN_FUNCTION_PAIRS_IN2(M) M(2, 1) M(2, 2) M(2, 3) M(2, 6)
#define TARN_FUNCTION_PAIRS_IN3(M) M(3, 1) M(3, 2) M(3, 3)
#define TARN_FUNCTION_PAIRS_IN4(M) M(4, 1) M(4, 2) M(4, 3) M(4, 4)
#define TARN_FUNCTION_PAIRS_IN5(M) M(5, 1) M(5, 5)

#define TARN_FUNCTION_PAIRS(M)                                                                \
    TARN_FUNCTION_PAIRS_IN1(M)                                                                \
    TARN_FUNCTION_PAIRS_IN2(M)                                                                \
    TARN_FUNCTION_PAIRS_IN3(M) TARN_FUNCTION_PAIRS_IN4(M) TARN_FUNCTION_PAIRS_IN5(M)

// Every pair but (2, 3): the constant and zero functions do not exist there.
#define TARN_UNIFORM_PAIRS_IN2(M) M(2, 1) M(2, 2) M(2, 6)
#define TARN_UNIFORM_PAIRS_IN2_TO_5(M)                                                        \
    TARN_UNIFORM_PAIRS_IN2(M)                                                                 \
    TARN_FUNCTION_PAIRS_IN3(M) TARN_FUNCTION_PAIRS_IN4(M) TARN_FUNCTION_PAIRS_IN5(M)
// In registration order; the callable-backed kinds with several inputs use the same pairs.
#define TARN_UNIFORM_PAIRS(M) TARN_FUNCTION_PAIRS_IN1(M) TARN_UNIFORM_PAIRS_IN2_TO_5(M)
