#pragma once

#include <memory>

#include "document/sheet_page.h"
#include "project/enums.h"

class QLabel;

namespace quarnet {

// The pages a project window shows for each mode: in the Original mode the
// pumping-record input page and its output page; in the Modified mode the
// site input page and the accounting output page.
std::unique_ptr<SheetPage> CreateInputPage(ruvola::DisplayMode mode, CQuorrelDoc& doc);
std::unique_ptr<SheetPage> CreateOutputPage(ruvola::DisplayMode mode, CQuorrelDoc& doc);

// Stands in for a page whose editor is not part of this build yet: says so on
// the page, lists the project's sites so that the user sees what was opened,
// and counts the refreshes and out-of-sync checks it was asked for.
class PlaceholderPage : public SheetPage {
    Q_OBJECT

  public:
    PlaceholderPage(CQuorrelDoc& doc, const QString& caption, const QString& note);

    void Refresh(UpdateHint hint) override;
    void UpdateOutOfSyncLabel() override { ++labelUpdates_; }
    int RefreshCount() const { return refreshCount_; }
    int LabelUpdateCount() const { return labelUpdates_; }
    // The line about the project: its sites (and years).
    QString Summary() const;

  private:
    void ShowSummary();

    QLabel* summary_ = nullptr;
    int refreshCount_ = 0;
    int labelUpdates_ = 0;
};

}  // namespace quarnet
