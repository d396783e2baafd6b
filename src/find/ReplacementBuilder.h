// Builds, in one pass, the text that replaces a span of a source text in a replace all: the
// text between matches keeps its own attributes, and each replacement takes those of its
// match's first character (the character before it for an empty match at the very end). The
// source is not changed; the caller puts the result in with one replacement of span().
#pragma once

#include "platform/Range.h"
#include "platform/text/AttributedString.h"

#include <QString>
#include <QStringView>

#include <vector>

class ReplacementBuilder
{
public:
    // source must not change while the builder lives.
    explicit ReplacementBuilder(const platform::AttributedString &source);

    // Makes the span start at position (at or before the first match) instead of at the first
    // match, and take in the source up to end after the last one. A span over the whole text
    // lets the storage take the new text as it is, without copying either text.
    void startAt(qsizetype position);
    void finishAt(qsizetype end);
    // Room for the new text, so that a long one is not moved as it grows.
    void reserve(qsizetype length) { m_text.reserve(length); }
    // Matches come in text order, none before the end of the previous one.
    void replaceMatch(platform::Range match, QStringView replacement);

    int count() const { return m_count; }
    // From the first replaced match to the end of the last; empty before the first.
    platform::Range span() const { return {m_start, m_cursor - m_start}; }
    qsizetype builtLength() const { return m_text.size(); }
    // The new text of span(); the builder is empty afterwards.
    platform::AttributedString takeResult();

private:
    struct Run
    {
        qsizetype length;
        platform::Attributes attributes;
    };
    const platform::Attributes &attributesAt(qsizetype index);
    void appendSource(qsizetype from, qsizetype to);
    void appendRun(qsizetype length, const platform::Attributes &attributes);

    const platform::AttributedString &m_source;
    QStringView m_sourceText;
    qsizetype m_start = 0;
    qsizetype m_cursor = 0;
    bool m_started = false;
    int m_count = 0;
    QString m_text;
    std::vector<Run> m_runs;
    platform::Range m_cachedRun{0, -1}; // the source run attributesAt answered last
    platform::Attributes m_cachedAttributes;
};
