// A text with one paragraph style (alignment, writing direction, tab stops), archived as a
// record: the form of the page header and footer templates in settings and file records.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// The numbers are the stored codes.
enum class TextAlignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };
enum class WritingDirection { Natural = -1, LeftToRight = 0, RightToLeft = 1 };

struct TabStop
{
    double location = 0;
    TextAlignment alignment = TextAlignment::Left;
    bool operator==(const TabStop &) const = default;
};

struct ParagraphText
{
    QString text;
    TextAlignment alignment = TextAlignment::Natural;
    WritingDirection writingDirection = WritingDirection::Natural;
    QList<TabStop> tabStops;
    bool operator==(const ParagraphText &) const = default;
};

class ArchivedParagraphText
{
public:
    static QByteArray archive(const ParagraphText &text);
    // Empty for data that is not an archived paragraph text.
    static std::optional<ParagraphText> unarchive(const QByteArray &data);
};

} // namespace platform
