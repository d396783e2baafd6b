// The shaped glyphs behind characters: what the character-code tool tips show.
#include "platform/text/LayoutManager.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>

namespace platform {

// Answers with the first glyph of the character's whole cluster, so a combining mark gives the
// same id as its base. The result is -1 when there is no glyph to name.
int LayoutManager::fontGlyphIdForCharacterAtIndex(qsizetype index)
{
    if (!m_storage || index < 0 || index >= numberOfGlyphs())
        return -1;
    const LineHit hit = lineHitForCharacter(index);
    const PieceLine piece = pieceLineFor(hit.paragraph, hit.line);
    const qsizetype local = index - hit.paragraph.start;
    // A character past the paragraph's text, such as its separator, has no glyph.
    if (!piece.layout || local >= paragraphTextLength(hit.paragraph))
        return -1;
    const Range cluster = clusterRangeForCharacterAtIndex(index);
    const QList<QGlyphRun> runs = piece.layout->glyphRuns(
        int(cluster.location - hit.paragraph.start - piece.offset), int(cluster.length));
    for (const QGlyphRun &run : runs) {
        if (!run.glyphIndexes().isEmpty())
            return int(run.glyphIndexes().first());
    }
    return -1;
}

Range LayoutManager::clusterRangeForCharacterAtIndex(qsizetype index)
{
    if (!m_storage || index < 0 || index >= numberOfGlyphs())
        return Range{std::clamp<qsizetype>(index, 0, numberOfGlyphs()), 0};
    // Only a window of at most 33 characters is searched for boundaries: index 100 looks at 84 to
    // 116. A cluster reaching beyond the window is cut at its edge.
    const qsizetype from = std::max<qsizetype>(0, index - 16);
    const qsizetype to = std::min<qsizetype>(numberOfGlyphs(), index + 17);
    const QString around = m_storage->mid(from, to - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
    finder.setPosition(int(index - from));
    // toPreviousBoundary is called only from inside a cluster, since at a boundary it would step
    // to the cluster before. Both finder calls give -1 when they find nothing, which becomes the
    // window's start or end.
    const qsizetype start = finder.isAtBoundary() ? index - from : finder.toPreviousBoundary();
    finder.setPosition(int(start));
    qsizetype end = finder.toNextBoundary();
    if (end < 0)
        end = around.size();
    return Range{from + std::max<qsizetype>(0, start), std::max<qsizetype>(1, end - start)};
}

} // namespace platform
