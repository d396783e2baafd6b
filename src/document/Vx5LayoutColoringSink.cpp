/*
 * Lets a colouring pass read a text and mark it without changing the text's own attributes.
 * Characters and stored attributes come from the text storage, while colour marks are written to
 * every layout manager alike, which is why reading the first is enough.
 */
#include "document/Vx5LayoutColoringSink.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

using platform::Range;

// The list of layout managers is copied once, so one attached later gets no marks from this sink.
// The storage is held by reference and must outlive it.
Vx5LayoutColoringSink::Vx5LayoutColoringSink(const platform::TextStorage &storage)
    : m_storage(storage), m_layoutManagers(storage.layoutManagers())
{
}

// Has to be true before shownAt or enumerateShown is called, as both use the first layout manager
// unchecked.
bool Vx5LayoutColoringSink::isShown() const
{
    return !m_layoutManagers.empty();
}

QString Vx5LayoutColoringSink::colorAttributeName() const
{
    return platform::ForegroundColorAttributeName;
}

qsizetype Vx5LayoutColoringSink::length() const
{
    return m_storage.length();
}

QChar Vx5LayoutColoringSink::characterAt(qsizetype index) const
{
    return m_storage.characterAt(index);
}

// After an edit only the few characters between location and the edit move, never the text.
QStringView Vx5LayoutColoringSink::textFrom(qsizetype location) const
{
    return m_storage.view(Range{location, m_storage.length() - location});
}

// These are the attributes stored with the text, not the temporary marks.
void Vx5LayoutColoringSink::enumerateTextAttributes(Range span, const RunVisitor &visit) const
{
    m_storage.attributedString().runs().enumerate(span, visit);
}

platform::Attributes Vx5LayoutColoringSink::shownAt(qsizetype index, Range *run) const
{
    return m_layoutManagers.front()->temporaryAttributesAt(index, run);
}

void Vx5LayoutColoringSink::enumerateShown(Range span, const RunVisitor &visit) const
{
    m_layoutManagers.front()->temporaryAttributes().enumerate(span, visit);
}

// Each pane's marks over the span are replaced in one step, however many runs the pass made.
void Vx5LayoutColoringSink::replaceSpan(Range span, const platform::AttributeRuns &runs)
{
    for (platform::LayoutManager *layoutManager : m_layoutManagers)
        layoutManager->setTemporaryAttributeRuns(span, runs);
}

// An empty attribute set removes all temporary attributes over the span, not just the colour.
void Vx5LayoutColoringSink::clearSpan(Range span)
{
    for (platform::LayoutManager *layoutManager : m_layoutManagers)
        layoutManager->setTemporaryAttributes(span, {});
}
