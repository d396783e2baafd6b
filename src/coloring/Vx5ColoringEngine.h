// Colours a span of a plain text with a language set's rules, reporting the coloured spans to
// a sink (the document's shows them as temporary attributes of every layout manager: never in
// the text, its undo or its file). Each character's mark says which rule of which pass
// coloured it; text no rule matched carries no mark and shows in the text colour.
#pragma once

#include "coloring/Vx5ColoringSink.h"
#include "platform/Range.h"

#include <QColor>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <optional>
#include <vector>

class Vx5ColoringPass;
struct Vx5ColoringUnderWay;

// The temporary attributes of a colour mark, beside the foreground colour and underline style.
inline const QString ColoringMarkAttributeName = QStringLiteral("coloringMark");
// Protects a match from later rules; a flag, never painted.
inline const QString ExclusiveDataAttributeName = QStringLiteral("exclusiveData");
// In the text: a character the encoding check found, whose colour shows above the colouring.
inline const QString FoundCharacterAttributeName = QStringLiteral("foundCharacter");

class Vx5ColoringEngine
{
public:
    // The text, its marks and where the colouring goes.
    explicit Vx5ColoringEngine(Vx5ColoringSink &sink);

    // Colours the widened span of range with the rules (a set's "RuleArray"). Answers the
    // characters whose marks were written (empty when nothing was); log lines of bad patterns
    // and searches over the work limit go to problems.
    platform::Range doColoring(platform::Range range, const QVariantList &rules,
                               QStringList *problems);
    // The same a part at a time: the first call begins the pass (underWay empty), each colours
    // on until the marks before limit are as the one pass gives them and shows them; the call
    // whose limit reaches the range's end finishes the pass (and empties underWay). Answers the
    // characters shown by this call. The text must not change between the calls.
    platform::Range colorOn(Vx5ColoringUnderWay &underWay, platform::Range range, qsizetype limit,
                            const QVariantList &rules, QStringList *problems);
    // Removes every colour mark over the range (colouring switched off).
    void clearColoring(platform::Range range);

    // What recolouring for an edit at range covers: back to the start of the coloured runs
    // that reach it and out to whole lines. Empty when nothing is to be coloured.
    platform::Range widenedSpan(platform::Range range) const;
    // An index at or before n from which recolouring starts.
    qsizetype searchStartIndex(qsizetype n) const;

    // The mark shown at an index with its run: 0 for the text colour,
    // -1 for a colour that is not ours, else the rule and pass that made it. Nothing outside
    // the text.
    struct Mark
    {
        qint64 value = 0;
        platform::Range run;
    };
    std::optional<Mark> markAt(qsizetype index) const;
    // The colour shown at an index (the text colour when it has none of its own).
    std::optional<QColor> colorAtIndex(qsizetype index, const QColor &textColor,
                                       platform::Range *run = nullptr) const;
    bool isExclusiveDataExistInRange(platform::Range range) const;

private:
    bool beginPass(Vx5ColoringUnderWay &underWay, platform::Range range, const QVariantList &rules,
                   QStringList *problems);
    void showMarks(const Vx5ColoringPass &pass, platform::Range part, qsizetype base,
                   qint64 passNumber);
    // Whether the sink shows these runs over the span already (passes aside).
    bool hasSameMarks(platform::Range span, const platform::AttributeRuns &runs) const;
    // The runs of a span keep no colour over characters the encoding check found.
    void uncolorFoundCharacters(platform::Range span, platform::AttributeRuns &runs) const;
    bool exclusiveAt(qsizetype index) const;
    qsizetype lineStart(qsizetype index) const;
    qsizetype lineFeedAtOrAfter(qsizetype index) const;

    Vx5ColoringSink &m_sink;
};
