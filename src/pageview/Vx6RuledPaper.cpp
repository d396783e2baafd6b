#include "pageview/Vx6RuledPaper.h"

#include "pageview/CharacterMetrics.h"
#include "platform/Archive.h"
#include "platform/Localization.h"
#include "platform/text/TextContainer.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <limits>

using pageview::characterHeight;
using pageview::characterSize;
using pageview::emSize;

namespace {
const QString kClass = QStringLiteral("Vx6RuledPaper");
constexpr int kRuledPaperVersion = 1;
// Stands in for the Japanese sans-serif font of the factory paper.
const QString kFactoryFontName = QStringLiteral("Noto Sans CJK JP");
constexpr double kFactoryFontSize = 14.0;
constexpr double kPadding = platform::TextContainer::DefaultLineFragmentPadding;
} // namespace

Vx6RuledPaper::Vx6RuledPaper() : Vx6RuledPaper(kFactoryFontName, kFactoryFontSize)
{
}

Vx6RuledPaper::Vx6RuledPaper(const QString &baseFontName, double baseFontSize)
    : m_baseFontName(baseFontName), m_baseFontSize(baseFontSize > 0 ? baseFontSize : 14.0),
      m_baseCharacter(platform::localized("RuledPaperBaseCharacter"))
{
    useInstalledFont();
    raiseLineSpacingToMinimum();
}

void Vx6RuledPaper::useInstalledFont()
{
    if (QFontDatabase::hasFamily(m_baseFontName))
        return;
    m_baseFontName = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    m_baseFontSize = kFactoryFontSize;
}

void Vx6RuledPaper::raiseLineSpacingToMinimum()
{
    m_lineSpacing = std::max(m_lineSpacing, float(minimumLineSpacingWithVerticalFlag(false)));
}

QFont Vx6RuledPaper::baseFont() const
{
    QFont font(m_baseFontName);
    font.setPointSizeF(m_baseFontSize > 0 ? m_baseFontSize : kFactoryFontSize);
    return font;
}

void Vx6RuledPaper::setBaseFont(const QFont &font)
{
    m_baseFontName = font.family();
    if (font.pointSizeF() > 0)
        m_baseFontSize = font.pointSizeF();
}

QSizeF Vx6RuledPaper::cellSizeWithVerticalFlag(bool vertical) const
{
    return characterSize(baseFont(), m_baseCharacter, vertical);
}

double Vx6RuledPaper::characterHeightWithVerticalFlag(bool vertical) const
{
    return vertical ? characterSize(baseFont(), m_baseCharacter, true).width()
                    : characterHeight(baseFont());
}

double Vx6RuledPaper::characterWidthWithVerticalFlag(bool vertical) const
{
    return vertical ? emSize(baseFont()) : characterSize(baseFont(), m_baseCharacter, false).width();
}

double Vx6RuledPaper::minimumLineSpacingWithVerticalFlag(bool vertical) const
{
    if (vertical)
        return 0;
    const QFont font = baseFont();
    return characterSize(font, m_baseCharacter, false).height() - emSize(font);
}

int Vx6RuledPaper::fitting(double length, double extent)
{
    // A cell of no size (an empty base character) fits nowhere rather than everywhere.
    if (!(extent > 0) || !(length > 0))
        return 0;
    const double count = std::trunc(length / extent);
    return count < std::numeric_limits<int>::max() ? int(count) : std::numeric_limits<int>::max();
}

int Vx6RuledPaper::maxRowsInPage(QSizeF size, bool vertical) const
{
    const double row = vertical ? cellSizeWithVerticalFlag(true).height()
                                : characterHeightWithVerticalFlag(false);
    return fitting(size.height(), row + m_lineSpacing);
}

int Vx6RuledPaper::maxColumnsInPage(QSizeF size, bool vertical) const
{
    const double column = vertical ? characterHeightWithVerticalFlag(true)
                                   : characterWidthWithVerticalFlag(false);
    return fitting(size.width() - 2 * kPadding, column);
}

int Vx6RuledPaper::maxRowsInSheet(QSizeF size, bool vertical) const
{
    return maxRowsInPage(vertical ? QSizeF(size.height(), size.width()) : size, vertical);
}

int Vx6RuledPaper::maxColumnsInSheet(QSizeF size, bool vertical) const
{
    return maxColumnsInPage(vertical ? QSizeF(size.height(), size.width()) : size, vertical);
}

QByteArray Vx6RuledPaper::archive() const
{
    platform::ArchiveRecord record(kClass, kRuledPaperVersion);
    record.setBool("drawRuledPaper", m_drawRuledPaper);
    record.setBool("fitToPage", m_fitToPage);
    record.setString("baseFontName", m_baseFontName);
    record.setReal("baseFontSize", m_baseFontSize);
    record.setString("baseCharacter", m_baseCharacter);
    record.setReal("lineSpacing", m_lineSpacing);
    record.setInteger("numOfRows", m_numOfRows);
    record.setInteger("numOfColumns", m_numOfColumns);
    record.setInteger("paperType", m_paperType);
    // 32-bit ARGB: the record travels in the file's extended attributes, where room is short.
    record.setInteger("lineColor", qint64(m_lineColor.rgba()));
    record.setReal("lineThickness", m_lineThickness);
    return platform::Archive::write(record);
}

std::optional<Vx6RuledPaper> Vx6RuledPaper::unarchive(const QByteArray &data)
{
    const platform::ArchiveResult result = platform::Archive::read(data, kClass, kRuledPaperVersion);
    if (!result)
        return std::nullopt;
    const platform::ArchiveRecord &record = *result.record;
    Vx6RuledPaper paper;
    paper.m_baseFontName = record.string("baseFontName").value_or(paper.m_baseFontName);
    const double size = record.real("baseFontSize").value_or(kFactoryFontSize);
    paper.m_baseFontSize = size > 0 && size < 1000 ? size : kFactoryFontSize;
    paper.useInstalledFont();
    paper.m_drawRuledPaper = record.boolean("drawRuledPaper").value_or(false);
    paper.m_fitToPage = record.boolean("fitToPage").value_or(true);
    paper.m_baseCharacter = record.string("baseCharacter").value_or(paper.m_baseCharacter);
    // Taken as stored: a spacing below the minimum is drawn at the cell height.
    paper.m_lineSpacing = float(record.real("lineSpacing").value_or(0.0));
    const auto count = [&](const char *key, qint64 fallback) {
        return int(std::clamp<qint64>(record.integer(key).value_or(fallback), 0,
                                      std::numeric_limits<int>::max()));
    };
    paper.m_numOfRows = count("numOfRows", 20);
    paper.m_numOfColumns = count("numOfColumns", 20);
    paper.m_paperType = count("paperType", Lines);
    if (const auto color = record.integer("lineColor"))
        paper.m_lineColor = QColor::fromRgba(QRgb(quint32(*color)));
    paper.m_lineThickness = float(record.real("lineThickness").value_or(0.5));
    return paper;
}
