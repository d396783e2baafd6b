// The character-style commands of rich text: underline, super- and subscript, the baseline
// and the kerning, each over every selected range as one undo step, or on the typing
// attributes when nothing is selected.
#include "views/Vx5TextView.h"

#include "platform/UndoManager.h"
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextStorage.h"
#include "views/StyledRuns.h"

#include <algorithm>
#include <cmath>

using platform::Range;

namespace {

constexpr double kBaselineStep = 1.0; // points
constexpr double kKerningStep = 1.0;  // points

// Adds a step to a numeric attribute; a result of zero removes it, so the text is plain again.
void stepAttribute(platform::Attributes &attributes, const QString &name, double step)
{
    // A missing attribute counts as 0, so the first step down gives -1, and a superscript of 1
    // stepped by -1 reaches 0 and is removed.
    const double value = attributes.value(name).toDouble() + step;
    // Compared with a tolerance, so a remainder from floating-point sums also counts as zero.
    if (qFuzzyIsNull(value))
        attributes.remove(name);
    else if (name == platform::SuperscriptAttributeName)
        attributes.insert(name, int(std::lround(value)));
    else
        attributes.insert(name, value);
}

} // namespace

// The commands below all go through here, passing a function that edits one set of attributes. It
// may be called many times, once for each run of equal style, so it must not depend on the order
// or number of calls.
void Vx5TextView::changeCharacterStyle(const StyleChange &change)
{
    platform::TextStorage *storage = textStorage();
    if (!storage || !isRichText() || !isEditable())
        return;
    const QVector<Range> ranges = selectedRanges();
    const bool selection = std::any_of(ranges.cbegin(), ranges.cend(),
                                       [](const Range &range) { return !range.isEmpty(); });
    // With only carets, the change goes to the style of the text typed next; the storage is
    // untouched and no undo step is made.
    if (!selection) {
        platform::Attributes typing = typingAttributes();
        change(typing);
        setTypingAttributes(typing);
        return;
    }
    views::styledruns::AttributeRuns runs;
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
        // A range whose change is refused is skipped, and the others are still changed.
        if (range->isEmpty() || !shouldChangeTextInRange(*range, QString()))
            continue;
        // Each run is changed from its own values, so differences survive: kerning of 0 and 2 side
        // by side becomes 1 and 3 when loosened.
        for (auto run : views::styledruns::runsOver(*storage, *range)) {
            change(run.second);
            runs.append(run);
        }
    }
    // If every range was refused, typing is not split into a new undo step and no change is
    // announced.
    if (runs.isEmpty())
        return;
    // Keeps the style change from merging with typing before it. All runs are then handed over in
    // one call, without an undo manager when undo is off.
    breakUndoCoalescing();
    views::styledruns::setRunsUndoably(storage, allowsUndo() ? undoManager() : nullptr, runs);
    didChangeText();
}

void Vx5TextView::underline(QAction *)
{
    // The first selected character decides, as a toggle of the whole selection.
    const QVector<Range> ranges = selectedRanges();
    const auto first = std::find_if(ranges.cbegin(), ranges.cend(),
                                    [](const Range &range) { return !range.isEmpty(); });
    const QVariant current =
        first != ranges.cend() && textStorage()
            ? textStorage()->attributeAt(platform::UnderlineStyleAttributeName, first->location)
            : typingAttributes().value(platform::UnderlineStyleAttributeName);
    // Decided once, before any run is changed, so the whole selection ends up alike: if it starts
    // underlined and goes on plain, the underline is removed everywhere; the other way round, all
    // of it is underlined.
    const bool underlined = current.toInt() != platform::UnderlineStyleNone;
    changeCharacterStyle([underlined](platform::Attributes &attributes) {
        if (underlined)
            attributes.remove(platform::UnderlineStyleAttributeName);
        else
            attributes.insert(platform::UnderlineStyleAttributeName,
                              int(platform::UnderlineStyleSingle));
    });
}

// Each call goes one level up, so twice from plain text gives 2, and one subscript brings that
// back to 1.
void Vx5TextView::superscript(QAction *)
{
    changeCharacterStyle([](platform::Attributes &attributes) {
        stepAttribute(attributes, platform::SuperscriptAttributeName, 1);
    });
}

void Vx5TextView::subscript(QAction *)
{
    changeCharacterStyle([](platform::Attributes &attributes) {
        stepAttribute(attributes, platform::SuperscriptAttributeName, -1);
    });
}

// Clears the baseline offset too, so text moved by raiseBaseline or lowerBaseline returns to the
// line as well.
void Vx5TextView::unscript(QAction *)
{
    changeCharacterStyle([](platform::Attributes &attributes) {
        attributes.remove(platform::SuperscriptAttributeName);
        attributes.remove(platform::BaselineOffsetAttributeName);
    });
}

void Vx5TextView::raiseBaseline(QAction *)
{
    changeCharacterStyle([](platform::Attributes &attributes) {
        stepAttribute(attributes, platform::BaselineOffsetAttributeName, kBaselineStep);
    });
}

void Vx5TextView::lowerBaseline(QAction *)
{
    changeCharacterStyle([](platform::Attributes &attributes) {
        stepAttribute(attributes, platform::BaselineOffsetAttributeName, -kBaselineStep);
    });
}

// There is no lower limit: from standard kerning the value goes to -1, then -2.
void Vx5TextView::tightenKerning(QAction *)
{
    changeCharacterStyle([](platform::Attributes &attributes) {
        stepAttribute(attributes, platform::KernAttributeName, -kKerningStep);
    });
}

void Vx5TextView::loosenKerning(QAction *)
{
    changeCharacterStyle([](platform::Attributes &attributes) {
        stepAttribute(attributes, platform::KernAttributeName, kKerningStep);
    });
}

// Removes the attribute instead of storing 0, as stepAttribute does when its steps cancel out.
void Vx5TextView::useStandardKerning(QAction *)
{
    changeCharacterStyle(
        [](platform::Attributes &attributes) { attributes.remove(platform::KernAttributeName); });
}
