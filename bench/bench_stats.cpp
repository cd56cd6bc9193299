// Medians, percentiles and ratios of the benchmark's samples.
#include "bench/bench_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Sorts its own copy, so the caller's samples keep their order.
double Percentile(std::vector<double> samples, double dPercent)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    // Ranks start at 0: with four samples the 90th percentile has rank 2.7, mixing 0.3 of the
    // third with 0.7 of the fourth.
    const double dRank = dPercent / 100.0 * static_cast<double>(samples.size() - 1);
    const size_t nLow = static_cast<size_t>(std::floor(dRank));
    // At 100 percent nLow is already the last index, so nHigh is held there too.
    const size_t nHigh = std::min(nLow + 1, samples.size() - 1);
    const double dWeight = dRank - static_cast<double>(nLow);
    return samples[nLow] * (1.0 - dWeight) + samples[nHigh] * dWeight;
}

Summary Summarise(const std::vector<double>& samples)
{
    Summary summary;
    summary.nCount = samples.size();
    // Without this return, empty input would dereference end iterators below.
    if (samples.empty())
        return summary;
    summary.dMedian = Percentile(samples, 50.0);
    summary.dP10 = Percentile(samples, 10.0);
    summary.dP90 = Percentile(samples, 90.0);
    const auto [itMin, itMax] = std::minmax_element(samples.begin(), samples.end());
    summary.dMin = *itMin;
    summary.dMax = *itMax;
    summary.dMean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    return summary;
}

std::vector<double> PairedRatios(const std::vector<double>& numerators, const std::vector<double>& denominators)
{
    std::vector<double> ratios;
    const size_t nCount = std::min(numerators.size(), denominators.size());
    ratios.reserve(nCount);
    // A pair with a zero or negative denominator is dropped, so the ratios' indices need not match
    // the inputs'.
    for (size_t i = 0; i < nCount; ++i)
        if (denominators[i] > 0.0)
            ratios.push_back(numerators[i] / denominators[i]);
    return ratios;
}
