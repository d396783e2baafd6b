#include "coloring/Vx5ColoringEngine.h"

#include "coloring/Vx5ColoringPass.h"
#include "coloring/Vx5ColoringRule.h"
#include "coloring/Vx5ColoringUnderWay.h"
#include "platform/text/AttributeRuns.h"
#include "platform/text/RichTextAttributes.h"

#include <QHash>

#include <algorithm>
#include <limits>

using platform::Range;

namespace {
// Tells marks of different passes apart, as colour objects made afresh for each pass would be.
qint64 nextColoringPassNumber()
{
    static qint64 pass = 0;
    return ++pass;
}

platform::Attributes attributesOfColoringMark(quint32 mark, qint64 pass,
                                              const QList<Vx5ColoringRule> &rules,
                                              const QString &colorName)
{
    const quint32 rule = mark & Vx5ColoringPass::RuleMask;
    if (rule == 0)
        return {};
    platform::Attributes attributes{{ColoringMarkAttributeName, (pass << 16) | rule}};
    if (const std::optional<QColor> &color = rules.at(int(rule) - 1).color)
        attributes.insert(colorName, *color);
    if (mark & Vx5ColoringPass::UnderlineFlag)
        attributes.insert(platform::UnderlineStyleAttributeName,
                          int(platform::UnderlineStyleSingle));
    if (mark & Vx5ColoringPass::ExclusiveFlag)
        attributes.insert(ExclusiveDataAttributeName, true);
    return attributes;
}

// The pass's marks over part as runs, built in text order (each run appended, no search). The
// runs of one mark share one attribute map: a coloured HTML file has a run every few characters.
platform::AttributeRuns runsOfColoringPass(const Vx5ColoringPass &pass, Range part,
                                           qint64 passNumber, const QString &colorName)
{
    platform::AttributeRuns runs(part.length);
    QHash<quint32, platform::Attributes> attributesOfMark;
    qsizetype runStart = part.location;
    for (qsizetype i = part.location + 1; i <= part.end(); ++i) {
        if (i < part.end() && pass.markAt(i) == pass.markAt(runStart))
            continue;
        const quint32 mark = pass.markAt(runStart);
        auto shared = attributesOfMark.find(mark);
        if (shared == attributesOfMark.end())
            shared = attributesOfMark.insert(
                mark, attributesOfColoringMark(mark, passNumber, pass.rules(), colorName));
        const platform::Attributes &attributes = *shared;
        if (!attributes.isEmpty())
            runs.setAttributes(Range{runStart - part.location, i - runStart}, attributes);
        runStart = i;
    }
    return runs;
}

constexpr qsizetype Unlimited = std::numeric_limits<qsizetype>::max();
} // namespace

Vx5ColoringEngine::Vx5ColoringEngine(Vx5ColoringSink &sink) : m_sink(sink) {}

Range Vx5ColoringEngine::doColoring(Range range, const QVariantList &ruleArray,
                                    QStringList *problems)
{
    Vx5ColoringUnderWay underWay;
    return colorOn(underWay, range, Unlimited, ruleArray, problems);
}

Range Vx5ColoringEngine::colorOn(Vx5ColoringUnderWay &underWay, Range range, qsizetype limit,
                                 const QVariantList &ruleArray, QStringList *problems)
{
    if (m_sink.length() == 0 || !m_sink.isShown()) {
        underWay.clear();
        return {};
    }
    if (!underWay.isUnderWay() && !beginPass(underWay, range, ruleArray, problems))
        return {};
    // The text from the span on, in one piece: after an edit inside the span only the few
    // characters between the span's start and the edit move, never the whole text.
    const qsizetype base = underWay.base;
    const QStringView text = m_sink.textFrom(base);
    Vx5ColoringPass &pass = *underWay.pass;
    pass.reattach(text, [this, base](qsizetype index) { return exclusiveAt(base + index); });
    // A part ends at a line end, as a pass's span does; the last takes the pass to its end,
    // past the range when a start without an end runs on.
    const qsizetype lineEnd = limit >= range.end() ? -1 : text.indexOf(u'\n', limit - base);
    const qsizetype final = pass.advanceTo(lineEnd < 0 ? Unlimited : lineEnd, problems);
    const Range part{underWay.shownUpTo, final - underWay.shownUpTo};
    if (!part.isEmpty())
        showMarks(pass, part, base, underWay.passNumber);
    pass.forgetBefore(part.end());
    underWay.shownUpTo = part.end();
    if (pass.isFinished())
        underWay.clear();
    return Range{base + part.location, part.length};
}

bool Vx5ColoringEngine::beginPass(Vx5ColoringUnderWay &underWay, Range range,
                                  const QVariantList &ruleArray, QStringList *problems)
{
    const Range span = widenedSpan(range);
    if (span.isEmpty())
        return false;
    QList<Vx5ColoringRule> rules;
    for (const QVariant &rule : ruleArray)
        rules.append(Vx5ColoringRule::fromDictionary(rule.toMap(), problems));
    underWay.base = span.location;
    underWay.pass = std::make_unique<Vx5ColoringPass>(m_sink.textFrom(span.location),
                                                      Range{0, span.length}, nullptr);
    underWay.pass->start(rules);
    underWay.passNumber = nextColoringPassNumber();
    underWay.shownUpTo = 0;
    return true;
}

// Shows the pass's marks over part (offsets in the pass's text, which begins at base).
void Vx5ColoringEngine::showMarks(const Vx5ColoringPass &pass, Range part, qsizetype base,
                                  qint64 passNumber)
{
    platform::AttributeRuns runs =
        runsOfColoringPass(pass, part, passNumber, m_sink.colorAttributeName());
    const Range span{base + part.location, part.length};
    uncolorFoundCharacters(span, runs);
    // A keystroke mostly leaves the colours as they were: then the marks (and the passes that
    // made them) stay, and no pane's runs are touched.
    if (!hasSameMarks(span, runs))
        m_sink.replaceSpan(span, runs);
}

void Vx5ColoringEngine::uncolorFoundCharacters(Range span, platform::AttributeRuns &runs) const
{
    m_sink.enumerateTextAttributes(span, [&](Range run, const platform::Attributes &attributes) {
        if (attributes.contains(FoundCharacterAttributeName))
            runs.removeAttribute(Range{run.location - span.location, run.length},
                                 m_sink.colorAttributeName());
        return true;
    });
}

bool Vx5ColoringEngine::hasSameMarks(Range span, const platform::AttributeRuns &runs) const
{
    auto withoutPass = [](platform::Attributes attributes) {
        const auto mark = attributes.find(ColoringMarkAttributeName);
        if (mark != attributes.end())
            *mark = mark->toLongLong() & Vx5ColoringPass::RuleMask;
        return attributes;
    };
    std::vector<std::pair<Range, platform::Attributes>> shown;
    m_sink.enumerateShown(span, [&](Range run, const platform::Attributes &attributes) {
        shown.emplace_back(Range{run.location - span.location, run.length},
                           withoutPass(attributes));
        return true;
    });
    size_t index = 0;
    bool same = true;
    runs.enumerate(Range{0, span.length}, [&](Range run, const platform::Attributes &attributes) {
        same = index < shown.size() && shown[index].first == run &&
               shown[index].second == withoutPass(attributes);
        ++index;
        return same;
    });
    return same && index == shown.size();
}

void Vx5ColoringEngine::clearColoring(Range range)
{
    m_sink.clearSpan(range);
}

std::optional<Vx5ColoringEngine::Mark> Vx5ColoringEngine::markAt(qsizetype index) const
{
    if (index < 0 || index >= m_sink.length() || !m_sink.isShown())
        return std::nullopt;
    Mark mark;
    const platform::Attributes attributes = m_sink.shownAt(index, &mark.run);
    if (!attributes.isEmpty())
        mark.value = attributes.value(ColoringMarkAttributeName, qint64(-1)).toLongLong();
    return mark;
}

std::optional<QColor> Vx5ColoringEngine::colorAtIndex(qsizetype index, const QColor &textColor,
                                                      Range *run) const
{
    const std::optional<Mark> mark = markAt(index);
    if (!mark)
        return std::nullopt;
    if (run)
        *run = mark->run;
    const QVariant color = m_sink.shownAt(index).value(m_sink.colorAttributeName());
    return color.isValid() ? color.value<QColor>() : textColor;
}

bool Vx5ColoringEngine::exclusiveAt(qsizetype index) const
{
    return index >= 0 && index < m_sink.length() && m_sink.isShown() &&
           m_sink.shownAt(index).contains(ExclusiveDataAttributeName);
}

bool Vx5ColoringEngine::isExclusiveDataExistInRange(Range range) const
{
    if (range.location >= m_sink.length())
        return false;
    if (range.length == 0)
        return exclusiveAt(range.location);
    return exclusiveAt(range.location) || exclusiveAt(range.end() - 1);
}

qsizetype Vx5ColoringEngine::lineStart(qsizetype index) const
{
    while (index > 0 && m_sink.characterAt(index - 1) != u'\n')
        --index;
    return index;
}

qsizetype Vx5ColoringEngine::lineFeedAtOrAfter(qsizetype index) const
{
    const qsizetype length = m_sink.length();
    while (index < length && m_sink.characterAt(index) != u'\n')
        ++index;
    return std::min(index, length);
}

qsizetype Vx5ColoringEngine::searchStartIndex(qsizetype n) const
{
    if (n <= 0)
        return 0;
    // Back over text in the text colour to the last coloured character before n.
    qsizetype i = n - 1;
    for (std::optional<Mark> mark = markAt(i); mark && mark->value == 0; mark = markAt(i)) {
        if (mark->run.location == 0)
            return 0;
        i = mark->run.location - 1;
    }
    if (i <= 0)
        return 0;
    // Back over the adjacent runs of that one colour.
    const std::optional<Mark> last = markAt(i - 1);
    if (!last)
        return 0;
    qsizetype start = last->run.location;
    while (start > 0) {
        const std::optional<Mark> before = markAt(start - 1);
        if (!before || before->value != last->value)
            return start;
        start = before->run.location;
    }
    return 0;
}

Range Vx5ColoringEngine::widenedSpan(Range range) const
{
    const qsizetype length = m_sink.length();
    range.location = std::clamp<qsizetype>(range.location, 0, length);
    range.length = std::clamp<qsizetype>(range.length, 0, length - range.location);

    qsizetype start = lineStart(searchStartIndex(range.location));
    if (start >= length)
        return {};
    if (const std::optional<Mark> mark = markAt(start); mark && mark->value != 0)
        start = lineStart(mark->run.location);

    const qsizetype before = range.location == 0 ? 0 : range.location - 1;
    Range lastRun{range.end(), 0};
    const std::optional<Mark> mark = markAt(before);
    bool lastRunColored = !mark || mark->value != 0;
    qsizetype coloredReach = range.end();
    if (mark)
        lastRun = mark->run;
    if (lastRunColored) {
        // Forward over coloured runs that reach past the edit.
        for (qsizetype end = range.end(); end < length; end = lastRun.end()) {
            const std::optional<Mark> next = markAt(end);
            lastRun = next->run;
            lastRunColored = next->value != 0;
            if (!lastRunColored)
                break;
            coloredReach = lastRun.end();
        }
    }
    // Nothing coloured from there to the text end (a text coloured a slice at a time from its
    // start, or a plain tail): the coloured runs reached and the range's lines are all.
    if (!lastRunColored && lastRun.end() >= length)
        lastRun = Range{coloredReach, 0};
    const qsizetype end = std::max(lineFeedAtOrAfter(lastRun.end()), range.end());
    return Range{start, end - start};
}
