// A multi-replace in a text view, one pair a step behind a progress sheet with Cancel. The pairs
// work on a copy of the text; the view gets the copy once, at the end (or when cancelled after
// some replacements), as one undoable change. Steps come from zero-time single-shot timers, so
// the event loop, and Cancel, run between two pairs. The run deletes itself when it has ended.
#pragma once

#include "find/multifile/MultiReplaceApplier.h"
#include "platform/Range.h"
#include "platform/text/AttributedString.h"

#include <QObject>
#include <QPointer>

class Vx5Document;
class Vx5ProgressSheet;
class Vx5TextFinder;
class Vx5TextView;

class Vx5MultiReplaceRun : public QObject
{
    Q_OBJECT
public:
    // The applier must have pairs. The first step runs before start returns.
    Vx5MultiReplaceRun(Vx5TextFinder &finder, Vx5Document *document, Vx5TextView *view,
                       MultiReplaceApplier applier, platform::Range range);
    ~Vx5MultiReplaceRun() override;
    void start();

    int multiReplaceIndex() const { return m_index; }
    int replacedCount() const { return m_replaced; }
    Vx5ProgressSheet *progressSheet() const;

signals:
    // A pair has been applied; index pairs are done.
    void stepped(int index);
    // The run has ended and the text view (when it is still there) holds its result.
    void finished(int replacedCount);

private:
    void step();
    void finish(bool canceled);
    bool commit();
    QString countMessage(const char *key) const;

    Vx5TextFinder &m_finder;
    QPointer<Vx5Document> m_document;
    QPointer<Vx5TextView> m_view;
    MultiReplaceApplier m_applier;
    platform::Range m_range;
    platform::AttributedString m_copy;
    QPointer<Vx5ProgressSheet> m_sheet;
    int m_index = 0;
    int m_replaced = 0;
    bool m_ended = false;
};
