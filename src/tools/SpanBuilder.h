// Builds the new contents of a span of a text: stretches copied with their attributes, and
// replacements that take the attributes of the character they stand for.
#pragma once

#include "platform/Range.h"
#include "platform/text/AttributedString.h"

#include <QString>

namespace tools {

class SpanBuilder
{
public:
    SpanBuilder(const platform::AttributedString &source, qsizetype start);

    // Copies the source from the cursor up to `to` (exclusive) and moves the cursor there.
    void copyUpTo(qsizetype to);
    // Puts text in place of the source's characters of range (which starts at or after the
    // cursor; what lies between is copied first). The text takes the attributes of the range's
    // first character; of the character after an empty range; at the end of the source, of the
    // character before.
    void replace(platform::Range range, const QString &text);
    // Appends text with the given attributes; the cursor stays.
    void append(const QString &text, const platform::Attributes &attributes);
    // Appends a copy of a source range with its attributes; the cursor stays.
    void appendSource(platform::Range range);
    qsizetype cursor() const { return m_cursor; }
    void skipTo(qsizetype to) { m_cursor = to; }
    const platform::AttributedString &contents() const { return m_contents; }
    platform::AttributedString takeContents() { return std::move(m_contents); }

private:
    const platform::AttributedString &m_source;
    qsizetype m_cursor;
    platform::AttributedString m_contents;
};

} // namespace tools
