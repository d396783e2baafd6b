/*
 * Measures one cell of the base character in the base font, derives row pitch, column width and
 * the counts that fit a page from it, and paints the rules from the same figures. The painting and
 * the counting share rowPitchWithVerticalFlag(), so a counted row is a drawn row. Nothing measured
 * is stored: each call measures again from the font name, size and character. Settings are
 * archived as a list of values by position, while reading also accepts a record with named keys,
 * and both readers start from the factory paper.
 */
#include "pageview/Vx6RuledPaper.h"

#include "pageview/CharacterMetrics.h"
#include "pageview/RuledPaperValues.h"
#include "pageview/Vx5RuledPaper.h"
#include "platform/Archive.h"
#include "platform/Localization.h"
#include "platform/text/TextContainer.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using pageview::characterHeight;
using pageview::characterSize;
using pageview::emSize;

namespace {
const QString kClass = QStringLiteral("Vx6RuledPaper");
constexpr int kRuledPaperVersion = 1;
// Stands in for the Japanese sans-serif font of the factory paper.
const QString kFactoryFontName = QStringLiteral("Noto Sans CJK JP");
constexpr double kFactoryFontSize = 14.0;
// The same inset a text container gives its lines, so the first column starts where the text does.
constexpr double kRuledLinePadding = platform::TextContainer::DefaultLineFragmentPadding;
} // namespace

Vx6RuledPaper::Vx6RuledPaper() : Vx6RuledPaper(kFactoryFontName, kFactoryFontSize) {}

Vx6RuledPaper::Vx6RuledPaper(const QString &baseFontName, double baseFontSize)
    : m_baseFontName(baseFontName), m_baseFontSize(baseFontSize > 0 ? baseFontSize : 14.0),
      m_baseCharacter(platform::localized("RuledPaperBaseCharacter"))
{
    // The font is settled first, because the minimum spacing is measured with it.
    useInstalledFont();
    raiseLineSpacingToMinimum();
}

Vx6RuledPaper::Vx6RuledPaper(const Vx5RuledPaper &older)
    : m_drawRuledPaper(older.drawRuledPaper()), m_fitToPage(older.fitToPage()),
      m_baseCharacter(older.baseCharacter()), m_lineSpacing(older.lineSpacing()),
      m_numOfRows(older.numOfRows()), m_numOfColumns(older.numOfColumns()),
      m_paperType(older.paperType()), m_lineColor(older.lineColor()),
      m_lineThickness(older.lineThickness())
{
    // Takes only family and size from the older font. The spacing is raised afterwards, since a
    // replaced font can have another minimum.
    takeFont(older.baseFont().family(), older.baseFont().pointSizeF());
    raiseLineSpacingToMinimum();
}

void Vx6RuledPaper::useInstalledFont()
{
    if (QFontDatabase::hasFamily(m_baseFontName))
        return;
    // The size is replaced along with the family, so a missing font asked for at 30 points becomes
    // the system font at 14.
    m_baseFontName = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    m_baseFontSize = kFactoryFontSize;
}

void Vx6RuledPaper::raiseLineSpacingToMinimum()
{
    // Measured for horizontal text; the vertical minimum is 0 and would only keep the spacing from
    // being negative.
    m_lineSpacing = std::max(m_lineSpacing, float(minimumLineSpacingWithVerticalFlag(false)));
}

QFont Vx6RuledPaper::baseFont() const
{
    QFont font(m_baseFontName);
    // The size setter takes any number, but a point size must be above 0 for QFont, so others fall
    // back to 14 here.
    font.setPointSizeF(m_baseFontSize > 0 ? m_baseFontSize : kFactoryFontSize);
    return font;
}

void Vx6RuledPaper::setBaseFont(const QFont &font)
{
    m_baseFontName = font.family();
    // A font set in pixels reports a point size of -1; the size held before is then kept.
    if (font.pointSizeF() > 0)
        m_baseFontSize = font.pointSizeF();
}

QSizeF Vx6RuledPaper::cellSizeWithVerticalFlag(bool vertical) const
{
    return characterSize(baseFont(), m_baseCharacter, vertical);
}

double Vx6RuledPaper::characterHeightWithVerticalFlag(bool vertical) const
{
    // For vertical text the width of the vertical cell serves as the height; drawDocumentRect()
    // uses it as the side of a box across the line.
    return vertical ? characterSize(baseFont(), m_baseCharacter, true).width()
                    : characterHeight(baseFont());
}

double Vx6RuledPaper::characterWidthWithVerticalFlag(bool vertical) const
{
    // For vertical text this is the em size, not the cell's width, so maxColumnsInPage() does not
    // use it there.
    return vertical ? emSize(baseFont())
                    : characterSize(baseFont(), m_baseCharacter, false).width();
}

double Vx6RuledPaper::minimumLineSpacingWithVerticalFlag(bool vertical) const
{
    if (vertical)
        return 0;
    const QFont font = baseFont();
    // What the cell's line height has beyond the em: a cell 20 high at an em of 14 gives 6.
    return characterSize(font, m_baseCharacter, false).height() - emSize(font);
}

int Vx6RuledPaper::fitting(double length, double extent)
{
    // A cell of no size (an empty base character) fits nowhere rather than everywhere.
    if (!(extent > 0) || !(length > 0))
        return 0;
    // Only whole cells count: 709 / 20 is 35.45 and gives 35. The limit is tested while the count
    // is still a double, because converting a value out of int's range is undefined.
    const double count = std::trunc(length / extent);
    return count < std::numeric_limits<int>::max() ? int(count) : std::numeric_limits<int>::max();
}

double Vx6RuledPaper::rowPitchWithVerticalFlag(bool vertical) const
{
    // Only the spacing above the minimum widens the pitch, since the cell's height already holds
    // the minimum. With a minimum of 6, a cell 20 high and a spacing of 10 the pitch is 24; a
    // spacing of 4 leaves it at 20. For vertical text the minimum is 0, so the same spacing of 10
    // counts in full.
    const double minimum = minimumLineSpacingWithVerticalFlag(vertical);
    return std::max(0.0, double(m_lineSpacing) - minimum) +
           cellSizeWithVerticalFlag(vertical).height();
}

// Counted at the pitch the rows are drawn at (and the text's lines fall at), so that the rules
// reach the bottom of the text area.
int Vx6RuledPaper::maxRowsInPage(QSizeF size, bool vertical) const
{
    return fitting(size.height(), rowPitchWithVerticalFlag(vertical));
}

int Vx6RuledPaper::maxColumnsInPage(QSizeF size, bool vertical) const
{
    // In vertical text this is the width of the vertical cell, the same step drawDocumentRect()
    // places its columns at.
    const double column =
        vertical ? characterHeightWithVerticalFlag(true) : characterWidthWithVerticalFlag(false);
    // The padding is taken off both sides; if nothing is left, fitting() answers 0.
    return fitting(size.width() - 2 * kRuledLinePadding, column);
}

int Vx6RuledPaper::maxRowsInSheet(QSizeF size, bool vertical) const
{
    // The sheet comes unturned, while the page count expects the text's own direction. A vertical
    // sheet of 400 x 600 is counted as 600 wide and 400 high, so its rows divide the 400.
    return maxRowsInPage(vertical ? QSizeF(size.height(), size.width()) : size, vertical);
}

int Vx6RuledPaper::maxColumnsInSheet(QSizeF size, bool vertical) const
{
    return maxColumnsInPage(vertical ? QSizeF(size.height(), size.width()) : size, vertical);
}

void Vx6RuledPaper::drawDocumentRect(QPainter *painter, const QRectF &rect, bool vertical) const
{
    drawDocumentRect(painter, rect, vertical, rect);
}

namespace {

// The indexes from first to last (both included) of the steps of a run from origin that touch
// [from, to], within [0, count].
std::pair<int, int> stepsTouching(double origin, double step, int count, double from, double to)
{
    // One step more on each side keeps rules whose thickness reaches into the range. From origin 0
    // with step 20 and count 35, the range 100 to 150 gives 4 to 9. The step must be above 0,
    // which the callers check first.
    const double first = std::floor((from - origin) / step) - 1;
    const double last = std::ceil((to - origin) / step) + 1;
    return {int(std::clamp(first, 0.0, double(count))), int(std::clamp(last, 0.0, double(count)))};
}

} // namespace

void Vx6RuledPaper::drawDocumentRect(QPainter *painter, const QRectF &rect, bool vertical,
                                     const QRectF &dirty) const
{
    if (!m_drawRuledPaper || !painter)
        return;
    const QSizeF cell = cellSizeWithVerticalFlag(vertical);
    const double characterHeight = characterHeightWithVerticalFlag(vertical);
    const double pitch = rowPitchWithVerticalFlag(vertical);
    int rows = maxRowsInPage(rect.size(), vertical);
    // A cell without width gives no columns, and the column steps below are then not computed, as
    // they would divide by it.
    int columns = cell.width() > 0 ? maxColumnsInPage(rect.size(), vertical) : 0;
    if (!m_fitToPage) {
        // The set numbers are caps: they can lower what fits but never raise it, and a negative
        // one counts as 0.
        rows = std::min(rows, std::max(m_numOfRows, 0));
        columns = std::min(columns, std::max(m_numOfColumns, 0));
    }
    // The page is widened by the thickness so that a rule on its edge, half of which lies outside,
    // is not lost.
    const QRectF area = dirty.intersected(
        rect.adjusted(-m_lineThickness, -m_lineThickness, m_lineThickness, m_lineThickness));
    // Lines fitted to the page run to its right edge and need no column; every other case does.
    // Rows above 0 also mean that the pitch is above 0, as stepsTouching() needs.
    if (rows <= 0 || (columns <= 0 && !(m_paperType == Lines && m_fitToPage)) || area.isEmpty())
        return;
    const double left = rect.x() + kRuledLinePadding;
    const double gridRight = left + columns * cell.width();
    // Only what lies in the area painted: a large sheet holds millions of box sides.
    const auto [firstRow, lastRow] =
        stepsTouching(rect.y(), pitch, rows, area.top(), area.bottom());
    const auto [firstColumn, lastColumn] =
        cell.width() > 0 ? stepsTouching(left, cell.width(), columns, area.left(), area.right())
                         : std::pair<int, int>{0, 0};
    QPainterPath path;
    const auto segment = [&path](double x1, double y1, double x2, double y2) {
        path.moveTo(x1, y1);
        path.lineTo(x2, y2);
    };
    // Grid and box rules are cut to the touched columns, but end on column edges rather than at
    // the dirty rectangle.
    const double spanLeft = left + firstColumn * cell.width();
    const double spanRight = left + lastColumn * cell.width();
    switch (m_paperType) {
    case Lines:
        // Steps run from 0 to rows, both included, because a grid has a closing edge. Lines belong
        // to rows, so the last step is left out: 35 rows give 35 lines, but 36 horizontal grid
        // rules.
        for (int i = firstRow; i < std::min(lastRow + 1, rows); ++i) {
            // The line lies one character height below the top of its row, under the characters
            // and not at the end of the pitch.
            const double y = rect.y() + characterHeight + i * pitch;
            segment(left, y, m_fitToPage ? rect.right() : gridRight, y);
        }
        break;
    case Grid:
        for (int i = firstRow; i <= lastRow; ++i)
            segment(spanLeft, rect.y() + i * pitch, spanRight, rect.y() + i * pitch);
        // The upright rules span only the touched rows, from the top edge of the first to the
        // bottom edge reached.
        for (int j = firstColumn; j <= lastColumn; ++j)
            segment(left + j * cell.width(), rect.y() + firstRow * pitch, left + j * cell.width(),
                    rect.y() + lastRow * pitch);
        break;
    case Boxes:
        // A row of boxes is centred across its line, where the text's characters stand; in
        // vertical text a box is narrower than the column.
        for (int i = firstRow; i < std::min(lastRow + 1, rows); ++i) {
            // With a cell 20 high and a character height of 14, the box starts 3 below the top of
            // the row and leaves 3 under it. Spacing beyond the cell lies between the rows of
            // boxes.
            const double top = rect.y() + i * pitch + (cell.height() - characterHeight) / 2;
            segment(spanLeft, top, spanRight, top);
            segment(spanLeft, top + characterHeight, spanRight, top + characterHeight);
            for (int j = firstColumn; j <= lastColumn; ++j)
                segment(left + j * cell.width(), top, left + j * cell.width(),
                        top + characterHeight);
        }
        break;
    // A stored type outside the three known ones is kept in the settings but draws nothing.
    default:
        return;
    }
    painter->save();
    QPen pen(m_lineColor, m_lineThickness);
    // Flat ends stop the rules exactly at their end points; a square cap would carry them half a
    // thickness past the grid.
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->restore();
}

QByteArray Vx6RuledPaper::archive() const
{
    platform::ArchiveRecord record(kClass, kRuledPaperVersion);
    // fromValues() reads these eleven values by index, so the order and the count must match
    // there. Unlike the older form, the font's name and size are two plain values, at 2 and 3.
    record.appendValue(qint64(m_drawRuledPaper ? 1 : 0));
    record.appendValue(qint64(m_fitToPage ? 1 : 0));
    record.appendValue(m_baseFontName);
    // Passing through float stores the size in single precision: 10.1 is read back as about
    // 10.1000004.
    record.appendValue(double(float(m_baseFontSize)));
    record.appendValue(m_baseCharacter);
    record.appendValue(double(m_lineSpacing));
    record.appendValue(qint64(m_numOfRows));
    record.appendValue(qint64(m_numOfColumns));
    record.appendValue(qint64(m_paperType));
    // 32-bit ARGB: the record travels in the file's extended attributes, where room is short.
    record.appendValue(qint64(m_lineColor.rgba()));
    record.appendValue(double(m_lineThickness));
    return platform::Archive::write(record);
}

std::optional<Vx6RuledPaper> Vx6RuledPaper::unarchive(const QByteArray &data)
{
    const platform::ArchiveResult result =
        platform::Archive::read(data, kClass, kRuledPaperVersion);
    if (!result)
        return std::nullopt;
    const platform::ArchiveRecord &record = *result.record;
    // A record without positional values is taken as the keyed form.
    return record.values().isEmpty() ? fromKeyedRecord(record) : fromValues(record.values());
}

void Vx6RuledPaper::takeFont(const QString &name, double size)
{
    m_baseFontName = name;
    // The size is set first because useInstalledFont() may replace it together with the name.
    m_baseFontSize = pageview::ruledpapervalues::isSoundFontSize(size) ? size : kFactoryFontSize;
    useInstalledFont();
}

std::optional<Vx6RuledPaper> Vx6RuledPaper::fromValues(const QList<QVariant> &values)
{
    using namespace pageview::ruledpapervalues;
    if (values.size() != 11)
        return std::nullopt;
    const std::optional<qint64> first = integerAt(values, 0), second = integerAt(values, 1);
    const std::optional<QString> fontName = stringAt(values, 2), character = stringAt(values, 4);
    const std::optional<double> fontSize = realAt(values, 3), spacing = realAt(values, 5),
                                thickness = realAt(values, 10);
    const std::optional<qint64> rows = integerAt(values, 6), columns = integerAt(values, 7),
                                type = integerAt(values, 8), color = integerAt(values, 9);
    // Here a single unreadable value refuses the record, whereas the keyed form fills gaps with
    // defaults.
    if (!first || !second || !fontName || !character || !fontSize || !spacing || !thickness ||
        !rows || !columns || !type || !color)
        return std::nullopt;
    // The factory paper supplies the fallbacks for spacing and thickness used below.
    Vx6RuledPaper paper;
    const PackedFlags flags = packedFlags(*first, *second);
    paper.m_drawRuledPaper = flags.draw;
    paper.m_fitToPage = flags.fit;
    paper.takeFont(*fontName, finiteOr(*fontSize, kFactoryFontSize, "baseFontSize"));
    paper.m_baseCharacter = *character;
    // Taken as stored: a spacing below the minimum is drawn at the cell height.
    paper.m_lineSpacing = float(finiteOr(*spacing, paper.m_lineSpacing, "lineSpacing"));
    paper.m_numOfRows = clampedCount(*rows);
    paper.m_numOfColumns = clampedCount(*columns);
    paper.m_paperType = clampedCount(*type);
    paper.m_lineColor = QColor::fromRgba(QRgb(quint32(*color)));
    paper.m_lineThickness = float(finiteOr(*thickness, paper.m_lineThickness, "lineThickness"));
    return paper;
}

std::optional<Vx6RuledPaper> Vx6RuledPaper::fromKeyedRecord(const platform::ArchiveRecord &record)
{
    using namespace pageview::ruledpapervalues;
    Vx6RuledPaper paper;
    // An absent key is no error. The name falls back to the one the factory paper settled on,
    // which may already be the system font's.
    paper.takeFont(record.string("baseFontName").value_or(paper.m_baseFontName),
                   finiteOr(record.real("baseFontSize").value_or(kFactoryFontSize),
                            kFactoryFontSize, "baseFontSize"));
    paper.m_drawRuledPaper = record.boolean("drawRuledPaper").value_or(false);
    paper.m_fitToPage = record.boolean("fitToPage").value_or(true);
    paper.m_baseCharacter = record.string("baseCharacter").value_or(paper.m_baseCharacter);
    // An absent spacing becomes 0, while the fallback passed for an unusable number is the factory
    // paper's spacing. Neither is raised to the minimum here.
    paper.m_lineSpacing = float(
        finiteOr(record.real("lineSpacing").value_or(0.0), paper.m_lineSpacing, "lineSpacing"));
    paper.m_numOfRows = clampedCount(record.integer("numOfRows").value_or(20));
    paper.m_numOfColumns = clampedCount(record.integer("numOfColumns").value_or(20));
    paper.m_paperType = clampedCount(record.integer("paperType").value_or(Lines));
    // Without a stored colour the factory one stays.
    if (const auto color = record.integer("lineColor"))
        paper.m_lineColor = QColor::fromRgba(QRgb(quint32(*color)));
    paper.m_lineThickness = float(finiteOr(record.real("lineThickness").value_or(0.5),
                                           paper.m_lineThickness, "lineThickness"));
    return paper;
}
