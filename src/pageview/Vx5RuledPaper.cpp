/*
 * Holds the older ruled-paper settings and moves them to and from a positional archive record, or
 * takes them from a Vx6RuledPaper. The routes that change the font or the base character end in
 * updateCell(), which measures the cell again and raises the line spacing to the new minimum.
 * Reading builds a default paper, overwrites its fields and takes the font last, so that this
 * measurement sees the stored values.
 */
#include "pageview/Vx5RuledPaper.h"

#include "pageview/CharacterMetrics.h"
#include "pageview/RuledPaperValues.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/Archive.h"

#include <QFontDatabase>

#include <algorithm>

namespace {
const QString kOlderRuledPaperClass = QStringLiteral("Vx5RuledPaper");
const QString kArchivedFontClass = QStringLiteral("Font");
constexpr int kOlderRuledPaperVersion = 1;
constexpr double kOlderFallbackFontSize = 14.0;
} // namespace

Vx5RuledPaper::Vx5RuledPaper() : Vx5RuledPaper(Vx6RuledPaper()) {}

// The font is taken in the body, after the fields are set, because updateCell() reads the base
// character and the line spacing.
Vx5RuledPaper::Vx5RuledPaper(const Vx6RuledPaper &paper)
    : m_drawRuledPaper(paper.drawRuledPaper()), m_fitToPage(paper.fitToPage()),
      m_baseCharacter(paper.baseCharacter()), m_lineSpacing(paper.lineSpacing()),
      m_numOfRows(paper.numOfRows()), m_numOfColumns(paper.numOfColumns()),
      m_paperType(paper.paperType()), m_lineColor(paper.lineColor()),
      m_lineThickness(paper.lineThickness())
{
    takeFont(paper.baseFontName(), paper.baseFontSize());
}

void Vx5RuledPaper::takeFont(const QString &family, double size)
{
    // Family and size stand or fall together: an installed family with an unsound size is also
    // replaced by the system font at 14 points.
    if (QFontDatabase::hasFamily(family) && pageview::ruledpapervalues::isSoundFontSize(size)) {
        m_baseFont = QFont(family);
        m_baseFont.setPointSizeF(size);
    } else {
        m_baseFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        m_baseFont.setPointSizeF(kOlderFallbackFontSize);
    }
    updateCell();
}

void Vx5RuledPaper::setBaseFont(const QFont &font)
{
    m_baseFont = font;
    updateCell();
}

void Vx5RuledPaper::setBaseCharacter(const QString &character)
{
    m_baseCharacter = character;
    updateCell();
}

void Vx5RuledPaper::updateCell()
{
    // The order matters, as each value feeds the next. With a cell 20 high and a character height
    // of 14 the minimum is 6: a spacing of 4 becomes 6, one of 9 stays. The spacing is only raised
    // here, so going back to a smaller font does not restore an earlier, lower value.
    m_cellSize = pageview::characterSize(m_baseFont, m_baseCharacter, false);
    m_characterHeight = float(pageview::characterHeight(m_baseFont));
    m_minimumLineSpacing = float(m_cellSize.height()) - m_characterHeight;
    m_lineSpacing = std::max(m_lineSpacing, m_minimumLineSpacing);
}

QByteArray Vx5RuledPaper::archive() const
{
    platform::ArchiveRecord font(kArchivedFontClass, kOlderRuledPaperVersion);
    font.setString("name", m_baseFont.family());
    font.setReal("size", m_baseFont.pointSizeF());
    platform::ArchiveRecord record(kOlderRuledPaperClass, kOlderRuledPaperVersion);
    // The position is the only key: unarchive() reads these ten values by index, with the font
    // record at 2, so the order and the count must change in both places together.
    record.appendValue(qint64(m_drawRuledPaper ? 1 : 0));
    record.appendValue(qint64(m_fitToPage ? 1 : 0));
    record.appendValue(font.toPropertyList());
    record.appendValue(m_baseCharacter);
    record.appendValue(double(m_lineSpacing));
    record.appendValue(qint64(m_numOfRows));
    record.appendValue(qint64(m_numOfColumns));
    record.appendValue(qint64(m_paperType));
    record.appendValue(qint64(m_lineColor.rgba()));
    record.appendValue(double(m_lineThickness));
    return platform::Archive::write(record);
}

std::optional<Vx5RuledPaper> Vx5RuledPaper::unarchive(const QByteArray &data)
{
    using namespace pageview::ruledpapervalues;
    const platform::ArchiveResult result =
        platform::Archive::read(data, kOlderRuledPaperClass, kOlderRuledPaperVersion);
    // The count must be exactly ten; a shorter or longer record is refused before any index is
    // used.
    if (!result || result.record->values().size() != 10)
        return std::nullopt;
    const QList<QVariant> &values = result.record->values();
    const platform::ArchiveResult font = platform::ArchiveRecord::fromPropertyList(
        values.at(2), kArchivedFontClass, kOlderRuledPaperVersion);
    const std::optional<qint64> first = integerAt(values, 0), second = integerAt(values, 1);
    const std::optional<QString> character = stringAt(values, 3);
    const std::optional<double> spacing = realAt(values, 4), thickness = realAt(values, 9);
    const std::optional<qint64> rows = integerAt(values, 5), columns = integerAt(values, 6),
                                type = integerAt(values, 7), color = integerAt(values, 8);
    // One value that cannot be read refuses the whole record, so no half-filled paper is returned.
    if (!font || !first || !second || !character || !spacing || !thickness || !rows || !columns ||
        !type || !color)
        return std::nullopt;
    Vx5RuledPaper paper;
    const PackedFlags flags = packedFlags(*first, *second);
    paper.m_drawRuledPaper = flags.draw;
    paper.m_fitToPage = flags.fit;
    paper.m_baseCharacter = *character;
    // The fallback is the spacing of the default paper built above.
    paper.m_lineSpacing = float(finiteOr(*spacing, paper.m_lineSpacing, "lineSpacing"));
    paper.m_numOfRows = clampedCount(*rows);
    paper.m_numOfColumns = clampedCount(*columns);
    paper.m_paperType = clampedCount(*type);
    paper.m_lineColor = QColor::fromRgba(QRgb(quint32(*color)));
    paper.m_lineThickness = float(finiteOr(*thickness, paper.m_lineThickness, "lineThickness"));
    // Must come after the character and the spacing are set: it measures the cell with that
    // character and raises a stored spacing that is below the minimum.
    paper.takeFont(font.record->string("name").value_or(QString()),
                   finiteOr(font.record->real("size").value_or(0), 0, "baseFontSize"));
    return paper;
}
