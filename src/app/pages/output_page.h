#pragma once

#include <vector>

#include "document/sheet_page.h"

class QCheckBox;
class QContextMenuEvent;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace quarnet {

class GraphDlg;
class GridWidget;

// The output page of an Original project (page 1 of its window): for the
// sites selected in its list, the pumping schedule and the stream depletion
// of the last model run in two tables, in gallons or acre-feet, with a
// chosen precision; and a chart of each selected site's depletion.
//
// The page keeps no results of its own. Its units choice is applied to the
// project's results (every site's volumes converted to gallons or
// acre-feet), as a way of showing them: it is not a change to the project
// and makes no undo step.
//
// Controls carry their resource ids as object names ("1014" the site list,
// "1005" the schedule table, "1016" the depletion table, ...).
class OutputPage : public SheetPage {
    Q_OBJECT

  public:
    explicit OutputPage(CQuorrelDoc& doc, QWidget* parent = nullptr);
    ~OutputPage() override;

    // Lists the sites again (keeping the selection of the rows still there,
    // or selecting the first site), applies the units choice to every site's
    // results and redraws.
    void Refresh(UpdateHint hint) override;
    // Writes the selected sites' results into both tables with the current
    // units and precision.
    void Redraw();
    // File > Print: the schedule table when it has the focus, otherwise the
    // depletion table.
    GridWidget* PrintedTable() const override;
    // The units buttons: converts every site's results, then Redraw.
    void SetAcreFeet(bool acreFeet);
    // One chart window per selected site; returns the windows opened. With
    // no site selected, says so and opens nothing.
    std::vector<GraphDlg*> Plot();
    static constexpr const char* kPlotSelectionMessage =
        "Select one or more sites in the Sites list to plot.";

    // The decimal places in use (the last whole number their box held), or
    // -1 with "No Rounding".
    int Precision() const;

    QListWidget& SiteList() const { return *sites_; }
    GridWidget& ScheduleTable() const { return *schedule_; }
    GridWidget& DepletionTable() const { return *depletion_; }
    QRadioButton& GallonsButton() const { return *gallons_; }
    QRadioButton& AcreFeetButton() const { return *acreFeet_; }
    QLineEdit& DecimalsEdit() const { return *decimals_; }
    QCheckBox& NoRoundingBox() const { return *noRounding_; }
    // Zero-based rows selected in the site list, ascending.
    std::vector<int> SelectedSites() const;
    // Selects exactly `rows` (rows outside the list are skipped), then
    // Redraw.
    void SelectSites(const std::vector<int>& rows);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();
    void OnDecimalsEdited(const QString& text);
    // Takes the decimal places from their box when it holds a whole number;
    // otherwise says so and keeps the last one.
    void ReadDecimalPlaces();
    QString VolumeUnits() const;

    QListWidget* sites_ = nullptr;      // 1014
    GridWidget* schedule_ = nullptr;    // 1005
    GridWidget* depletion_ = nullptr;   // 1016
    QRadioButton* gallons_ = nullptr;   // 1034
    QRadioButton* acreFeet_ = nullptr;  // 1035
    QLineEdit* decimals_ = nullptr;     // 1039
    QCheckBox* noRounding_ = nullptr;   // 1040
    int decimalPlaces_ = 4;
};

}  // namespace quarnet
