#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "charts/chart_content.h"

class QAbstractAxis;
class QCategoryAxis;
class QChart;
class QGraphicsLineItem;
class QLabel;
class QLineSeries;
class QPrinter;
class QValueAxis;

namespace quarnet {

class ChartView;

// A chart window: one line chart of data the caller copied into it, with a
// legend, labels along the horizontal axis, titles and a value-axis range.
// The user zooms into part of the horizontal axis by dragging across the plot
// (a click, or Undo Zoom, shows the whole chart again), reads the date and
// the values under the pointer in the status line, hides and shows series by
// clicking their legend entries, changes the titles and the value-axis range,
// saves the chart as a PNG, SVG or PDF file and prints it.
//
// Use, as both output pages do: construct, Init, fill the data, legend texts
// and labels, SetTitles, optionally SetGraphType / SetValueAxisRange /
// SetLabelStyle, then Open. The window is modeless, has no parent, and
// deletes itself when the user closes it.
//
// A chart with a name keeps what the user changes on it in the project's
// settings file for charts of that name (see chart_settings.h), and takes up
// what fits of it when it opens: titles, the value-axis range and hidden
// series that it has. A chart of a project without a file of its own keeps
// nothing.
//
// A chart over dates marks the starts of days, months or years along its
// horizontal axis, as many as fit its width; one over numbers (an
// Original-mode schedule's times) has a numbered axis. A series may be drawn
// against a second value axis on the right, for a quantity in another unit.
//
// Long series are drawn on the graphics card where the display offers
// OpenGL; elsewhere (and always when saving or printing) each series is
// handed to the chart reduced to the lowest and highest value of every
// pixel column, which draws the same lines from a few thousand points.
class GraphDlg : public QMainWindow {
    Q_OBJECT

  public:
    GraphDlg();
    ~GraphDlg() override;

    // ---- Filled by the caller before Open.

    // `sets` series of `points` zeros, and `labelCount` empty labels (0: the
    // points are numbered from 1).
    void Init(int sets, int points, int labelCount);
    // All of it at once, in place of the steps below.
    void SetContent(ChartContent content);
    void SetData(int set, int point, double value);
    double Data(int set, int point) const;
    void SetLegendText(int set, const QString& text);
    void SetLabel(int index, const QString& text);
    // The window title is `window` when it is not empty, else `graph`; the
    // graph, bottom and left titles are stored; `name` (the settings file's
    // base name) only when it is not empty.
    void SetTitles(const QString& graph, const QString& bottom, const QString& left,
                   const QString& window, const QString& name);
    // Replaces the graph title alone (the window title stays).
    void SetGraphTitle(const QString& graph);
    void SetGraphType(int type, int style);
    // Bounds at or below ChartContent::kUnsetBound are taken from the data.
    void SetValueAxisRange(double min, double max);
    void SetLabelStyle(bool set);
    // The project file whose chart settings the chart takes up and keeps
    // (ChartSettingsPath); empty (the default): none.
    void SetProjectFile(const QString& projectFile);

    const ChartContent& Content() const { return content_; }

    // ---- Opening.

    // Builds the chart and shows the window at the top left of the screen's
    // available area, 800 by 600 pixels (less on a small screen), or at
    // `placement`.
    void Open();
    void Open(const QRect& placement);

    // ---- What the window shows (for the commands below and for tests).

    // 1: horizontal grid lines only (more than 60 points); 3: both.
    int GridStyle() const { return GridStyleFor(content_.PointCount()); }
    // Every n-th label and tick along the horizontal axis.
    int LabelInterval() const { return labelInterval_; }
    const ZoomRange& Zoom() const { return zoom_; }
    // The first and last point shown.
    int FirstShownPoint() const;
    int LastShownPoint() const;
    // The range of value axis `axis` (0 left, 1 right) as drawn.
    std::pair<double, double> ValueRange(int axis = 0) const;
    // The horizontal axis's range as drawn (positions of the first and last
    // point shown).
    std::pair<double, double> HorizontalRange() const;
    bool IsSeriesHidden(int set) const;
    // Whether the series are drawn through OpenGL.
    bool DrawsWithOpenGL() const { return openGL_; }
    // The points handed to the chart for series `set`.
    int DrawnPointCount(int set) const;
    // The labels drawn along the horizontal axis, and where (a chart over
    // numbers has its axis's own number labels: none here).
    QStringList DrawnLabels() const;
    std::vector<double> DrawnLabelPositions() const;
    QChart* Chart() const { return chart_; }
    ChartView* View() const { return view_; }

    // The read-out for point `point`: its label, then each shown series'
    // legend text and value ("Jan 5 2012: Well 1 -1.25, Total of Selection
    // -3.5"). Empty outside the chart.
    QString ReadoutText(int point) const;
    // The read-out line under the chart.
    QString StatusText() const;

    // ---- Commands.

    // The zoom of a drag from `startX` to `endX` (horizontal positions).
    void DragZoom(double startX, double endX);
    void UndoZoom();
    // Hides or shows series `set` and saves the chart settings.
    void SetSeriesHidden(int set, bool hidden);
    // Titles and value-axis bounds chosen by the user (a bound left out is
    // the chart's own); saves the chart settings.
    void ApplyUserSettings(const QString& graph, const QString& bottom, const QString& left,
                           std::optional<double> min, std::optional<double> max);

    // Saves the chart as shown, at the size shown, as a PNG or SVG picture or
    // a one-page PDF document, by the file name's ending. Returns the empty
    // text or the reason for the failure; an existing file is replaced only
    // once the new one is complete.
    QString SaveImage(const QString& path);
    // Asks for a file name and saves; a failure is shown in a message box.
    void SaveAs();
    // Prints the chart on one page, after the print dialog.
    void Print();
    // Prints the chart on `printer`; false when printing cannot start.
    bool PrintTo(QPrinter& printer);
    // The settings dialog: titles, value-axis range, series shown.
    void EditSettings();

  private:
    void BuildChart();
    void ReadSettingsFile();
    void SaveSettingsFile();
    void ShowTitles();
    void ShowValueAxis();
    void ApplyZoom(const ZoomRange& zoom);
    // Hands the series their points for the plot's width (all of them when
    // drawing through OpenGL).
    void FillSeries();
    // The same for a plot of `columns` pixel columns, never through OpenGL.
    void FillSeriesFor(int columns);
    // Fills the series and lays out the labels again once the plot area has
    // settled (after a resize).
    void ScheduleFill();
    void ShowLabels();
    void ShowDateLabels(double from, double to);
    QAbstractAxis* HorizontalAxis() const;
    // The settings file of this chart; empty when it keeps none.
    QString SettingsPath() const;
    void OnHover(double x, const QPoint& globalPos);
    void OnHoverLeft();
    // Renders the chart as shown into `target` on `painter`, with every series
    // drawn by the chart itself at the target's width.
    void Render(QPainter& painter, const QRectF& target);

    ChartContent content_;
    QString projectFile_;
    std::optional<QRect> placement_;
    bool opened_ = false;

    QChart* chart_ = nullptr;
    ChartView* view_ = nullptr;
    QValueAxis* valueAxis_ = nullptr;
    QValueAxis* rightAxis_ = nullptr;     // when a series is drawn against it
    QCategoryAxis* labelAxis_ = nullptr;  // dates, or a label per point
    QValueAxis* numberAxis_ = nullptr;    // numbers
    std::vector<QLineSeries*> series_;
    std::vector<bool> hidden_;
    std::optional<double> userMin_;
    std::optional<double> userMax_;
    double madeMin_ = ChartContent::kUnsetBound;  // the bounds the caller set
    double madeMax_ = ChartContent::kUnsetBound;
    QGraphicsLineItem* marker_ = nullptr;
    QLabel* status_ = nullptr;

    ZoomRange zoom_;
    int labelInterval_ = 1;
    bool openGL_ = false;
    bool fillPending_ = false;
};

}  // namespace quarnet
