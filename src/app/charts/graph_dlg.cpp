/*
 * Shows one chart in a window of its own and lets the user zoom, read off values, hide series,
 * save and print. The caller fills content_ first; the first Open reads the saved settings over it
 * and builds the chart, and from then on ApplyZoom changes the horizontal range, the labels and
 * the points together. Series hold either points thinned to the plot's pixel width, refilled on a
 * zoom or a resize, or, under OpenGL, the whole data at once. Hidden series and the user's own
 * bounds are kept apart from the content, so that they can be saved and undone. Pictures and
 * printing share Render, which puts the screen's state back afterwards.
 */
#include "charts/graph_dlg.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QGuiApplication>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "charts/chart_settings.h"
#include "charts/chart_settings_dlg.h"
#include "charts/chart_view.h"
#include "charts/opengl_support.h"
#include "charts/series_decimation.h"
#include "common/user_interface.h"
#include "dialogs/file_dialogs.h"
#include "grid/number_text.h"
#include "shell/app_printer.h"

namespace quarnet {

namespace {

constexpr QSize kDefaultSize(800, 600);
// Series longer than this go to the graphics card when it can take them.
constexpr int kOpenGLPoints = 2000;
// Markers on every point only while they can be told apart.
constexpr int kMarkedPoints = 100;
// A single series of the lines-only graph is drawn in the chart's own red.
const QColor kSingleSeriesColour(192, 0, 0);
// About this many ticks on the value axis.
constexpr int kValueTicks = 5;
// No plot is wider than this many pixel columns, printed ones included.
constexpr int kMaxColumns = 8000;

// A hidden series keeps its legend entry, drawn faded, so that a click can
// bring it back.
void StyleMarker(QChart& chart, QLineSeries* series) {
    for (QLegendMarker* marker : chart.legend()->markers(series)) {
        // Hiding a series hides its legend marker too, so this function has to run after
        // setVisible, not before it.
        marker->setVisible(true);
        const qreal alpha = series->isVisible() ? 1.0 : 0.35;
        QColor label = marker->labelBrush().color();
        label.setAlphaF(alpha);
        marker->setLabelBrush(label);
        QBrush brush = marker->brush();
        QColor colour = brush.color();
        colour.setAlphaF(alpha);
        brush.setColor(colour);
        marker->setBrush(brush);
        QPen pen = marker->pen();
        QColor penColour = pen.color();
        penColour.setAlphaF(alpha);
        pen.setColor(penColour);
        marker->setPen(pen);
    }
}

// Points handed over at their point numbers, moved to their positions.
QList<QPointF> PlacedPoints(const ChartContent& content, QList<QPointF> points) {
    if (content.positions.empty()) return points;
    // The x is used as an index here, so points that have already been moved must not be passed in
    // again.
    for (QPointF& point : points)
        point.setX(content.PositionOf(static_cast<int>(point.x())));
    return points;
}

}  // namespace

GraphDlg::GraphDlg() : QMainWindow(nullptr) {
    // Closing deletes the window, so it must be created with new, and a pointer to it is dead
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Charts outlive their project window but not the application: closing
    // the main window ends Quarnet even while charts are open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Graph"));

    QToolBar* tools = addToolBar(QStringLiteral("Chart"));
    tools->setObjectName(QStringLiteral("chartTools"));
    tools->setMovable(false);
    QAction* save = tools->addAction(QStringLiteral("Save &As..."), this, &GraphDlg::SaveAs);
    save->setShortcut(QKeySequence::Save);
    save->setToolTip(QStringLiteral("Save the chart as a PNG or SVG picture or a PDF document"));
    QAction* print = tools->addAction(QStringLiteral("&Print..."), this, &GraphDlg::Print);
    print->setShortcut(QKeySequence::Print);
    QAction* undo = tools->addAction(QStringLiteral("&Undo Zoom"), this, &GraphDlg::UndoZoom);
    undo->setShortcut(Qt::Key_Home);
    undo->setToolTip(
        QStringLiteral("Show the whole chart again (drag across the chart to zoom in)"));
    tools->addAction(QStringLiteral("Chart &Settings..."), this, &GraphDlg::EditSettings);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("readout"));
    statusBar()->addWidget(status_, 1);
}

GraphDlg::~GraphDlg() = default;

// ---- Filled by the caller ---------------------------------------------------

void GraphDlg::Init(int sets, int points, int labelCount) {
    content_.Init(sets, points, labelCount);
    // Sized by what the content reports, not by the argument, so that there is one flag per
    // series. Flags set earlier are lost.
    hidden_.assign(static_cast<size_t>(content_.SetCount()), false);
}

// Replaces whatever was filled in before, hidden flags included. The chart is not rebuilt from
// here, so this belongs before the first Open.
void GraphDlg::SetContent(ChartContent content) {
    content_ = std::move(content);
    hidden_.assign(static_cast<size_t>(content_.SetCount()), false);
    if (!content_.windowTitle.isEmpty()) setWindowTitle(content_.windowTitle);
}

// The value goes into the content only and is not drawn until the series are next filled. Indices
// outside the content are ignored.
void GraphDlg::SetData(int set, int point, double value) {
    if (set < 0 || set >= content_.SetCount() || point < 0 || point >= content_.PointCount())
        return;
    content_.data[static_cast<size_t>(set)][static_cast<size_t>(point)] = value;
}

// Answers 0.0 outside the content, which a caller cannot tell from a stored zero.
double GraphDlg::Data(int set, int point) const {
    if (set < 0 || set >= content_.SetCount() || point < 0 || point >= content_.PointCount())
        return 0.0;
    return content_.data[static_cast<size_t>(set)][static_cast<size_t>(point)];
}

void GraphDlg::SetLegendText(int set, const QString& text) {
    if (set >= 0 && set < content_.legendTexts.size()) content_.legendTexts[set] = text;
}

void GraphDlg::SetLabel(int index, const QString& text) {
    if (index >= 0 && index < content_.labels.size()) content_.labels[index] = text;
}

void GraphDlg::SetTitles(const QString& graph, const QString& bottom, const QString& left,
                         const QString& window, const QString& name) {
    // The window falls back on the graph title. An empty name, by contrast, keeps the earlier one,
    // because the name decides more than a caption: SettingsPath and the file name suggested by
    // SaveAs are made from it.
    content_.windowTitle = window.isEmpty() ? graph : window;
    content_.graphTitle = graph;
    content_.bottomTitle = bottom;
    content_.leftTitle = left;
    if (!name.isEmpty()) content_.name = name;
    if (!content_.windowTitle.isEmpty()) setWindowTitle(content_.windowTitle);
}

void GraphDlg::SetGraphTitle(const QString& graph) {
    content_.graphTitle = graph;
    // Before the opening the title just waits in the content, and BuildChart shows it.
    if (chart_) ShowTitles();
}

void GraphDlg::SetGraphType(int type, int style) {
    content_.graphType = type;
    content_.graphStyle = style;
}

// These are the chart's own bounds. Open copies them before the settings file can replace them,
// and a bound that the user clears later goes back to that copy, so they have to be set before the
// first Open.
void GraphDlg::SetValueAxisRange(double min, double max) {
    content_.valueMin = min;
    content_.valueMax = max;
}

void GraphDlg::SetLabelStyle(bool set) {
    content_.labelStyleSet = set;
}

void GraphDlg::SetProjectFile(const QString& projectFile) {
    projectFile_ = projectFile;
}

QString GraphDlg::SettingsPath() const {
    // An empty path switches off both the reading and the saving of settings.
    return ChartSettingsPath(projectFile_, content_.name);
}

// ---- Opening ------------------------------------------------------------------

void GraphDlg::Open() {
    // Later calls skip the building and just bring the window forward, with its zoom and hidden
    // series as they were.
    if (!opened_) {
        opened_ = true;
        // Taken before the settings are read: ApplySettings writes into content_, and
        // ApplyUserSettings needs the original bounds to return to.
        madeMin_ = content_.valueMin;
        madeMax_ = content_.valueMax;
        ReadSettingsFile();
        BuildChart();
        if (placement_) {
            move(placement_->topLeft());
            resize(placement_->size());
        } else {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), kDefaultSize);
            move(area.topLeft());
            // The default size is cut to the screen's free area: on one of 1280 by 560 pixels the
            // window becomes 800 by 560.
            resize(kDefaultSize.boundedTo(area.size()));
        }
    }
    show();
    raise();
    activateWindow();
}

void GraphDlg::Open(const QRect& placement) {
    // Used by the first opening only; a window that was opened before stays where it is.
    placement_ = placement;
    Open();
}

void GraphDlg::ReadSettingsFile() {
    const QString path = SettingsPath();
    if (path.isEmpty()) return;
    const std::optional<ChartSettings> settings = ReadChartSettings(path);
    if (!settings) return;
    // Saved from a chart of the same kind, perhaps over other years or
    // items: what it says of titles, range and series is taken as far as
    // this chart has them.
    ApplySettings(*settings, content_);
    // Kept beside content_.valueMin and valueMax because those no longer tell a bound the user
    // typed from the chart's own. The settings dialog and the saved file need that difference.
    userMin_ = settings->valueMin;
    userMax_ = settings->valueMax;
    for (int set : settings->hiddenSeries) {
        if (set < content_.SetCount()) hidden_[static_cast<size_t>(set)] = true;
    }
}

void GraphDlg::SaveSettingsFile() {
    const QString path = SettingsPath();
    if (path.isEmpty()) return;
    ChartSettings settings;
    settings.graphTitle = content_.graphTitle;
    settings.bottomTitle = content_.bottomTitle;
    settings.leftTitle = content_.leftTitle;
    // The user's bounds, not the ones in effect: an absent bound stays absent in the file, so the
    // next chart opened with it uses its own.
    settings.valueMin = userMin_;
    settings.valueMax = userMax_;
    for (size_t s = 0; s < hidden_.size(); ++s) {
        if (hidden_[s]) settings.hiddenSeries.push_back(static_cast<int>(s));
    }
    const QString error = WriteChartSettings(path, settings);
    if (!error.isEmpty()) {
        ruvola::Ui().ShowMessage("Unable to save the chart settings to " + path.toStdString() +
                                 " (" + error.toStdString() + ").");
    }
}

void GraphDlg::BuildChart() {
    // The chart has no owner until the ChartView made further down takes it over. Axes and series
    // belong to the chart once they are added.
    chart_ = new QChart;
    chart_->setBackgroundBrush(Qt::white);
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setVisible(!content_.SingleLineSeries());

    const auto newValueAxis = [] {
        auto* axis = new QValueAxis;
        // Dynamic ticks are counted from an anchor in steps of an interval, both set later by
        // ShowValueAxis and ShowLabels. That way ticks can be round while the range is not.
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setMinorTickCount(0);
        axis->setLabelFormat(QStringLiteral("%g"));
        return axis;
    };
    // Just one of the two horizontal axes is made: the category axis for labelled points and
    // dates, the value axis for positions that are plain numbers. HorizontalAxis and ShowLabels
    // rely on one of them being there.
    if (content_.positions.empty() || content_.dateAxis) {
        labelAxis_ = new QCategoryAxis;
        // By default a category axis centres a label between two boundaries; here the label must
        // stand at its point.
        labelAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        labelAxis_->setLabelsAngle(content_.labelStyleSet ? -90 : 0);
    } else {
        numberAxis_ = newValueAxis();
    }
    QAbstractAxis* horizontal = HorizontalAxis();
    horizontal->setGridLineVisible(GridStyle() == 3);
    horizontal->setMinorGridLineVisible(false);
    valueAxis_ = newValueAxis();
    valueAxis_->setGridLineVisible(true);
    chart_->addAxis(horizontal, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);
    if (content_.HasRightAxis()) {
        rightAxis_ = newValueAxis();
        rightAxis_->setGridLineVisible(false);
        chart_->addAxis(rightAxis_, Qt::AlignRight);
    }

    const int points = content_.PointCount();
    // Decided once and kept for the life of the window, since FillSeries and Render both go by it.
    // A chart of 2000 points still stays with the thinned drawing; one of 2001 may go to the card.
    openGL_ = ChartsUseOpenGL() && points > kOpenGLPoints;
    for (int s = 0; s < content_.SetCount(); ++s) {
        auto* series = new QLineSeries;
        series->setName(content_.legendTexts.value(s));
        if (content_.SingleLineSeries()) series->setColor(kSingleSeriesColour);
        if (content_.graphType == ChartContent::kMarkedLineGraph && points <= kMarkedPoints)
            series->setPointsVisible(true);
        chart_->addSeries(series);
        // A series can be attached only to an axis of the chart it is in, so the axes and the
        // series are added first.
        series->attachAxis(horizontal);
        // rightAxis_ is null unless HasRightAxis() held above, so the content may name axis 1 only
        // together with it.
        series->attachAxis(content_.AxisOf(s) == 1 ? rightAxis_ : valueAxis_);
        if (openGL_) {
            series->setUseOpenGL(true);
            // Filled here with as many columns as there are points, because FillSeries passes
            // OpenGL series by. Zooming then just moves the axes over the data.
            series->replace(PlacedPoints(
                content_,
                DecimatedPoints(content_.data[static_cast<size_t>(s)], 0, points - 1, points)));
        }
        series->setVisible(!hidden_[static_cast<size_t>(s)]);
        series_.push_back(series);
    }
    for (int s = 0; s < content_.SetCount(); ++s) {
        QLineSeries* series = series_[static_cast<size_t>(s)];
        StyleMarker(*chart_, series);
        for (QLegendMarker* marker : chart_->legend()->markers(series)) {
            // The state is looked up at the time of the click, so the toggle stays right after the
            // settings dialog has changed it.
            connect(marker, &QLegendMarker::clicked, this,
                    [this, s] { SetSeriesHidden(s, !IsSeriesHidden(s)); });
        }
    }

    view_ = new ChartView(chart_, this);
    view_->setObjectName(QStringLiteral("chart"));
    setCentralWidget(view_);
    marker_ = new QGraphicsLineItem;
    // A pen of width 0 is cosmetic: it stays one pixel wide at any scale.
    marker_->setPen(QPen(QColor(0x60, 0x60, 0x60), 0, Qt::DashLine));
    marker_->setZValue(100);
    marker_->hide();
    // The scene owns the marker from here on. It is not a child of the chart, so OnHover has to
    // place it by hand.
    chart_->scene()->addItem(marker_);

    connect(view_, &ChartView::Dragged, this, &GraphDlg::DragZoom);
    connect(view_, &ChartView::Hovered, this, &GraphDlg::OnHover);
    connect(view_, &ChartView::HoverLeft, this, &GraphDlg::OnHoverLeft);
    // Both the thinning and the label spacing depend on the plot's width, so a resize has to redo
    // them.
    connect(chart_, &QChart::plotAreaChanged, this, &GraphDlg::ScheduleFill);

    ShowTitles();
    ShowValueAxis();
    // The first view takes the content's label interval if it gives one. After UndoZoom the
    // interval comes from ZoomFromDrag instead.
    ZoomRange whole;
    whole.labelInterval =
        content_.labelInterval > 0 ? content_.labelInterval : DefaultLabelInterval(points);
    ApplyZoom(whole);
}

// ---- What the window shows ------------------------------------------------------

int GraphDlg::FirstShownPoint() const {
    return zoom_.IsZoomed() ? zoom_.first : 0;
}

int GraphDlg::LastShownPoint() const {
    // With no points this is 0, not -1, so the result is a valid index only once PointCount() is
    // known to be above 0.
    return zoom_.IsZoomed() ? zoom_.last : std::max(content_.PointCount() - 1, 0);
}

std::pair<double, double> GraphDlg::ValueRange(int axis) const {
    const QValueAxis* shown = axis == 1 ? rightAxis_ : valueAxis_;
    // Before the chart is built, or without a right axis, the range is worked out from the
    // content.
    if (!shown) return ValueAxisRange(content_, axis);
    return {shown->min(), shown->max()};
}

std::pair<double, double> GraphDlg::HorizontalRange() const {
    if (labelAxis_) return {labelAxis_->min(), labelAxis_->max()};
    if (numberAxis_) return {numberAxis_->min(), numberAxis_->max()};
    return {content_.PositionOf(FirstShownPoint()), content_.PositionOf(LastShownPoint())};
}

QAbstractAxis* GraphDlg::HorizontalAxis() const {
    if (labelAxis_) return labelAxis_;
    return numberAxis_;
}

bool GraphDlg::IsSeriesHidden(int set) const {
    // A number outside the chart counts as not hidden.
    return set >= 0 && set < static_cast<int>(hidden_.size()) && hidden_[static_cast<size_t>(set)];
}

int GraphDlg::DrawnPointCount(int set) const {
    if (set < 0 || set >= static_cast<int>(series_.size())) return 0;
    // The count after thinning, which can be well below the number of points in the content.
    return static_cast<int>(series_[static_cast<size_t>(set)]->count());
}

QStringList GraphDlg::DrawnLabels() const {
    return labelAxis_ ? labelAxis_->categoriesLabels() : QStringList();
}

std::vector<double> GraphDlg::DrawnLabelPositions() const {
    std::vector<double> positions;
    if (!labelAxis_) return positions;
    for (const QString& label : labelAxis_->categoriesLabels())
        positions.push_back(labelAxis_->endValue(label));
    // ShowLabels appends a label with its point's position as the end value, so this reads that
    // position back.
    return positions;
}

QString GraphDlg::ReadoutText(int point) const {
    if (point < 0 || point >= content_.PointCount()) return QString();
    QStringList values;
    for (int s = 0; s < content_.SetCount(); ++s) {
        // Hidden series are left out. With 3 for A and 4 for B at a point labelled 1990, the text
        // is "1990: A 3, B 4", and with A hidden it is "1990: B 4".
        if (IsSeriesHidden(s)) continue;
        const QString number = QString::fromStdString(
            GeneralNumberText(content_.data[static_cast<size_t>(s)][static_cast<size_t>(point)]));
        const QString legend = content_.legendTexts.value(s);
        values << (legend.isEmpty() ? number : legend + QLatin1Char(' ') + number);
    }
    return content_.LabelOf(point) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
}

QString GraphDlg::StatusText() const {
    return status_->text();
}

void GraphDlg::ShowTitles() {
    // The chart and its axes must exist; callers check chart_ before they come here or have just
    // built it.
    chart_->setTitle(content_.ShownGraphTitle());
    HorizontalAxis()->setTitleText(content_.bottomTitle);
    valueAxis_->setTitleText(content_.leftTitle);
    if (rightAxis_) rightAxis_->setTitleText(content_.rightTitle);
}

void GraphDlg::ShowValueAxis() {
    for (int axis : {0, 1}) {
        QValueAxis* shown = axis == 1 ? rightAxis_ : valueAxis_;
        if (!shown) continue;
        const auto [min, max] = ValueAxisRange(content_, axis);
        shown->setRange(min, max);
        // The range stays as it is; its ticks fall on round numbers.
        shown->setTickAnchor(0.0);
        // Ticks are multiples of the interval, as the anchor is 0: an interval of 20 on a range
        // from 13 to 97 marks 20, 40, 60 and 80.
        shown->setTickInterval(NiceTickInterval(max - min, kValueTicks));
    }
}

void GraphDlg::ApplyZoom(const ZoomRange& zoom) {
    zoom_ = zoom;
    labelInterval_ = zoom.labelInterval;
    // A zoom set before the chart exists does not last, because BuildChart ends by applying the
    // whole range.
    if (!chart_) return;
    const int first = FirstShownPoint();
    const double from = content_.PositionOf(first);
    double to = content_.PositionOf(std::max(LastShownPoint(), first));
    // A chart with a single point would give an axis without width. A point at 5 is shown on an
    // axis from 5 to 6. The negated test also catches a position that is not a number.
    if (!(to > from)) to = from + 1.0;
    // The range goes first: ShowLabels reads the axis's ends back to place number ticks and dates.
    HorizontalAxis()->setRange(from, to);
    ShowLabels();
    FillSeries();
}

void GraphDlg::ShowLabels() {
    if (numberAxis_) {
        // About one number per 80 pixels, on round values.
        const double from = numberAxis_->min();
        const double to = numberAxis_->max();
        // A plot 800 pixels wide asks for 10 numbers. At least 2 are asked for, even while the
        // plot has hardly any width.
        const int fitting = std::max(static_cast<int>(chart_->plotArea().width() / 80.0), 2);
        numberAxis_->setTickAnchor(0.0);
        numberAxis_->setTickInterval(NiceTickInterval(to - from, fitting));
        return;
    }
    // The old labels must go before new ones are added: a category axis ignores a label it already
    // has and a value below its last one. This comes before the test for an empty chart, so that
    // such a chart loses its labels too.
    for (const QString& label : labelAxis_->categoriesLabels())
        labelAxis_->remove(label);
    const int first = FirstShownPoint();
    const int last = LastShownPoint();
    if (content_.PointCount() == 0) return;
    if (content_.dateAxis) {
        ShowDateLabels(labelAxis_->min(), labelAxis_->max());
        return;
    }

    // The interval asked for, raised where that many labels would run into
    // each other at the plot's width.
    const QFontMetrics metrics(labelAxis_->labelsFont());
    int widest = 0;
    const int shown = last - first + 1;
    // Measures a sample instead of the full set: 1000 shown points give a step of 15 and 67 labels
    // measured, and the number never passes 127. A wider label between two samples can be missed.
    for (int i = first; i <= last; i += std::max(shown / 64, 1))
        widest = std::max(widest, metrics.horizontalAdvance(content_.LabelOf(i)));
    // Labels turned upright take up their height along the axis, not their width.
    const int spacing = (content_.labelStyleSet ? metrics.height() : widest) + 6;
    // The lower limit keeps a plot that has no width yet from causing a division by zero or a huge
    // interval.
    const double width = std::max(chart_->plotArea().width(), 200.0);
    // For 100 points, a spacing of 40 and a plot 800 pixels wide this is 40 * 100 / 800 = 5, so
    // every fifth point gets a label unless labelInterval_ asks for fewer. Rounding up keeps the
    // labels from touching.
    const int fitting = static_cast<int>(std::ceil(spacing * static_cast<double>(shown) / width));
    const int interval = std::max(labelInterval_, std::max(fitting, 1));
    labelAxis_->setStartValue(first);
    // Labels need to differ from each other: of points with the same label, the axis marks just
    // the first.
    for (int i = first; i <= last; i += interval)
        labelAxis_->append(content_.LabelOf(i), i);
}

void GraphDlg::ShowDateLabels(double from, double to) {
    // As many marks as fit the plot's width with room between their labels.
    const QFontMetrics metrics(labelAxis_->labelsFont());
    const int labelWidth = content_.labelStyleSet
                               ? metrics.height()
                               : metrics.horizontalAdvance(QStringLiteral("Sep 30 2006"));
    const double width = std::max(chart_->plotArea().width(), 200.0);
    // Labels 78 pixels wide on a plot of 800 give 800 / 90, cut to 8 marks.
    const int fitting = std::max(static_cast<int>(width / (labelWidth + 12)), 2);
    labelAxis_->setStartValue(from);
    for (const DateTick& tick : DateTicks(from, to, fitting, content_.yearStartMonth))
        labelAxis_->append(tick.label, tick.position);
}

void GraphDlg::FillSeries() {
    if (!chart_ || openGL_) return;  // the card draws every point
    FillSeriesFor(static_cast<int>(chart_->plotArea().width()));
}

void GraphDlg::FillSeriesFor(int columns) {
    // The lower end serves a plot that is not laid out yet, the upper one a large page at printer
    // resolution.
    columns = std::clamp(columns, 100, kMaxColumns);
    const int first = FirstShownPoint();
    const int last = LastShownPoint();
    // At the ends of the data the bounds passed are -1 and PointCount(), so DecimatedPoints has to
    // accept bounds that lie outside the data.
    for (size_t s = 0; s < series_.size(); ++s) {
        // One point beyond each end carries the lines to the plot's edges.
        series_[s]->replace(PlacedPoints(
            content_, DecimatedPoints(content_.data[s], first - 1, last + 1, columns)));
    }
}

void GraphDlg::ScheduleFill() {
    // One resize can report several plot areas, and new labels can change the area again. Doing
    // the work once from the event loop merges these reports and keeps it from running inside the
    // chart's own layout.
    if (fillPending_) return;
    fillPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so that a change of the plot area caused by the new labels
        // schedules another pass instead of being dropped.
        fillPending_ = false;
        if (!chart_) return;
        ShowLabels();
        FillSeries();
    });
}

void GraphDlg::OnHover(double x, const QPoint& globalPos) {
    if (content_.PointCount() == 0 || series_.empty()) return;
    const double at = content_.PointAt(x);
    // The inner clamp keeps the number within an int before the cast, the outer one within the
    // points on show. A position of 3.4 reads out point 3, and one left of the first shown point
    // reads out that point.
    const int point = std::clamp(static_cast<int>(std::lround(std::clamp(at, -1.0, 2e9))),
                                 FirstShownPoint(), LastShownPoint());
    const QString text = ReadoutText(point);
    status_->setText(text);
    const QRectF area = chart_->plotArea();
    // Mapped from the point's position and not from the pointer's, so the line snaps to the point
    // being read out. The y of 0.0 plays no part, as just the x is used.
    const double px =
        chart_->mapToPosition(QPointF(content_.PositionOf(point), 0.0), series_.front()).x();
    marker_->setLine(px, area.top(), px, area.bottom());
    marker_->show();
    QToolTip::showText(globalPos, text, view_);
}

void GraphDlg::OnHoverLeft() {
    status_->clear();
    if (marker_) marker_->hide();
    QToolTip::hideText();
}

// ---- Commands ---------------------------------------------------------------------

void GraphDlg::DragZoom(double startX, double endX) {
    // ZoomRange counts in points, so data positions are turned into point numbers first. These may
    // be fractions.
    ApplyZoom(
        ZoomFromDrag(content_.PointAt(startX), content_.PointAt(endX), content_.PointCount()));
}

void GraphDlg::UndoZoom() {
    // A drag of no length stands for the whole chart.
    ApplyZoom(ZoomFromDrag(0.0, 0.0, content_.PointCount()));
}

void GraphDlg::SetSeriesHidden(int set, bool hidden) {
    if (set < 0 || set >= content_.SetCount()) return;
    // Kept even without a chart; BuildChart gives the series its visibility from this flag.
    hidden_[static_cast<size_t>(set)] = hidden;
    if (chart_) {
        QLineSeries* series = series_[static_cast<size_t>(set)];
        series->setVisible(!hidden);
        StyleMarker(*chart_, series);
    }
    SaveSettingsFile();
}

void GraphDlg::ApplyUserSettings(const QString& graph, const QString& bottom, const QString& left,
                                 std::optional<double> min, std::optional<double> max) {
    content_.graphTitle = graph;
    content_.bottomTitle = bottom;
    content_.leftTitle = left;
    userMin_ = min;
    userMax_ = max;
    // With a chart made for 0 to 100 and just a maximum of 80 entered, the content gets 0 and 80
    // while userMin_ stays absent. The made bounds are known from the first Open on.
    content_.valueMin = min.value_or(madeMin_);
    content_.valueMax = max.value_or(madeMax_);
    if (chart_) {
        ShowTitles();
        ShowValueAxis();
    }
    SaveSettingsFile();
}

void GraphDlg::EditSettings() {
    ChartSettingsChoice start;
    start.graphTitle = content_.graphTitle;
    start.bottomTitle = content_.bottomTitle;
    start.leftTitle = content_.leftTitle;
    // The user's bounds and not the content's, so that a bound which is the chart's own shows as
    // an empty field.
    start.valueMin = userMin_;
    start.valueMax = userMax_;
    for (int s = 0; s < content_.SetCount(); ++s)
        start.shown.push_back(!IsSeriesHidden(s));
    ChartSettingsDlg dialog(start, content_.legendTexts, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const ChartSettingsChoice choice = dialog.Choice();
    for (int s = 0; s < content_.SetCount() && s < static_cast<int>(choice.shown.size()); ++s) {
        // Set directly, because SetSeriesHidden would write the settings file once per series;
        // ApplyUserSettings below writes it a single time, with the new flags in it.
        hidden_[static_cast<size_t>(s)] = !choice.shown[static_cast<size_t>(s)];
        if (chart_) {
            series_[static_cast<size_t>(s)]->setVisible(choice.shown[static_cast<size_t>(s)]);
            StyleMarker(*chart_, series_[static_cast<size_t>(s)]);
        }
    }
    ApplyUserSettings(choice.graphTitle, choice.bottomTitle, choice.leftTitle, choice.valueMin,
                      choice.valueMax);
}

void GraphDlg::Render(QPainter& painter, const QRectF& target) {
    const QRect source = view_->viewport()->rect();
    const double scale = source.width() > 0 ? target.width() / source.width() : 1.0;
    const bool wasMarked = marker_->isVisible();
    // The hover line belongs to the screen and is kept out of the picture. Its state is restored
    // at the end.
    marker_->hide();
    // Series drawn by the graphics card are not part of the scene that is
    // rendered here: the chart draws them itself for the picture.
    for (QLineSeries* series : series_)
        series->setUseOpenGL(false);
    // Points thinned for the screen would look coarse on paper. A plot 800 pixels wide drawn at
    // scale 5 gets 4000 columns, while a target smaller than the window keeps the screen's number.
    FillSeriesFor(static_cast<int>(chart_->plotArea().width() * std::max(scale, 1.0)));
    // render() keeps the proportions of the source, so a page of another shape is not filled
    // completely.
    view_->render(&painter, target, source);
    if (openGL_) {
        const int points = content_.PointCount();
        // The series now hold thinned points of the zoomed part alone, so the full data has to go
        // back in, or a later zoom out would find the rest missing.
        for (size_t s = 0; s < series_.size(); ++s) {
            series_[s]->setUseOpenGL(true);
            series_[s]->replace(
                PlacedPoints(content_, DecimatedPoints(content_.data[s], 0, points - 1, points)));
        }
    } else {
        FillSeries();
    }
    marker_->setVisible(wasMarked);
}

// Returns an empty string on success and otherwise the reason, worded to fit inside the caller's
// message.
QString GraphDlg::SaveImage(const QString& path) {
    if (!view_) return QStringLiteral("the chart is not open");
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
        suffix != QLatin1String("pdf")) {
        return QStringLiteral("the file name must end in .png, .svg or .pdf");
    }
    const QSize size = view_->viewport()->size();
    // The data goes to a temporary file that takes the place of the target on commit, so a failed
    // save leaves an existing picture as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();

    bool drawn = false;
    if (suffix == QLatin1String("png")) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        Render(painter, QRectF(QPointF(), size));
        painter.end();
        drawn = image.save(&file, "PNG");
    } else if (suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        // CSS pixels: viewers show the picture at the size it had on screen.
        svg.setResolution(96);
        svg.setViewBox(QRect(QPoint(), size));
        svg.setTitle(windowTitle());
        svg.setDescription(QStringLiteral("Chart saved by Quarnet"));
        QPainter painter;
        if (painter.begin(&svg)) {
            Render(painter, QRectF(QPointF(), size));
            // The generator writes its output when the painter ends, so this must happen before
            // the commit.
            drawn = painter.end();
        }
    } else {
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Quarnet"));
        pdf.setTitle(windowTitle());
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QPainter painter;
        if (painter.begin(&pdf)) {
            // The painter's origin already lies inside the margins, so Render gets the size of the
            // printable area without its offset.
            const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
            Render(painter, QRectF(QPointF(), page.size()));
            drawn = painter.end();
        }
    }
    if (!drawn) {
        // The file's own error comes first, since a full disk also shows up as a failed drawing.
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QStringLiteral("the picture could not be drawn");
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return QString();
}

void GraphDlg::SaveAs() {
    QString suggested = content_.name.isEmpty() ? QStringLiteral("chart") : content_.name;
    const QString folder =
        projectFile_.isEmpty() ? QDir::currentPath() : QFileInfo(projectFile_).absolutePath();
    // An unnamed chart of a project is offered as chart.png in the project's folder; without a
    // project it is the current folder.
    suggested = QDir(folder).filePath(suggested + QStringLiteral(".png"));
    const QString path = Dialogs().GetSaveFileName(
        this, QStringLiteral("Save Chart As"), suggested,
        QStringLiteral("PNG picture (*.png);;SVG picture (*.svg);;PDF document (*.pdf)"),
        QStringLiteral("png"));
    // An empty path means the user cancelled, which is not an error.
    if (path.isEmpty()) return;
    const QString error = SaveImage(path);
    if (!error.isEmpty()) {
        ruvola::Ui().ShowMessage("Unable to save the chart as " + path.toStdString() + " (" +
                                 error.toStdString() + ").");
    }
}

void GraphDlg::Print() {
    // Backing out of the printer choice ends quietly; the message appears only when PrintTo fails.
    if (!view_) return;
    // On the page the user set up, like every other printing.
    if (ChoosePrinter(this) && !PrintTo(AppPrinter()))
        ruvola::Ui().ShowMessage("Unable to print the chart.");
}

bool GraphDlg::PrintTo(QPrinter& printer) {
    if (!view_) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Only the size is passed on: unless the printer is in full-page mode, the painter already
    // starts at the corner of this area.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    Render(painter, QRectF(QPointF(), page.size()));
    // Ending the painter finishes the job, so a failure at this last step is reported as well.
    return painter.end();
}

}  // namespace quarnet
