// Small text operations used across the editor: paragraph positions, escaping for regular
// expressions, a title from the first line, URL completion, trailing white space and a shortened
// form of a text for menus.
#pragma once

#include "platform/Range.h"

#include <QString>

// The number of LF before location (CR does not count).
int paragraphIndexForCharacterLocation(const QString &text, qsizetype location);
// The range of paragraph index (its line end included); (length, 0) past the last paragraph.
platform::Range paragraphRangeAtParaIndex(const QString &text, qsizetype index);
// The whole paragraphs a range touches (LF, CR, CRLF and U+2028/U+2029 end a paragraph).
platform::Range paragraphRangeForRange(const QString &text, platform::Range range);

// A copy with "\" before each of . * ? \ + { } ^ $ [ ].
QString normalize(const QString &text);

// Up to 32 characters from the start of the text, for the name of an untitled document; empty
// when there is nothing to take.
QString headLine(const QString &text);

// Adds "https://" when there is no "://", and a final "/" when none follows the host.
QString complementURLString(const QString &text);

// The trailing run of spaces, tabs and ideographic spaces, and the text without it.
QString stringTailingWhiteSpace(const QString &text);
QString stringTrimmedTailingWihiteSpace(const QString &text);

// The text, or its head and tail around "....", with each LF shown as "\n".
QString shortenStringTo(const QString &text, qsizetype maximum);
