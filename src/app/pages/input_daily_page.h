#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "document/sheet_page.h"
#include "pages/input_tables.h"
#include "project/run_period.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ruvola {
struct Site;
}

namespace quarnet {

class GridWidget;
class TableDataClass;

// The input page of a Modified project (page 0 of its window): the period,
// the wells table of all sites, the records of the selected site one kind at
// a time, and the run period. Every change goes straight into the document's
// project as one step of its undo stack (a paste over many cells is one
// step); the page keeps no project values of its own and shows the project
// again on every refresh.
//
// The selected site and the record kind belong to the page and are not
// saved; choosing another site shows its first record kind.
class InputDailyPage : public SheetPage {
    Q_OBJECT

  public:
    explicit InputDailyPage(CQuorrelDoc& doc);
    ~InputDailyPage() override;

    void Refresh(UpdateHint hint) override;

    // What a new project's page does when it is first shown: opens Set
    // Properties (SetProjectProperties) unless a hook is set. Tests set one,
    // as no one is there to answer the dialog; an empty hook restores it.
    using NewProjectHook = std::function<void(CQuorrelDoc& doc, QWidget* parent)>;
    static void SetNewProjectHook(NewProjectHook hook);

    // The selected site (-1 for none) and the record kind shown (0 to 6).
    int SelectedSite() const { return selectedSite_; }
    int RecordKind() const { return kind_; }
    // Selects a site as a click on its row does (its first record kind).
    void SelectSite(int site);
    // Chooses a record kind as its radio button does.
    void SetRecordKind(int kind);

    // The page's buttons.
    void NewWell();
    void DeleteWells();
    void SetUrfs();
    void SetCustomOutput();
    void SetProperties();

    GridWidget* WellsTable() const { return tables_.Wells().Table(); }
    GridWidget* RecordsTable() const { return records_; }
    const TableDataClass& RecordsAdapter() const { return *adapter_; }
    QString RecordsTitleText() const;
    QRadioButton* KindButton(int kind) const { return kindButtons_[static_cast<size_t>(kind)]; }
    QGroupBox* KindBox() const { return kindBox_; }
    QComboBox* UnitsBox() const { return units_; }
    QLabel* UnitsLabel() const { return unitsLabel_; }
    QLineEdit* EomStorageEdit() const { return eomStorage_; }
    QLabel* YearLabel(int k) const { return yearLabels_[static_cast<size_t>(k)]; }
    QComboBox* RunStartMonth() const { return runStartMonth_; }
    QComboBox* RunStartYear() const { return runStartYear_; }
    QLineEdit* RunEndYear() const { return runEndYear_; }
    QCheckBox* IgnoreCheck() const { return ignoreCheck_; }
    QComboBox* IgnoreMonth() const { return ignoreMonth_; }
    QLineEdit* IgnoreYear() const { return ignoreYear_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* BuildTop();
    QWidget* BuildWellsArea();
    QWidget* BuildRecordsArea();
    QWidget* BuildRunPeriod();

    ruvola::Site* Selected();
    // First display of a new project (no period yet).
    void ShowNewProject();

    // Shows the project again: year labels, run period, wells table, records.
    void ShowYears();
    void ShowRunPeriod();
    // Fills the wells table, keeps a valid selection, then shows the
    // selected site's record kinds, records, units and title.
    void RebuildWellsTable();
    void ApplyWellColumnWidths();
    void StoreWellColumnWidths();
    void ShowKinds();
    void FillRecords();

    // A wells cell of `site` was stored.
    void OnWellStored(int site, const WellsColumn& column);
    // Stores an edited records cell; false refuses it.
    bool OnRecordsEndEdit(int row, int col);

    // Run period controls.
    void OnRunStartYear(int index);
    void OnRunStartMonth(int index);
    void OnRunEndEdited(const QString& text);
    void OnIgnoreClicked(bool checked);
    void OnIgnoreMonth(int index);
    void OnIgnoreYearEdited(const QString& text);
    // Gives the project `period` as one step; false (after a message) when
    // its run window spans more years than a project can hold.
    bool ChangePeriod(const ruvola::RunPeriod& period, bool refit, const QString& text);

    void OnUnitsChosen(int index);

    InputTables tables_;
    std::array<QLabel*, 4> yearLabels_{};
    GridWidget* records_ = nullptr;  // the records table of tables_
    std::unique_ptr<TableDataClass> adapter_;
    QGroupBox* kindBox_ = nullptr;
    QButtonGroup* kindGroup_ = nullptr;
    std::array<QRadioButton*, 7> kindButtons_{};
    QLabel* eomLabel_ = nullptr;
    QLineEdit* eomStorage_ = nullptr;
    QLabel* unitsLabel_ = nullptr;
    QComboBox* units_ = nullptr;
    QLabel* recordsTitle_ = nullptr;
    QComboBox* runStartMonth_ = nullptr;
    QComboBox* runStartYear_ = nullptr;
    QLineEdit* runEndYear_ = nullptr;
    QCheckBox* ignoreCheck_ = nullptr;
    QComboBox* ignoreMonth_ = nullptr;
    QLineEdit* ignoreYear_ = nullptr;

    int selectedSite_ = -1;
    int kind_ = 0;
    int tableFirstYear_ = 0;  // year label of the records table's first row
    bool showing_ = false;    // controls are being set from the project
    bool shownOnce_ = false;
};

}  // namespace quarnet
