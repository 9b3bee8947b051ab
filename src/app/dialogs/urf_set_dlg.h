#pragma once

#include <QDialog>
#include <vector>

class QLineEdit;
class QPushButton;

namespace ruvola {
struct Project;
}

namespace quarnet {

class GridWidget;

// "Set Unit Response Function Data For <site>": the daily and the monthly
// unit response function of one site, side by side, each with its number of
// periods and a table of values ("Time Period", "URF"). The tables edit
// working copies; OK writes both lists to the site, Cancel changes nothing.
// Copy and Paste work in both tables (keys and right-click menu), so a
// column copied from a spreadsheet can be pasted in.
class URFSetDlg : public QDialog {
    Q_OBJECT

  public:
    // The longest lists the dialog takes: a daily and a monthly function over
    // the longest period a project can have (1000 years).
    static constexpr int kMaxDailyPeriods = 366000;
    static constexpr int kMaxMonthlyPeriods = 12000;

    URFSetDlg(ruvola::Project& project, int siteIndex, QWidget* parent = nullptr);

    void accept() override;

    GridWidget* DailyTable() const { return daily_.table; }
    GridWidget* MonthlyTable() const { return monthly_.table; }
    QLineEdit* DailyCount() const { return daily_.count; }
    QLineEdit* MonthlyCount() const { return monthly_.count; }
    QPushButton* DailySet() const { return daily_.set; }
    QPushButton* MonthlySet() const { return monthly_.set; }

  private:
    struct Half {
        std::vector<double> list;
        GridWidget* table = nullptr;
        QLineEdit* count = nullptr;
        QPushButton* set = nullptr;
        int maxCount = 0;
    };

    QWidget* BuildHalf(Half& half, const QString& title);
    // "Set": the list cut to the count or extended with zeros, shown again.
    void ApplyCount(Half& half);
    // The count box's number; false (after a message) when it holds none
    // in 0..maxCount.
    bool ReadCount(const Half& half, int& count) const;
    static void Fill(Half& half);
    static void ReadTable(Half& half);
    void ShowContextMenu(GridWidget* table, const QPoint& pos);

    ruvola::Project& project_;
    int siteIndex_;
    Half daily_;
    Half monthly_;
};

}  // namespace quarnet
