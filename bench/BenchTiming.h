#pragma once

#include <chrono>
#include <type_traits>
#include <vector>

namespace sd::bench {

using Clock = std::chrono::steady_clock;

// Milliseconds from `from` to now.
double msSince(Clock::time_point from);

// The middle one of the times, or the mean of the middle two; `times` is not
// empty.
double median(std::vector<double> times);

// The median of the times after the first, which only warmed up.
double warmMedian(std::vector<double> times);

// Runs `work`, adds the milliseconds it took to `times` and returns what it
// returned. Nothing is added when `work` throws.
template <typename Work>
decltype(auto) timed(std::vector<double>& times, Work&& work) {
  const Clock::time_point from = Clock::now();
  if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
    work();
    times.push_back(msSince(from));
  } else {
    auto result = work();
    times.push_back(msSince(from));
    return result;
  }
}

}  // namespace sd::bench
