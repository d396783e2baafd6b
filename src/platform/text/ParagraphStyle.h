// The paragraph style attribute of rich and plain text: how the lines of a paragraph are placed
// (alignment, indents, spacing) and where its tabs stop. A value type; the layout manager reads
// it from the first character of each paragraph, or uses its default style.
#pragma once

#include "platform/ArchivedParagraphText.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace platform {

// The attribute name in the text storage; the value is a ParagraphStyle.
inline const QString ParagraphStyleAttributeName = QStringLiteral("paragraphStyle");

struct ParagraphStyle
{
    TextAlignment alignment = TextAlignment::Natural;
    WritingDirection baseWritingDirection = WritingDirection::Natural;
    double firstLineHeadIndent = 0; // points from the line start, first line
    double headIndent = 0;          // points from the line start, the other lines
    double tailIndent = 0;          // > 0: from the line start; <= 0: back from the line end
    double lineSpacing = 0;         // points added below every line
    double paragraphSpacing = 0;    // points after the paragraph
    double paragraphSpacingBefore = 0;
    double lineHeightMultiple = 0; // 0: natural line height
    QList<TabStop> tabStops;       // sorted by location
    double defaultTabInterval = 0; // past the last stop; 0: the layout manager's own

    bool operator==(const ParagraphStyle &) const = default;

    // The tab interval the layout can use: a zero or negative interval would make a tab stop
    // where it started, so it never counts.
    std::optional<double> usableTabInterval() const;
    // Keeps the stops sorted.
    void addTabStop(const TabStop &stop);

    static QByteArray archive(const ParagraphStyle &style);
    // Empty for data that is not an archived paragraph style; values no layout can place are
    // dropped or clamped.
    static std::optional<ParagraphStyle> unarchive(const QByteArray &data);
};

// Qt's alignment of a paragraph; none for the natural one, which follows the writing direction.
Qt::Alignment qtAlignment(TextAlignment alignment);

} // namespace platform

Q_DECLARE_METATYPE(platform::ParagraphStyle)
