// What the colouring engine colours and where its spans go. The engine reads the text and the
// marks shown, and reports the runs of each coloured span; the document's sink shows them as
// temporary attributes of every layout manager of the text, a test's or a benchmark's keeps
// them as it likes.
#pragma once

#include "platform/Range.h"
#include "platform/text/AttributeRuns.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <functional>

class Vx5ColoringSink
{
public:
    using RunVisitor = std::function<bool(platform::Range, const platform::Attributes &)>;

    virtual ~Vx5ColoringSink() = default;

    // Whether anything shows the colours; the engine colours nothing without.
    virtual bool isShown() const = 0;
    // The attribute that holds a run's colour where the sink shows it.
    virtual QString colorAttributeName() const = 0;
    virtual qsizetype length() const = 0;
    virtual QChar characterAt(qsizetype index) const = 0;
    // The text from location to its end, in one piece.
    virtual QStringView textFrom(qsizetype location) const = 0;
    // The text's own attributes over a span (a character the encoding check found).
    virtual void enumerateTextAttributes(platform::Range span, const RunVisitor &visit) const = 0;

    // The colouring shown at an index with its run (the first of several panes).
    virtual platform::Attributes shownAt(qsizetype index, platform::Range *run = nullptr) const = 0;
    virtual void enumerateShown(platform::Range span, const RunVisitor &visit) const = 0;

    // Shows the runs (offsets from span's start) in place of the colouring over span.
    virtual void replaceSpan(platform::Range span, const platform::AttributeRuns &runs) = 0;
    // Removes the colouring over span.
    virtual void clearSpan(platform::Range span) = 0;
};
