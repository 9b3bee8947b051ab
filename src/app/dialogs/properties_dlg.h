#pragma once

#include <QDialog>

#include "engine/project_properties.h"
#include "shell/tip_manager.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ruvola {
struct Project;
}

namespace quarnet {

class GridWidget;

// "Properties": the settings of a Modified project that shape its whole
// period (historical years, year type, time scale and time steps, error
// function, the forecasts before and after the record with their precision,
// and the multipliers of post-projected values). It works on a copy taken
// from the project when it is built and never touches the project: after
// OK, Properties() holds what the user confirmed, for ApplyProperties.
//
// OK checks the years (CheckProperties), the multipliers (numbers) and the
// precision (empty, or 0 to 15 decimal places). A problem keeps the dialog
// open with the field marked and the reason shown under the fields; the two
// forecast-year errors are also put to the user in a message box.
class PropertiesDlg : public QDialog {
    Q_OBJECT

  public:
    explicit PropertiesDlg(const ruvola::Project& project, QWidget* parent = nullptr);

    const ruvola::ProjectProperties& Properties() const { return props_; }
    // The precision the dialog starts with (the project does not hold one):
    // the one the forecasts were last made with, negative for none.
    void SetPrecision(int precision);

    // The note the icon button carries as its tip, in the tips' markup;
    // empty when the button is hidden.
    const QString& UrfNote() const { return urfNote_; }
    // Whether a field shows a problem found by the last OK or Forecast.
    static bool IsMarked(const QWidget* field);
    bool IsMultiplierMarked(int month) const;
    // The reason shown under the fields, empty when there is none.
    QString ProblemText() const;

    void accept() override;

    QLineEdit* StartYearEdit() const { return startEdit_; }
    QLineEdit* EndYearEdit() const { return endEdit_; }
    QComboBox* YearTypeBox() const { return yearType_; }
    QComboBox* TimeScaleBox() const { return timeScale_; }
    QRadioButton* MonthlyStepsButton() const { return monthlySteps_; }
    QRadioButton* DailyStepsButton() const { return dailySteps_; }
    QLabel* MonthlyStepsLabel() const { return monthlyStepsLabel_; }
    QLabel* DailyStepsLabel() const { return dailyStepsLabel_; }
    QToolButton* UrfNoteButton() const { return urfButton_; }
    QCheckBox* ErrorFunctionBox() const { return errorFunction_; }
    QCheckBox* ModifyForecastingBox() const { return modify_; }
    QCheckBox* PostEndBox() const { return postEndOn_; }
    QLineEdit* PostEndYearEdit() const { return postEndEdit_; }
    QPushButton* PostEndForecastButton() const { return postEndForecast_; }
    QCheckBox* PreStartBox() const { return preStartOn_; }
    QLineEdit* PreStartYearEdit() const { return preStartEdit_; }
    QPushButton* PreStartForecastButton() const { return preStartForecast_; }
    QLineEdit* PrecisionEdit() const { return precisionEdit_; }
    GridWidget* MultipliersGrid() const { return multipliers_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildControls();
    void BuildLayout();
    void ShowSettings();
    // Takes the controls' settings into props_ (all but the multipliers and
    // the precision); a year that is not a whole number reads as 0, which no
    // check lets through.
    void ReadControls();
    bool ReadMultipliers();
    bool ReadPrecision();
    void EditForecast(bool postEnd);

    void UpdateForecastEnabling();
    void UpdateStepEnabling();
    void UpdateUrfNote();

    QWidget* FieldOf(ruvola::PropertiesField field) const;
    void Mark(QWidget* field, const QString& reason);
    void MarkMultiplier(int month, const QString& reason);
    void ShowProblem(const QString& reason);
    void ClearMarks();
    static void Unmark(QWidget* field);

    ruvola::ProjectProperties props_;
    bool hasMonthlyUrf_ = false;
    bool hasDailyUrf_ = false;
    QString urfNote_;
    TipManager tips_;

    QLineEdit* startEdit_ = nullptr;
    QLineEdit* endEdit_ = nullptr;
    QComboBox* yearType_ = nullptr;
    QComboBox* timeScale_ = nullptr;
    QRadioButton* monthlySteps_ = nullptr;
    QRadioButton* dailySteps_ = nullptr;
    QLabel* monthlyStepsLabel_ = nullptr;
    QLabel* dailyStepsLabel_ = nullptr;
    QToolButton* urfButton_ = nullptr;
    QCheckBox* errorFunction_ = nullptr;
    QCheckBox* modify_ = nullptr;
    QCheckBox* postEndOn_ = nullptr;
    QLineEdit* postEndEdit_ = nullptr;
    QPushButton* postEndForecast_ = nullptr;
    QCheckBox* preStartOn_ = nullptr;
    QLineEdit* preStartEdit_ = nullptr;
    QPushButton* preStartForecast_ = nullptr;
    QLineEdit* precisionEdit_ = nullptr;
    GridWidget* multipliers_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quarnet
