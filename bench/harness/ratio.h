#pragma once

#include <functional>
#include <string_view>

/// A benchmark is a program that times some work and a baseline in the same run, and reports the
/// ratio. Ratios carry over between machines; seconds do not.
namespace zolpren::bench {

/// The shortest wall time of `repeats` calls, which is the one that other load disturbed least.
double bestSeconds(int repeats, const std::function<void()>& work);

/// Prints one line with `measured / baseline`, and whether that stays within `limit`.
void reportRatio(std::string_view name, double measured, double baseline, double limit);

/// Ends the program when a step failed, since the time of failed work means nothing.
void require(bool succeeded, std::string_view step);

}  // namespace zolpren::bench
