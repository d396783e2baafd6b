// The overall share done and the seconds left of an operation of several steps, assuming the
// rate since the start holds (no smoothing).
#pragma once

struct ProgressEstimate
{
    double fraction = 0.0;    // overall share done, at least 0.01
    int remainingSeconds = 0; // 0 when done
};

// stepsDone whole steps of stepCount are done and fractionOfStep of the current one, after
// elapsedSeconds since the start.
ProgressEstimate estimateProgress(int stepsDone, int stepCount, double fractionOfStep,
                                  double elapsedSeconds);
