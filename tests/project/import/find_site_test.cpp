#include "project/import/find_site.h"

#include <gtest/gtest.h>

namespace ruvola {
namespace {

Project ProjectWithSites(const std::vector<std::string>& names) {
    Project p;
    for (const std::string& name : names)
        p.AddSite(name, "");
    return p;
}

TEST(FindSiteByName, ExactNamesFirstThenTheFirstGroupOfCommaNames) {
    const Project p =
        ProjectWithSites({"Alpha", " Beta ", "Delta, 7", "0012, North", "12.9, South", "Gamma, 3"});
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"Alpha", 0},    {"  Alpha\t", 0},
        {"Beta", 1},     {"0012", 3},  // the first group as written
        {"12", 3},                     // a plain integer matches the first group's number
        {"12a", -1},                   // not a plain integer
        {"012", -1},                   // not written as its integer is
        {"13", -1},                    // 12.9 truncates to 12
        {"Gamma", 5},    {"North", -1},
        {"", -1},        {"0", -1},  // a first group that is no number is not 0
        {"Delta, 7", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindSiteByName(p, c.name), c.index) << '"' << c.name << '"';
    }
}

TEST(FindSiteByName, AnExactNameWinsOverAnEarlierFirstGroup) {
    const Project p = ProjectWithSites({"0012, North", "12"});
    EXPECT_EQ(FindSiteByName(p, "12"), 1);
    EXPECT_EQ(FindSiteByName(ProjectWithSites({"12, a", "12, b"}), "12"), 0);
}

}  // namespace
}  // namespace ruvola
