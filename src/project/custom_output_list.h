#pragma once

#include <string>
#include <vector>

namespace ruvola {

struct Site;

// The project's output columns. Each column has a label, a description and
// an active flag; each site carries one "show in output" flag per column. A
// site is run, written to the model output file and summed into the column
// totals when an active column has its flag set. Index arguments outside
// 0..Count()-1 throw std::out_of_range.
class CustomOutputList {
  public:
    // One active column "Show in Output".
    CustomOutputList();

    int Count() const { return static_cast<int>(labels_.size()); }
    const std::string& Label(int i) const { return labels_.at(static_cast<size_t>(i)); }
    const std::string& Description(int i) const { return descriptions_.at(static_cast<size_t>(i)); }
    bool IsActive(int i) const { return active_.at(static_cast<size_t>(i)); }
    void SetLabel(int i, std::string text) { labels_.at(static_cast<size_t>(i)) = std::move(text); }
    void SetDescription(int i, std::string text) {
        descriptions_.at(static_cast<size_t>(i)) = std::move(text);
    }
    void SetActive(int i, bool on) { active_.at(static_cast<size_t>(i)) = on; }

    // Keeps the first n columns; added columns have empty texts and are
    // inactive. A negative n counts as 0.
    void Resize(int n);
    int ActiveCount() const;
    // The smallest active index above i, or -1. Iterate from -1.
    int NextActive(int i) const;

    // Whether an active column has the site's flag set (a site with fewer
    // flags than columns is not counted in the columns it lacks).
    bool IsShownInOutput(const Site& site) const;

  private:
    std::vector<std::string> labels_;
    std::vector<std::string> descriptions_;
    std::vector<bool> active_;
};

}  // namespace ruvola
