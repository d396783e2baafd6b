/*
 * Holds the attributed text and turns nested changes into one notice per batch. Each change opens
 * a batch, alters the text and records itself in the pending edit, which grows to cover all
 * changes; when the outermost batch closes, the signals go out first and the layout managers are
 * told after them. Attribute helpers work through the virtual setAttributes(), so an override sees
 * their changes too. Storage and layout managers point at each other, and both ends are updated
 * together when one is added or removed.
 */
#include "platform/text/TextStorage.h"

#include "platform/text/LayoutManager.h"

#include <QDebug>

#include <algorithm>

namespace platform {

TextStorage::TextStorage(QObject *parent) : QObject(parent)
{
    // Lets TextEdit travel through queued signal connections.
    qRegisterMetaType<platform::TextEdit>();
}

TextStorage::TextStorage(const QString &string, QObject *parent) : QObject(parent), m_text(string)
{
    qRegisterMetaType<platform::TextEdit>();
}

TextStorage::~TextStorage()
{
    // Walks a copy, so the loop holds even if a layout manager leaves the list while being told.
    for (LayoutManager *layoutManager : std::vector<LayoutManager *>(m_layoutManagers))
        layoutManager->textStorageWillBeDestroyed();
}

Range TextStorage::clampedRange(Range requested, Operation) const
{
    const qsizetype location = std::clamp<qsizetype>(requested.location, 0, length());
    // Depends on the clamped location, which keeps the upper bound from going negative. In a text
    // of 10, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
    const qsizetype clampedLength = std::clamp<qsizetype>(requested.length, 0, length() - location);
    if (location != requested.location || clampedLength != requested.length)
        qWarning("TextStorage: range (%lld, %lld) clamped to the text length %lld",
                 qlonglong(requested.location), qlonglong(requested.length), qlonglong(length()));
    return Range{location, clampedLength};
}

qsizetype TextStorage::clampedIndex(qsizetype requested) const
{
    // An empty text gives 0; without the inner max the upper bound would be -1, which std::clamp
    // does not allow.
    return std::clamp<qsizetype>(requested, 0, std::max<qsizetype>(0, length() - 1));
}

Attributes TextStorage::attributesAt(qsizetype index, Range *effectiveRange) const
{
    return m_text.attributesAt(clampedIndex(index), effectiveRange);
}

QVariant TextStorage::attributeAt(const QString &name, qsizetype index, Range *effectiveRange) const
{
    return attributesAt(index, effectiveRange).value(name);
}

void TextStorage::replaceCharacters(Range range, const QString &string)
{
    range = clampedRange(range, Operation::Replace);
    beginEditing();
    m_text.replaceCharacters(range, string);
    // The range is still the old one; replacing 3 characters with 5 records a change of +2.
    edited(TextEditedCharacters, range, string.size() - range.length);
    endEditing();
}

void TextStorage::replaceCharacters(Range range, const AttributedString &string)
{
    range = clampedRange(range, Operation::Replace);
    beginEditing();
    // The characters must be in place before their attributes, or setAttributes() would clamp the
    // runs to the shorter text. The outer batch joins all of it into one notice.
    replaceCharacters(range, string.string());
    string.runs().enumerate(Range{0, string.length()}, [&](Range run, const Attributes &a) {
        setAttributes(Range{range.location + run.location, run.length}, a);
        return true;
    });
    endEditing();
}

void TextStorage::setAttributes(Range range, const Attributes &attributes)
{
    range = clampedRange(range, Operation::SetAttributes);
    beginEditing();
    m_text.setAttributes(range, attributes);
    edited(TextEditedAttributes, range, 0);
    endEditing();
}

void TextStorage::addAttribute(Range range, const QString &name, const QVariant &value)
{
    beginEditing();
    Range run;
    // Goes run by run so that each keeps its other attributes. Parts outside the text are skipped
    // without a warning, unlike in the primitives.
    for (qsizetype at = std::max<qsizetype>(0, range.location);
         at < std::min(range.end(), length()); at = run.end()) {
        Attributes attributes = attributesAt(at, &run);
        attributes.insert(name, value);
        // Only the part inside range is set: with a run {0, 10} and range {4, 3} that is {4, 3},
        // and the walk goes on at 10.
        setAttributes(run.intersection(range), attributes);
    }
    endEditing();
}

void TextStorage::removeAttribute(Range range, const QString &name)
{
    beginEditing();
    Range run;
    for (qsizetype at = std::max<qsizetype>(0, range.location);
         at < std::min(range.end(), length()); at = run.end()) {
        Attributes attributes = attributesAt(at, &run);
        // Runs without the attribute are not touched, so if none has it no edit is recorded.
        if (attributes.remove(name) > 0)
            setAttributes(run.intersection(range), attributes);
    }
    endEditing();
}

void TextStorage::beginEditing()
{
    ++m_editingDepth;
}

void TextStorage::endEditing()
{
    // A surplus call is ignored and cannot drive the depth below zero.
    if (m_editingDepth <= 0) {
        m_editingDepth = 0;
        return;
    }
    // A batch that recorded nothing sends no notice. The depth is already 0 while the batch is
    // processed, so isEditing() then answers false.
    if (--m_editingDepth == 0 && m_pending.mask != 0)
        processEditing();
}

void TextStorage::edited(int mask, Range oldRange, qsizetype changeInLength)
{
    const Range newRange{oldRange.location, oldRange.length + changeInLength};
    if (m_pending.mask == 0) {
        m_pending = TextEdit{mask, newRange, changeInLength};
        return;
    }
    // Both ranges in today's text: the earlier edit's end moves with this one's change.
    qsizetype end = m_pending.range.end();
    // Say {2, 3} is pending with change +3, then {10, 2} grows by 1. The end 5 lies before 10 and
    // stays, and the maximum below gives 13, so the result is {2, 11} with change +4, an old
    // length of 7. An end inside the replaced range moves to the end of the new text instead.
    if (end >= oldRange.end())
        end += changeInLength;
    else if (end > oldRange.location)
        end = newRange.end();
    // The earlier start needs no shift: a change before it supplies the smaller start itself, and
    // one after it does not move it.
    const qsizetype start = std::min(m_pending.range.location, newRange.location);
    end = std::max(end, newRange.end());
    m_pending.mask |= mask;
    m_pending.range = Range{start, end - start};
    m_pending.changeInLength += changeInLength;
}

void TextStorage::processEditing()
{
    m_processing = true;
    // A copy, since m_pending is emptied before the layout managers get the edit.
    const TextEdit edit = m_pending;
    emit willProcessEditing(edit);
    emit didProcessEditing(edit);
    // Emptied after the signals, so their receivers can still read pendingEdit(), but before the
    // layout managers, which find it empty.
    m_pending = TextEdit{};
    for (LayoutManager *layoutManager : std::vector<LayoutManager *>(m_layoutManagers))
        layoutManager->textStorageEdited(edit);
    m_processing = false;
}

void TextStorage::addLayoutManager(LayoutManager *layoutManager)
{
    if (!layoutManager || std::find(m_layoutManagers.begin(), m_layoutManagers.end(),
                                    layoutManager) != m_layoutManagers.end())
        return;
    // A layout manager serves one storage at a time, so it leaves its former one first.
    if (layoutManager->textStorage())
        layoutManager->textStorage()->removeLayoutManager(layoutManager);
    // Added at the back, so with more than one in the list front() below is an older one to copy
    // from.
    m_layoutManagers.push_back(layoutManager);
    layoutManager->setTextStorage(this);
    // A new view starts with the colouring the others show (runs set in text order append).
    if (m_layoutManagers.size() > 1)
        m_layoutManagers.front()->temporaryAttributes().enumerate(
            Range{0, length()}, [layoutManager](Range run, const Attributes &attributes) {
                if (!attributes.isEmpty())
                    layoutManager->setTemporaryAttributes(run, attributes);
                return true;
            });
}

void TextStorage::removeLayoutManager(LayoutManager *layoutManager)
{
    auto found = std::find(m_layoutManagers.begin(), m_layoutManagers.end(), layoutManager);
    if (found == m_layoutManagers.end())
        return;
    // One that is not attached here returned above, so its link to another storage is left alone.
    m_layoutManagers.erase(found);
    layoutManager->setTextStorage(nullptr);
}

void TextStorage::invalidateLineBreaking()
{
    // Walks the list itself, so a layout manager must not be added or removed during these calls.
    // No edit is recorded and no signal is sent.
    for (LayoutManager *layoutManager : m_layoutManagers)
        layoutManager->textStorageLineBreakingChanged();
}

} // namespace platform
