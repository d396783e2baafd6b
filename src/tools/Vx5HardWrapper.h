// Hard wrap: line feeds where a view of the wrap width would break the lines, each line
// starting with the indent and, when asked, the prefix. The layout is handed in (the document
// lays the lines out in its own text system), so the walk itself is a pure function that
// answers the replacements to make in the paragraphs.
#pragma once

#include "tools/Vx5PrefixTools.h"

#include <functional>

namespace hardwrap {

struct WrapSettings
{
    prefixtools::PrefixStyle style;
    bool addPrefix = false; // every line gets the prefix
    bool autoIndent = true; // wrapped lines repeat the first line's indent
};

// How many characters each laid-out line of text holds (line feeds included), in order.
using LineLengths = std::function<QList<qsizetype>(const QString &text)>;

struct WrapOutcome
{
    QList<ToolReplacement> replacements;
    // A line held nothing but the text put in front of it: the width is too small. The
    // replacements wrap what came before.
    bool failed = false;
};

// Wraps the paragraphs `block` of text.
WrapOutcome hardWrap(QStringView text, platform::Range block, const WrapSettings &settings,
                     const LineLengths &lineLengths);

// The blanks at the start of block, up to a blank that begins the prefix.
QString indentAt(QStringView text, qsizetype start, const QString &prefix);

} // namespace hardwrap
