#include "find/ProgressEstimate.h"

#include <algorithm>
#include <cmath>

ProgressEstimate estimateProgress(int stepsDone, int stepCount, double fractionOfStep,
                                  double elapsedSeconds)
{
    ProgressEstimate estimate;
    // The bar shows a sliver from the start, and the estimate never divides by zero.
    estimate.fraction = std::max((stepsDone + fractionOfStep) / std::max(stepCount, 1), 0.01);
    const double remaining =
        std::ceil(std::max(elapsedSeconds, 0.0) * (1.0 - estimate.fraction) / estimate.fraction);
    estimate.remainingSeconds = remaining > 0 ? int(std::min(remaining, 2147483647.0)) : 0;
    return estimate;
}
