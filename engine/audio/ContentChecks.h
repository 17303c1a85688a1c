#pragma once
// The checks the sound and music descriptions share: a number within its range, and no key the
// reader does not know (a misspelt key would otherwise be ignored without a word).
#include <set>
#include <string>

namespace eng {

class ContentNode;

namespace audio_content {

std::string number(double v);
// A number member within lo..hi, or the fallback when absent.
double within(const ContentNode& node, const std::string& key, double fallback, double lo, double hi);
void onlyKeys(const ContentNode& node, const std::set<std::string>& known);

}  // namespace audio_content
}  // namespace eng
