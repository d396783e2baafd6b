// The character and paragraph formats the office readers build up while they resolve styles,
// and the text attributes they come to.
#pragma once

#include "platform/ArchivedParagraphText.h"
#include "platform/text/AttributeRuns.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace rich::office {

struct RunFormat
{
    QString family = QStringLiteral("Times New Roman");
    double size = 12;
    bool bold = false;
    bool italic = false;
    int underline = 0;
    int strike = 0;
    int superscript = 0;
    double baselineOffset = 0;
    std::optional<QColor> color;
    std::optional<QColor> background;
};

struct ParagraphFormat
{
    platform::TextAlignment alignment = platform::TextAlignment::Natural;
    platform::WritingDirection direction = platform::WritingDirection::Natural;
    double left = 0;
    double right = 0;
    double firstLine = 0; // relative to left; negative hangs
    double before = 0;
    double after = 0;
    double lineMultiple = 0;
    QList<platform::TabStop> tabs;
    bool pageBreakBefore = false;
};

// The paragraph style attribute's value; invalid when the format is the default.
QVariant paragraphStyleOf(const ParagraphFormat &format);
// The attributes of a run; paragraphStyle and link are left out when invalid or empty.
platform::Attributes attributesOf(const RunFormat &format, const QVariant &paragraphStyle,
                                  const QString &link);

} // namespace rich::office
