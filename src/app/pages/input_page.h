#pragma once

#include <QString>
#include <memory>

#include "document/sheet_page.h"
#include "pages/input_tables.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ruvola {
struct Site;
}

namespace quarnet {

class GridWidget;

// The input page of an Original project (page 0 of its window, "Pumping
// Record Input"): the wells with their aquifer parameters, and for the
// selected well its pumping schedule, a list of records (a rate in gallons
// per minute held for a number of time units) with the schedule's time unit,
// printout interval and number of cycles.
//
// Every change goes straight into the document's project as one step of its
// undo stack (a paste over many cells is one step; the keystrokes typed into
// the interval or cycles box until the user leaves it are one step). The
// page keeps no project values of its own and shows the project again on
// every refresh; only the selected well is the page's.
//
// Controls carry their resource ids as object names ("1001" the wells table,
// "1005" the records table, "1008" the time unit, ...).
class InputPage : public SheetPage {
    Q_OBJECT

  public:
    explicit InputPage(CQuorrelDoc& doc);
    ~InputPage() override;

    // Stores a cell edit still open, takes the focus and shows the project
    // again: both tables, the selection and the schedule's controls.
    void Refresh(UpdateHint hint) override;

    // The selected site, -1 for none.
    int SelectedSite() const { return selectedSite_; }
    // Selection rule: with no valid selection the first site is selected
    // (none without sites) whatever `site` is; otherwise a site index
    // selects that site and a negative one clears the selection. A changed
    // selection shows the site's schedule.
    void SelectSite(int site);

    // The buttons.
    void NewWell();
    void DeleteWells();
    void NewPumpingRecord();
    void DeleteRecords();

    // The time unit drop-down's choice, as the user makes it.
    void ChooseTimeUnit(int units);

    GridWidget* WellsTable() const { return tables_.Wells().Table(); }
    GridWidget* RecordsTable() const { return records_; }
    QString RecordsTitleText() const;
    QComboBox* TimeUnitBox() const { return timeUnit_; }
    QLineEdit* IntervalEdit() const { return interval_; }
    QLineEdit* CyclesEdit() const { return cycles_; }

  private:
    QWidget* BuildWellsArea();
    QWidget* BuildScheduleArea();

    ruvola::Site* Selected();
    // Algorithm of a refresh: wells table, column widths, colours, the
    // selection re-applied, the schedule shown.
    void Rebuild();
    // The selected site's records, title, time unit, interval and cycles.
    void ShowSchedule();
    void FillRecords();

    // A wells cell of `site` was stored.
    void OnWellStored(int site, const WellsColumn& column);
    // Stores an edited records cell; false refuses it.
    bool OnRecordsEndEdit(int row, int col);

    // The interval and cycles boxes: each change of the text is stored;
    // leaving the box checks the range.
    void OnNumberEdited(QLineEdit* box, int ruvola::Site::*field, const QString& text);
    void OnNumberFinished(QLineEdit* box);

    InputTables tables_;
    GridWidget* records_ = nullptr;  // the records table of tables_
    QLabel* recordsTitle_ = nullptr;
    QComboBox* timeUnit_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QLineEdit* cycles_ = nullptr;

    int selectedSite_ = -1;
    int typingSession_ = 0;  // counts the visits to the number boxes
};

}  // namespace quarnet
