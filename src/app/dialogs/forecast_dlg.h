#pragma once

#include <QDialog>
#include <vector>

#include "common/enums.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quarnet {

// "Forecast Options": how one forecast (post-end or pre-start) fills its
// years, and from which historical years. It offers the years first..last
// (the historical period being set) and starts from the forecast's mode and
// source years; on OK, Mode() and Years() hold the choice:
//   "No Forecasting": no years;
//   "Average of Years:": the selected years, ascending;
//   "Use Given Year:": the year chosen;
//   "Use Historical Cycle:": every year from the first chosen year to the
//   second, none when the first is the later one.
// The caller keeps the range small (a period's years).
class ForecastDlg : public QDialog {
    Q_OBJECT

  public:
    ForecastDlg(int firstYear, int lastYear, ruvola::ForecastMode mode,
                const std::vector<int>& years, QWidget* parent = nullptr);

    ruvola::ForecastMode Mode() const { return mode_; }
    const std::vector<int>& Years() const { return years_; }

    void accept() override;

    QRadioButton* ModeButton(ruvola::ForecastMode mode) const;
    QListWidget* AverageList() const { return averageList_; }
    QComboBox* GivenYearBox() const { return givenYear_; }
    QComboBox* CycleFirstBox() const { return cycleFirst_; }
    QComboBox* CycleLastBox() const { return cycleLast_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    ruvola::ForecastMode CheckedMode() const;
    void UpdateEnabling();

    ruvola::ForecastMode mode_;
    std::vector<int> years_;
    QRadioButton* none_ = nullptr;
    QRadioButton* average_ = nullptr;
    QRadioButton* single_ = nullptr;
    QRadioButton* cycle_ = nullptr;
    QListWidget* averageList_ = nullptr;
    QComboBox* givenYear_ = nullptr;
    QComboBox* cycleFirst_ = nullptr;
    QComboBox* cycleLast_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quarnet
