// Printing a GridWidget and saving it as separated text.
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

#include "grid/grid_widget.h"
#include "shell/app_printer.h"

namespace quarnet {

namespace {

constexpr double kScreenDpi = 96.0;  // the widths the table uses are screen pixels
constexpr int kTextMargin = 3;

}  // namespace

void GridWidget::Print() {
    EndEditing();
    if (ChoosePrinter(this)) PrintTo(AppPrinter());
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
    printFont.setPixelSize(QFontInfo(font()).pixelSize());
    painter.setFont(printFont);
    const QFontMetrics fm(font());
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double pageWidth = page.width() / scale;
    const double pageHeight = page.height() / scale;
    const int rowHeight = fm.height() + 6;
    const int footerHeight = fm.height() + 8;

    const int fixedRows = std::min(FixedRowCount(), RowCount());
    const int fixedCols = std::min(FixedColumnCount(), ColumnCount());
    const auto width = [&](int col) {
        const int w = ColumnWidth(col);
        return w > 0 ? w : 100;
    };
    const std::vector<int> headRows = VisibleRows(0, fixedRows - 1);
    const std::vector<int> headCols = VisibleColumns(0, fixedCols - 1);
    const std::vector<int> bodyRows = VisibleRows(fixedRows, RowCount() - 1);
    const std::vector<int> bodyCols = VisibleColumns(fixedCols, ColumnCount() - 1);
    int headWidth = 0;
    for (int c : headCols)
        headWidth += width(c);
    const int headHeight = static_cast<int>(headRows.size()) * rowHeight;

    // Columns that do not fit across one page go on further pages, each
    // repeating the fixed columns; rows likewise repeat the fixed rows.
    std::vector<std::vector<int>> bands;
    for (int c : bodyCols) {
        int used = headWidth;
        if (!bands.empty()) {
            for (int b : bands.back())
                used += width(b);
        }
        if (bands.empty() || (used + width(c) > pageWidth && !bands.back().empty()))
            bands.emplace_back();
        bands.back().push_back(c);
    }
    if (bands.empty()) bands.emplace_back();
    const int rowsPerPage =
        std::max(1, static_cast<int>((pageHeight - headHeight - footerHeight) / rowHeight));
    const int chunks =
        std::max(1, static_cast<int>((bodyRows.size() + rowsPerPage - 1) / rowsPerPage));
    const int pages = static_cast<int>(bands.size()) * chunks;

    const QColor headColour(0xE0, 0xE0, 0xE0);
    const QPen gridPen(QColor(0xA0, 0xA0, 0xA0), 0);
    const auto drawCell = [&](int row, int col, const QRect& rect) {
        const auto colour = model_->Colour(row, col);
        const bool fixed = model_->IsFixed(row, col);
        painter.fillRect(rect, colour ? QColor::fromRgb(*colour) : fixed ? headColour : Qt::white);
        painter.setPen(gridPen);
        painter.drawRect(rect);
        painter.setPen(Qt::black);
        const QRect inner = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
        if (CellTypeAt(row, col) == CellType::Check) {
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
                align = fixed && row < fixedRows ? Qt::AlignHCenter : Qt::AlignLeft;
                break;
        }
        painter.save();
        painter.setClipRect(inner);
        painter.drawText(inner, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine),
                         CellText(row, col));
        painter.restore();
    };
    const auto drawRow = [&](int row, int y, const std::vector<int>& band) {
        int x = 0;
        for (int c : headCols) {
            drawCell(row, c, QRect(x, y, width(c), rowHeight));
            x += width(c);
        }
        for (int c : band) {
            drawCell(row, c, QRect(x, y, width(c), rowHeight));
            x += width(c);
        }
    };

    int pageNumber = 0;
    for (const std::vector<int>& band : bands) {
        for (int chunk = 0; chunk < chunks; ++chunk) {
            if (pageNumber > 0) printer.newPage();
            ++pageNumber;
            int y = 0;
            for (int r : headRows) {
                drawRow(r, y, band);
                y += rowHeight;
            }
            const size_t first = static_cast<size_t>(chunk) * static_cast<size_t>(rowsPerPage);
            for (size_t i = first;
                 i < bodyRows.size() && i < first + static_cast<size_t>(rowsPerPage); ++i) {
                drawRow(bodyRows[i], y, band);
                y += rowHeight;
            }
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, pageHeight - footerHeight, pageWidth, footerHeight),
                             Qt::AlignCenter,
                             QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pages));
        }
    }
    return painter.end();
}

bool GridWidget::SaveToFile(const QString& path, QChar separator) const {
    // The old file is replaced only once the whole table is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray sep = QString(separator).toUtf8();
    QByteArray buffer;
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            if (c > 0) buffer += sep;
            if (model_->Type(r, c) == CellType::Check) {
                buffer += IsChecked(r, c) ? "yes" : "no";
            } else {
                const std::string_view text = model_->RawText(r, c);
                buffer.append(text.data(), static_cast<qsizetype>(text.size()));
            }
        }
        buffer += "\r\n";
        if (buffer.size() > (1 << 20)) {
            if (file.write(buffer) != buffer.size()) return false;
            buffer.clear();
        }
    }
    if (file.write(buffer) != buffer.size()) return false;
    return file.commit();
}

}  // namespace quarnet
