// Printing a GridWidget and saving it as separated text.
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "grid/grid_widget.h"
#include "project/atomic_file.h"
#include "shell/app_printer.h"
#include "shell/file_names.h"

namespace quarnet {

namespace {

// Lays a table out on printer pages and writes it as separated text. PrintTo scales the painter so
// that everything is drawn in screen pixels, measures the title and asks PrintedPages which rows
// and columns go on each page, then draws them cell by cell. Both take their heights from
// PrintMetrics and must work from the same font and title line count, or rows would run into the
// footer. SaveToFile shares none of this layout: it walks the whole table, hidden rows and columns
// included.
constexpr double kScreenDpi = 96.0;  // the widths the table uses are screen pixels
constexpr int kTextMargin = 3;

// A cell as separated text: enclosed in double quotes, its own quotes
// doubled, when it holds the separator, a quote or a line break, so that a
// spreadsheet reads it back as one cell.
std::string QuotedCell(std::string_view text, const std::string& separator) {
    // The separator is matched as a string because one character outside ASCII takes several bytes
    // in UTF-8.
    if (text.find(separator) == std::string_view::npos &&
        text.find_first_of("\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    // Going byte by byte is enough, since a quote byte never occurs inside a longer UTF-8
    // character. The text a"b becomes "a""b".
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace

void GridWidget::Print() {
    EndEditing();
    if (ChoosePrinter(this)) PrintTo(AppPrinter());
}

namespace {

// The heights of a printed page's parts, in screen pixels, for the table's
// font.
struct PrintMetrics {
    int rowHeight;
    int footerHeight;
    int lineHeight;

    // With a font height of 15 a row is 21 pixels high and the footer 23.
    explicit PrintMetrics(const QFontMetrics& fm)
        : rowHeight(fm.height() + 6), footerHeight(fm.height() + 8), lineHeight(fm.lineSpacing()) {}
    // The 8 extra pixels part the title from the first row: two lines of 16 take 40. Without a
    // title nothing is reserved.
    int TitleHeight(int lines) const { return lines > 0 ? lines * lineHeight + 8 : 0; }
};

// No title takes more of a page than this.
constexpr int kMaxTitleLines = 3;

}  // namespace

// Layout only, nothing is drawn. Sizes are in screen pixels. There is at least one page, even for
// an empty table.
std::vector<GridWidget::PrintedPage> GridWidget::PrintedPages(double pageWidth, double pageHeight,
                                                              int titleLines) const {
    const PrintMetrics metrics{QFontMetrics(font())};
    const int fixedRows = std::min(FixedRowCount(), RowCount());
    // Capping this at the column count also keeps the upper bound of the clamp below from going
    // negative, which std::clamp does not allow.
    const int fixedCols = std::min(FixedColumnCount(), ColumnCount());
    const int repeated = std::clamp(printRepeatedColumns_, 0, ColumnCount() - fixedCols);
    // A column without a positive width counts as 100 pixels. PrintTo applies the same rule when
    // drawing; the two must stay alike, or bands that fit here would overrun the page there.
    const auto width = [&](int col) {
        const int w = ColumnWidth(col);
        return w > 0 ? w : 100;
    };
    const std::vector<int> headRows = VisibleRows(0, fixedRows - 1);
    const std::vector<int> headCols = VisibleColumns(0, fixedCols + repeated - 1);
    const std::vector<int> bodyRows = VisibleRows(fixedRows, RowCount() - 1);
    const std::vector<int> bodyCols = VisibleColumns(fixedCols + repeated, ColumnCount() - 1);
    int headWidth = 0;
    for (int c : headCols)
        headWidth += width(c);
    const int headHeight = static_cast<int>(headRows.size()) * metrics.rowHeight;

    // Columns that do not fit across one page go on further pages, each
    // repeating the fixed and repeated columns; rows likewise repeat the
    // fixed rows.
    std::vector<std::vector<int>> bands;
    int used = headWidth;
    for (int c : bodyCols) {
        // On a page 700 wide with 100 of heading columns, two columns of 250 reach 600; a third
        // would reach 850, so it opens a new band that starts again at 100. A column wider than
        // the page is still placed, in a band it shares with no other body column.
        if (bands.empty() || (used + width(c) > pageWidth && !bands.back().empty())) {
            bands.emplace_back();
            used = headWidth;
        }
        bands.back().push_back(c);
        used += width(c);
    }
    // A table with only heading columns still needs one band, or the loop below would yield no
    // page.
    if (bands.empty()) bands.emplace_back();
    // A page 1000 high with a 40 pixel title, 42 of heading rows and a 23 pixel footer leaves 895,
    // which is 42 rows of 21. The minimum of one keeps the division below valid when the headings
    // fill the page.
    const int rowsPerPage =
        std::max(1, static_cast<int>((pageHeight - metrics.TitleHeight(titleLines) - headHeight -
                                      metrics.footerHeight) /
                                     metrics.rowHeight));
    // Rounds up: 100 body rows at 42 a page give 3 pages, the last with 16. Without body rows one
    // page remains for the headings.
    const size_t chunks =
        std::max<size_t>(1, (bodyRows.size() + static_cast<size_t>(rowsPerPage) - 1) /
                                static_cast<size_t>(rowsPerPage));

    std::vector<PrintedPage> pages;
    // All rows of one band come before the next band, so pages run down the table first, then
    // across.
    for (const std::vector<int>& band : bands) {
        for (size_t chunk = 0; chunk < chunks; ++chunk) {
            PrintedPage page;
            page.rows = headRows;
            const size_t first = chunk * static_cast<size_t>(rowsPerPage);
            for (size_t i = first;
                 i < bodyRows.size() && i < first + static_cast<size_t>(rowsPerPage); ++i)
                page.rows.push_back(bodyRows[i]);
            page.columns = headCols;
            page.columns.insert(page.columns.end(), band.begin(), band.end());
            pages.push_back(std::move(page));
        }
    }
    return pages;
}

bool GridWidget::PrintTo(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer)) return false;

    // Draw in screen pixels so the printed columns keep their on-screen
    // proportions, scaled to the printer's resolution.
    const double scale = printer.resolution() / kScreenDpi;
    painter.scale(scale, scale);
    // A point-sized font would be resolved at the printer's resolution and
    // then scaled once more: fix it to its on-screen pixel size instead.
    QFont printFont = font();
    // QFontInfo reports a pixel size even for a font set in points, where QFont::pixelSize() would
    // give -1.
    printFont.setPixelSize(QFontInfo(font()).pixelSize());
    QFont titleFont = printFont;
    titleFont.setBold(true);
    painter.setFont(printFont);
    // Measured from the widget's font, as in PrintedPages, so that both arrive at the same row
    // height.
    const QFontMetrics fm(font());
    const PrintMetrics metrics(fm);
    const QRectF pageRect = printer.pageRect(QPrinter::DevicePixel);
    const double pageWidth = pageRect.width() / scale;
    const double pageHeight = pageRect.height() / scale;
    const int fixedRows = std::min(FixedRowCount(), RowCount());

    // The title wraps across the page, on at most a few lines.
    int titleLines = 0;
    if (!printTitle_.isEmpty()) {
        QFont measured = font();
        measured.setBold(true);
        const QFontMetrics titleMetrics(measured);
        // The very tall rectangle leaves the height free, so the result is the full height of the
        // wrapped title.
        const QRect needed = titleMetrics.boundingRect(
            QRect(0, 0, static_cast<int>(pageWidth), 100000), Qt::TextWordWrap, printTitle_);
        // Rounds up to whole lines: a height of 40 at a spacing of 16 gives 3. Longer titles are
        // cut by the clip when drawn.
        titleLines = std::clamp(
            (needed.height() + titleMetrics.lineSpacing() - 1) / titleMetrics.lineSpacing(), 1,
            kMaxTitleLines);
    }
    const int titleHeight = metrics.TitleHeight(titleLines);
    const std::vector<PrintedPage> pages = PrintedPages(pageWidth, pageHeight, titleLines);

    const auto width = [&](int col) {
        const int w = ColumnWidth(col);
        return w > 0 ? w : 100;
    };
    const QColor headColour(0xE0, 0xE0, 0xE0);
    // Width 0 makes a cosmetic pen, which stays one device pixel wide whatever the painter's
    // scale.
    const QPen gridPen(QColor(0xA0, 0xA0, 0xA0), 0);
    const auto drawCell = [&](int row, int col, const QRect& rect) {
        const auto colour = model_->Colour(row, col);
        const bool fixed = model_->IsFixed(row, col);
        // A cell's own colour wins, then the heading grey for fixed cells, then white.
        painter.fillRect(rect, colour ? QColor::fromRgb(*colour) : fixed ? headColour : Qt::white);
        painter.setPen(gridPen);
        painter.drawRect(rect);
        painter.setPen(Qt::black);
        const QRect inner = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
        if (CellTypeAt(row, col) == CellType::Check) {
            // The box is at most 10 pixels a side and shrinks with low rows to keep clear of the
            // grid lines.
            const int side = std::min(inner.height() - 4, 10);
            const QRect box(inner.left(), inner.center().y() - side / 2, side, side);
            painter.drawRect(box);
            if (IsChecked(row, col)) {
                painter.drawLine(box.topLeft(), box.bottomRight());
                painter.drawLine(box.topRight(), box.bottomLeft());
            }
            return;
        }
        Qt::Alignment align = Qt::AlignLeft;
        switch (CellAlignment(row, col)) {
            case CellAlign::Right:
                align = Qt::AlignRight;
                break;
            case CellAlign::Centre:
                align = Qt::AlignHCenter;
                break;
            default:
                // Without an explicit right or centre alignment, cells in fixed rows are centred
                // and all others, fixed columns included, go left.
                align = fixed && row < fixedRows ? Qt::AlignHCenter : Qt::AlignLeft;
                break;
        }
        // Long text is cut at the cell's margin. The restore lifts the clip, which would otherwise
        // hide the cells drawn next.
        painter.save();
        painter.setClipRect(inner);
        painter.drawText(inner, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine),
                         CellText(row, col));
        painter.restore();
    };

    const int count = static_cast<int>(pages.size());
    for (int n = 0; n < count; ++n) {
        // Beginning the painter already opened the first page, so a new one is started only
        // between pages.
        if (n > 0) printer.newPage();
        const PrintedPage& page = pages[static_cast<size_t>(n)];
        if (titleLines > 0) {
            painter.save();
            painter.setFont(titleFont);
            painter.setPen(Qt::black);
            const QRectF titleRect(0, 0, pageWidth, titleLines * metrics.lineHeight);
            painter.setClipRect(titleRect);
            painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             printTitle_);
            painter.restore();
        }
        // Rows start below the title on each page, matching the space PrintedPages set aside.
        int y = titleHeight;
        for (int r : page.rows) {
            int x = 0;
            for (int c : page.columns) {
                drawCell(r, c, QRect(x, y, width(c), metrics.rowHeight));
                x += width(c);
            }
            y += metrics.rowHeight;
        }
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(0, pageHeight - metrics.footerHeight, pageWidth, metrics.footerHeight),
            Qt::AlignCenter, QStringLiteral("Page %1 of %2").arg(n + 1).arg(count));
    }
    return painter.end();
}

std::string GridWidget::SaveToFile(const QString& path, QChar separator) const {
    const std::string sep = QString(separator).toStdString();
    return ruvola::WriteFileWhole(LocalPath(path), [&](ruvola::AtomicFile& file) {
        std::ostream& out = file.Stream();
        std::string line;
        for (int r = 0; r < RowCount(); ++r) {
            // One buffer serves all rows, which spares an allocation per row in large tables.
            line.clear();
            for (int c = 0; c < ColumnCount(); ++c) {
                if (c > 0) line += sep;
                // A check-box cell is written as its state, in the words the model's SetText
                // accepts back.
                if (model_->Type(r, c) == CellType::Check) {
                    line += IsChecked(r, c) ? "yes" : "no";
                } else {
                    line += QuotedCell(model_->RawText(r, c), sep);
                }
            }
            line += "\r\n";
            out << line;
        }
        return std::string();
    });
}

}  // namespace quarnet
