#pragma once
// A call transcript checked step by step, as Wine's message-sequence tables check theirs: each step
// is a text or a matcher, and an optional one (a call one system makes and another does not) may
// be missing. The first step that does not match is named.
#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct TranscriptStep {
  TranscriptStep(const char* text) : matcher(::testing::Eq(std::string(text))), shown(text) {}
  TranscriptStep(const std::string& text) : matcher(::testing::Eq(text)), shown(text) {}
  TranscriptStep(::testing::Matcher<const std::string&> m) : matcher(std::move(m)), shown("(a matcher)") {
    std::ostringstream described;
    matcher.DescribeTo(&described);
    shown = described.str();
  }
  ::testing::Matcher<const std::string&> matcher;
  std::string shown;
  bool optional = false;
};

// A step that one system makes and another may not.
inline TranscriptStep Optional(TranscriptStep step) {
  step.optional = true;
  return step;
}

MATCHER_P(FollowsSteps, steps, "follows the transcript's steps") {
  std::size_t at = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TranscriptStep& step = steps[i];
    if (at < arg.size() && step.matcher.Matches(arg[at])) {
      ++at;
      continue;
    }
    if (step.optional) continue;
    *result_listener << "step " << i << " (" << step.shown << ") found "
                     << (at < arg.size() ? "\"" + arg[at] + "\"" : std::string("the end")) << " at call " << at;
    return false;
  }
  if (at != arg.size()) {
    *result_listener << "a call after the last step: \"" << arg[at] << "\" at call " << at;
    return false;
  }
  return true;
}

using Transcript = std::vector<TranscriptStep>;
