/*
 * Gives each mark list test a known start and documents to mark. SetUp installs the document hooks
 * and empties the list before sounds are recorded; TearDown detaches the recorder first, because
 * it captures the fixture itself. Tests reach text and views through the document, mark it with
 * markAll, and read the ranges back with marksOf in list order.
 */
#include "MarkListTestSupport.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/Sound.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6WindowController.h"

void MarkListFixture::SetUp()
{
    EditorFixture::SetUp();
    Vx5MarkListController::installDocumentHooks();
    resetMarkList();
    platform::Sound::setRecorder([this](const QString &name) { sounds << name; });
}

void MarkListFixture::TearDown()
{
    platform::Sound::setRecorder(nullptr);
    resetMarkList();
    EditorFixture::TearDown();
}

Vx5Document *MarkListFixture::openText(const QString &text)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    if (!document || !document->splitView())
        return nullptr;
    viewOf(document)->replaceCharacters(platform::Range{0, 0}, text);
    viewOf(document)->setSelectedRange(platform::Range{0, 0});
    // Drops the insertion from the undo history, so a test's undo takes back just what the test
    // did.
    document->undoManager()->removeAllActions();
    return document;
}

Vx5Document *MarkListFixture::openFile(const QString &path)
{
    Vx5Document *document = Vx5Document::openDocumentWithPath(path, windowControllerForOpening());
    if (document && !waitUntilOpened({document}))
        return nullptr;
    return document;
}

Vx5TextView *MarkListFixture::viewOf(Vx5Document *document) const
{
    return document->splitView()->focusTextView();
}

QString MarkListFixture::textOf(Vx5Document *document) const
{
    return document->textStorage()->string();
}

void MarkListFixture::markAll(Vx5Document *document, const QString &needle)
{
    const QString text = textOf(document);
    // Steps on by one character, not by the needle's length, so overlapping places count: "aa" in
    // "aaa" is marked at 0 and 1.
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1))
        controller().addMarkWithDocument(document, {at, needle.size()}, QString(), text);
    controller().reloadOutLineViewWithDocument(document, QString());
}

QList<platform::Range> MarkListFixture::marksOf(Vx5Document *document) const
{
    QList<platform::Range> ranges;
    for (const MarkListEntry &mark : markListEntries()) {
        if (mark.document == document)
            ranges.append(mark.range);
    }
    return ranges;
}
