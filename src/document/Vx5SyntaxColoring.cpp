/*
 * Connects a document to the language-set store and the colouring engine. doColoring is a single
 * complete pass made through colorOn, which checks the document, runs the engine over a sink on
 * the text storage and repaints the panes if something was written. Callers reach all of it
 * through one replaceable shared instance.
 */
#include "document/Vx5SyntaxColoring.h"

#include "coloring/Vx5ColoringEngine.h"
#include "coloring/Vx5ColoringUnderWay.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5Document.h"
#include "document/Vx5LayoutColoringSink.h"
#include "document/Vx5TextStorage.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

namespace {
std::unique_ptr<Vx5SyntaxColoring> &sharedColoring()
{
    // Created at first use. Handing out a reference to the pointer itself is what lets setShared
    // swap the object.
    static std::unique_ptr<Vx5SyntaxColoring> coloring = std::make_unique<Vx5SyntaxColoring>();
    return coloring;
}

// Temporary attributes draw without layout: each pane only needs painting again.
void redisplayColoredPanes(Vx5Document *document)
{
    // A document without a split view has no panes to repaint.
    if (Vx5SplitView *split = document->splitView()) {
        for (Vx5SingleTextView *pane : split->textViewArray())
            pane->textView()->viewport()->update();
    }
}
} // namespace

std::optional<QString> Vx5SyntaxColoring::coloringSyntaxNameFor(const QString &fileName) const
{
    return Vx5SyntaxColoringStore::sharedInstance().coloringSyntaxNameFor(fileName);
}

bool Vx5SyntaxColoring::isContinous(const QString &syntaxName) const
{
    return Vx5SyntaxColoringStore::sharedInstance().isContinous(syntaxName);
}

platform::Range Vx5SyntaxColoring::doColoring(Vx5Document *document, platform::Range range,
                                              const QString &syntaxName)
{
    // A fresh pass whose limit is the range's own end, so nothing is left to carry over. The call
    // is virtual: a subclass that overrides colorOn also changes doColoring.
    Vx5ColoringUnderWay underWay;
    return colorOn(document, underWay, range, range.end(), syntaxName);
}

platform::Range Vx5SyntaxColoring::colorOn(Vx5Document *document, Vx5ColoringUnderWay &underWay,
                                           platform::Range range, qsizetype limit,
                                           const QString &syntaxName)
{
    const Vx5SyntaxColoringStore &store = Vx5SyntaxColoringStore::sharedInstance();
    if (!document || document->isRichText() || !store.hasSet(syntaxName)) {
        // Ending the pass here keeps a caller that works in parts from carrying on with a stale
        // one, for instance after the text became rich.
        underWay.clear();
        return {};
    }
    Vx5LayoutColoringSink sink(*document->textStorage());
    Vx5ColoringEngine engine(sink);
    QStringList problems;
    const platform::Range written =
        engine.colorOn(underWay, range, limit, store.ruleArray(syntaxName), &problems);
    // Problems with the rules are only logged; whatever the engine did write is still shown and
    // returned.
    for (const QString &problem : problems)
        qWarning("%s", qUtf8Printable(problem));
    if (!written.isEmpty())
        redisplayColoredPanes(document);
    return written;
}

void Vx5SyntaxColoring::clearColoring(Vx5Document *document)
{
    if (!document)
        return;
    Vx5LayoutColoringSink sink(*document->textStorage());
    // Takes in the whole text and asks for no set name, so colours go even when their set is no
    // longer known.
    Vx5ColoringEngine(sink).clearColoring(platform::Range{0, sink.length()});
    redisplayColoredPanes(document);
}

Vx5SyntaxColoring &Vx5SyntaxColoring::shared()
{
    return *sharedColoring();
}

void Vx5SyntaxColoring::setShared(std::unique_ptr<Vx5SyntaxColoring> coloring)
{
    // The previous instance is destroyed here, so a reference obtained earlier from shared() must
    // not be used afterwards.
    sharedColoring() = coloring ? std::move(coloring) : std::make_unique<Vx5SyntaxColoring>();
}
