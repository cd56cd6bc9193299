// Small statistics over timing samples: medians and percentiles, robust to the odd slow frame.
#pragma once
#include <cstddef>
#include <vector>

struct Summary {
    size_t nCount = 0;
    double dMedian = 0.0;
    double dP10 = 0.0; // 10th percentile
    double dP90 = 0.0; // 90th percentile
    double dMin = 0.0;
    double dMax = 0.0;
    double dMean = 0.0;
};

// The percentile p (0 to 100) of the samples, interpolated between the two nearest ranks.
double Percentile(std::vector<double> samples, double dPercent);

Summary Summarise(const std::vector<double>& samples);

// Element-wise ratios a[i] / b[i] of two series of equal length (pairs taken in the same round).
std::vector<double> PairedRatios(const std::vector<double>& numerators, const std::vector<double>& denominators);
