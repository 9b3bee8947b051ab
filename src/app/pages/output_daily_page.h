#pragma once

#include <vector>

#include "document/sheet_page.h"
#include "formats/export_format.h"
#include "timeseries/calendar.h"

class QButtonGroup;
class QCheckBox;
class QContextMenuEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quarnet {

class GraphDlg;
class GridWidget;

// The output page of a Modified-mode project: the results of the last model
// run as a table, for the sites, output column totals and summaries and the
// years the user selects, monthly or daily, in one of six layouts. From here
// the user saves the table as comma-separated text, exports it in the chosen
// layout as tab-separated text, NetCDF or an Excel workbook (and, with "Open
// In Excel", opens the workbook with the desktop's program for it), prints it
// and plots charts.
//
// The page keeps no results of its own: every Refresh and Redraw reads the
// project again, and an output writer fills the table. The layout and sign
// options and both lists' selections are the document's display settings,
// written to the project's ".dsa" file at every Redraw.
//
// Controls carry their resource ids as object names ("1024" the item list,
// "1032" the table, "1084" the Database check box, ...).
class OutputDailyPage : public SheetPage {
    Q_OBJECT

  public:
    explicit OutputDailyPage(CQuorrelDoc& doc, QWidget* parent = nullptr);
    ~OutputDailyPage() override;

    void Refresh(UpdateHint hint) override;
    GridWidget* PrintedTable() const override { return table_; }
    void UpdateOutOfSyncLabel() override { UpdateSyncLabel(); }

    // Rebuilds both lists from the project (keeping their selections, or on
    // the first showing taking them from the display settings), sets the
    // options kept in the display settings, then Redraw and UpdateSyncLabel.
    // A project without sites changes nothing.
    void Refresh();
    // Writes the selected items and years into the table with the writer of
    // the chosen layout. Saves the settings first. With no item or no year
    // selected the table keeps only its header row.
    void Redraw();
    // Copies the kept options and both lists' selections into the document's
    // display settings and writes its ".dsa" file.
    void SaveSettings();
    // "OUTPUT IS OUT OF SYNC" in red while the results may not belong to the
    // input, else nothing.
    void UpdateSyncLabel();
    void PrintTable();

    // The buttons.
    // Export: after the forecasting warning (when the project forecasts),
    // asks for a file and writes the selection there with the chosen options
    // (WriteExport), replacing the file whole; a failure is shown. The file's
    // format follows its extension (text when it names none); with "Open In
    // Excel" it is always a workbook, which is then opened with the
    // desktop's program for it. The table keeps what it shows, unless
    // nothing is selected (then its rows are deleted).
    void Export();
    // Save To File: the table as it stands, comma-separated (a cell holding
    // a comma, a quote or a line break in double quotes), replacing the file
    // whole; a failure is shown with its reason.
    void SaveToFile();
    // Plot: the charts of the selection; returns the windows opened. With no
    // item or no year selected, or neither data check box ticked, says what
    // to choose and opens nothing.
    std::vector<GraphDlg*> Plot();
    static constexpr const char* kPlotSelectionMessage =
        "Select what to plot first: one or more entries of the list of sites and totals, "
        "and one or more years.";
    static constexpr const char* kPlotSectionMessage =
        "Tick \"Show CU of Ground Water/Net Recharge Data\" or \"Show Depletion/Accretion Data\" "
        "to choose the charts to plot.";

    // The hidden year-type buttons: gives the project and its sites another
    // year type (one step on the undo stack), then Refresh.
    void SetYearType(ruvola::YearType yearType);

    // The decimal places in use (the last whole number the box held).
    int DecimalPlaces() const { return decimalPlaces_; }

    GridWidget& Table() const { return *table_; }
    QListWidget& ItemList() const { return *items_; }
    QListWidget& YearList() const { return *years_; }
    QLabel& SyncLabel() const { return *syncLabel_; }
    // Zero-based rows selected in a list, ascending.
    static std::vector<int> SelectedRows(const QListWidget& list);
    // Selects exactly `rows` (rows outside the list are skipped), without
    // the page reacting.
    static void SelectRows(QListWidget& list, const std::vector<int>& rows);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void BuildControls();
    void AddTips();
    // Takes the decimal places from their box when it holds a whole number;
    // otherwise says so and keeps the last one.
    void ReadDecimalPlaces();
    // The layout and options the controls choose.
    ruvola::ExportOptions ChosenOptions() const;
    // The title of the printed table: the project, the items and years shown.
    QString TableTitle() const;
    void OnDecimalTextChanged(const QString& text);
    void OnSelectionChanged();
    void OnLayoutBoxClicked(QCheckBox* box);

    QButtonGroup* yearTypes_ = nullptr;   // 1014, 1015, 1016 (hidden)
    QRadioButton* monthly_ = nullptr;     // 1012
    QRadioButton* daily_ = nullptr;       // 1017
    QCheckBox* showDiversion_ = nullptr;  // 1043
    QCheckBox* showDepletion_ = nullptr;  // 1044
    QLineEdit* decimals_ = nullptr;       // 1077
    QCheckBox* positive_ = nullptr;       // 1069
    QCheckBox* trimId_ = nullptr;         // 1071
    QCheckBox* totals_ = nullptr;         // 1073
    QCheckBox* singleColumn_ = nullptr;   // 1082
    QCheckBox* database_ = nullptr;       // 1084
    QCheckBox* showHeaders_ = nullptr;    // 1086
    QCheckBox* compact_ = nullptr;        // 1087
    QCheckBox* openInExcel_ = nullptr;    // 1070
    QCheckBox* monthMajor_ = nullptr;     // 1088
    QCheckBox* singleRow_ = nullptr;      // 1089
    QListWidget* items_ = nullptr;        // 1024
    QListWidget* years_ = nullptr;        // 1025
    GridWidget* table_ = nullptr;         // 1032
    QLabel* syncLabel_ = nullptr;         // 1072
    int decimalPlaces_ = 2;
};

}  // namespace quarnet
