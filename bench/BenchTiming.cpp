/*
 * Measures elapsed time and reduces a series of runs to one middle figure.
 */
#include "bench/BenchTiming.h"

#include <algorithm>

namespace sd::bench {

double msSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const size_t n = times.size();
  return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

double warmMedian(std::vector<double> times) {
  // Needs at least two times: one goes here and median() needs one left.
  times.erase(times.begin());
  return median(std::move(times));
}

}  // namespace sd::bench
