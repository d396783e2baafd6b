// Documents in shown windows for the text tools, driven through their Tools items and sheets:
// the text, the selection and the undo steps are what the tests read.
#pragma once

#include "document/LayoutFixture.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/UndoManager.h"
#include "support/MenuDriving.h"

class ToolsFixture : public LayoutFixture
{
protected:
    static QString textOf(Vx5Document *document) { return document->textStorage()->string(); }
    static QVector<platform::Range> selectionOf(Vx5Document *document)
    {
        return textView(document)->selectedRanges();
    }
    static void select(Vx5Document *document, const QVector<platform::Range> &ranges)
    {
        textView(document)->setSelectedRanges(ranges);
    }
    static int undoSteps(Vx5Document *document) { return document->undoManager()->undoCount(); }
    static bool undo(Vx5Document *document) { return document->undoManager()->undo(); }
    // Chooses the Tools item; fails the test when it is missing or disabled.
    static void choose(Vx5Document *document, int tag)
    {
        ASSERT_TRUE(menudriving::choose(document, tag)) << tag;
        settle();
    }
};
