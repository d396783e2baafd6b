// The colouring of a document's text by a language set. Every colouring hook of the document
// (edits, the lazy update, the colouring commands, the set chosen for a file name) goes through
// the one shared instance, which asks the language-set store and runs the colouring engine on
// every layout manager of the document's text. Tests may install another.
#pragma once

#include "platform/Range.h"

#include <QString>

#include <memory>
#include <optional>

class Vx5Document;
struct Vx5ColoringUnderWay;

class Vx5SyntaxColoring
{
public:
    virtual ~Vx5SyntaxColoring() = default;

    // The name of the language set that colours a file of that name, or nullopt.
    virtual std::optional<QString> coloringSyntaxNameFor(const QString &fileName) const;
    // Whether the set colours while the user types; false for an unknown set.
    virtual bool isContinous(const QString &syntaxName) const;
    // Colours the range of the document's text (temporary attributes) with the set; an
    // unknown set, a rich or an empty text changes nothing. Answers the characters coloured,
    // which reach past the range when a start without an end colours on.
    virtual platform::Range doColoring(Vx5Document *document, platform::Range range,
                                       const QString &syntaxName);
    // The same for a long range coloured a part at a time (underWay carries the pass from one
    // call to the next; empty at first, emptied once the pass is done): each call colours on
    // until what lies before limit is coloured as one pass over the whole range colours it.
    // Answers the characters coloured by this call.
    virtual platform::Range colorOn(Vx5Document *document, Vx5ColoringUnderWay &underWay,
                                    platform::Range range, qsizetype limit,
                                    const QString &syntaxName);
    // Removes the colours of every pane (colouring switched off).
    virtual void clearColoring(Vx5Document *document);

    static Vx5SyntaxColoring &shared();
    // Installs another colouring; nullptr restores the language sets'.
    static void setShared(std::unique_ptr<Vx5SyntaxColoring> coloring);
};
