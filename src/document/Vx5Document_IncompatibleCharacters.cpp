// The encoding check's work on the text: every character of a range the encoding cannot hold
// found in text order, coloured and, in an editable document, replaced by "?".
#include "document/Vx5Document.h"

#include "coloring/Vx5ColoringEngine.h"
#include "document/Vx5TextStorage.h"
#include "fileio/EncodingFitness.h"
#include "platform/text/LayoutManager.h"
#include "views/Vx5TextView.h"

using platform::Range;

// Coloured as Set Character Color does, and marked so that the colouring leaves the colour be.
void Vx5Document::colorFoundCharacterUndoably(Vx5TextView *view, Range range, const QColor &color)
{
    if (!view->shouldChangeTextInRange(range, m_textStorage->mid(range.location, range.length)))
        return;
    QVector<std::pair<Range, platform::Attributes>> runs = attributeRunsOver(range);
    for (auto &run : runs) {
        run.second.insert(platform::ForegroundColorAttributeName, color);
        run.second.insert(FoundCharacterAttributeName, true);
    }
    setAttributeRunsUndoably(runs);
    view->didChangeText();
}

QVector<Range> Vx5Document::doEncodingCompatibilityCheck(platform::StringEncoding encoding,
                                                         Range range, const QColor &color,
                                                         bool replace)
{
    QVector<Range> found;
    Vx5TextView *view = firstPaneTextView();
    if (!view || range.isEmpty())
        return found;
    const QStringList characters = incompatibleCharactersForTextEncoding(
        textStorage()->mid(range.location, range.length), encoding);
    const bool replacing = replace && isEditable();
    Range searchRange = range;
    for (const QString &character : characters) {
        const QStringView searched = textStorage()->view(searchRange);
        const qsizetype offset = searched.indexOf(character);
        if (offset < 0)
            continue;
        Range occurrence{searchRange.location + offset, character.size()};
        if (replacing && view->replaceCharacters(occurrence, QStringLiteral("?"))) {
            searchRange.length -= occurrence.length - 1;
            occurrence.length = 1;
        }
        if (color.isValid())
            colorFoundCharacterUndoably(view, occurrence, color);
        found.append(occurrence);
        searchRange = Range{occurrence.end(), searchRange.end() - occurrence.end()};
    }
    // The found characters' colour shows above the language set's.
    if (color.isValid() && !found.isEmpty())
        doRecoloring();
    return found;
}
