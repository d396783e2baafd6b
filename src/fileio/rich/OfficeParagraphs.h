// Walks attributed text the way the office writers write it: paragraphs ended by line feeds,
// each with its attribute runs and the attributes of its ending (or, for the last, its start).
#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"

#include <functional>
#include <vector>

namespace rich {

struct OfficeRun
{
    platform::Range range;
    platform::Attributes attributes;
};

struct OfficeParagraph
{
    platform::Range range; // without its line feed
    platform::Attributes mark;
    platform::ParagraphStyle style;
    std::vector<OfficeRun> runs;
};

void forEachParagraph(const platform::AttributedString &text,
                      const std::function<void(const OfficeParagraph &)> &visit);

// Calls text for each stretch of ordinary characters of a run and control for each tab, line
// separator, form feed, carriage return and attachment character in it.
void forEachPiece(QStringView run, const std::function<void(QStringView)> &text,
                  const std::function<void(QChar)> &control);

} // namespace rich
