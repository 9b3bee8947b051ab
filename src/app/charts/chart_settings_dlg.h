#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace quarnet {

// What the chart settings dialog edits.
struct ChartSettingsChoice {
    QString graphTitle;
    QString bottomTitle;
    QString leftTitle;
    std::optional<double> valueMin;  // absent: the chart's own bound
    std::optional<double> valueMax;
    std::vector<bool> shown;  // per series
};

// The settings of one chart: its three titles, the value axis's bounds (left
// empty, a bound is the chart's own) and which series are shown. OK refuses
// a bound that is not a number, and a minimum that is not below the maximum.
class ChartSettingsDlg : public QDialog {
    Q_OBJECT

  public:
    ChartSettingsDlg(const ChartSettingsChoice& start, const QStringList& seriesNames,
                     QWidget* parent = nullptr);

    // What the controls hold (bounds that do not read as numbers are absent).
    ChartSettingsChoice Choice() const;

    void accept() override;

  private:
    QLineEdit* graphTitle_;
    QLineEdit* bottomTitle_;
    QLineEdit* leftTitle_;
    QLineEdit* valueMin_;
    QLineEdit* valueMax_;
    std::vector<QCheckBox*> shown_;
};

}  // namespace quarnet
