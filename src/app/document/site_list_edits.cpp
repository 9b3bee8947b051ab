#include "document/site_list_edits.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "document/quorrel_doc.h"
#include "project/project.h"

namespace quarnet {

SortSitesEdit::SortSitesEdit(CQuorrelDoc& doc) : DocumentEdit(doc, QStringLiteral("Sort Sites")) {
    const std::vector<ruvola::Site>& sites = doc.GetProject().sites;
    order_.resize(sites.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    // std::string compares its characters as unsigned bytes, and a prefix
    // before the longer name.
    std::stable_sort(order_.begin(), order_.end(), [&sites](std::size_t a, std::size_t b) {
        return sites[a].name < sites[b].name;
    });
}

void SortSitesEdit::Apply(bool forward) {
    std::vector<ruvola::Site>& sites = Document().GetProject().sites;
    std::vector<ruvola::Site> reordered(sites.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (forward) {
            reordered[i] = std::move(sites[order_[i]]);
        } else {
            reordered[order_[i]] = std::move(sites[i]);
        }
    }
    sites = std::move(reordered);
}

ShowAllWellsEdit::ShowAllWellsEdit(CQuorrelDoc& doc)
    : DocumentEdit(doc, QStringLiteral("Show All Wells In Output")) {
    for (const ruvola::Site& site : doc.GetProject().sites)
        before_.push_back(!site.showInOutput.empty() && site.showInOutput[0]);
}

void ShowAllWellsEdit::Apply(bool forward) {
    std::vector<ruvola::Site>& sites = Document().GetProject().sites;
    // Recharge sites too: "wells" is what users call every site.
    for (std::size_t i = 0; i < sites.size() && i < before_.size(); ++i) {
        if (!sites[i].showInOutput.empty()) sites[i].showInOutput[0] = forward || before_[i];
    }
}

}  // namespace quarnet
