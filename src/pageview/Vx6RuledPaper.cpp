#include "pageview/Vx6RuledPaper.h"

#include "platform/Archive.h"

namespace {
const QString kClass = QStringLiteral("Vx6RuledPaper");
constexpr int kVersion = 1;
} // namespace

Vx6RuledPaper::Vx6RuledPaper(const QString &baseFontName, double baseFontSize)
    : m_baseFontName(baseFontName), m_baseFontSize(baseFontSize > 0 ? baseFontSize : 12.0)
{
}

QFont Vx6RuledPaper::baseFont() const
{
    QFont font(m_baseFontName);
    font.setPointSizeF(m_baseFontSize);
    return font;
}

QByteArray Vx6RuledPaper::archive() const
{
    platform::ArchiveRecord record(kClass, kVersion);
    record.setBool("drawRuledPaper", m_drawRuledPaper);
    record.setReal("lineSpacing", m_lineSpacing);
    record.setString("baseFontName", m_baseFontName);
    record.setReal("baseFontSize", m_baseFontSize);
    return platform::Archive::write(record);
}

std::optional<Vx6RuledPaper> Vx6RuledPaper::unarchive(const QByteArray &data)
{
    const platform::ArchiveResult result = platform::Archive::read(data, kClass, kVersion);
    if (!result)
        return std::nullopt;
    const platform::ArchiveRecord &record = *result.record;
    Vx6RuledPaper paper(record.string("baseFontName").value_or(QString()),
                        record.real("baseFontSize").value_or(12.0));
    paper.m_drawRuledPaper = record.boolean("drawRuledPaper").value_or(false);
    paper.m_lineSpacing = float(record.real("lineSpacing").value_or(0.0));
    return paper;
}
