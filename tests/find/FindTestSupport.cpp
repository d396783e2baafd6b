/*
 * Gives the find tests a document with known text and selection, a finder over the standard
 * defaults, and a list of requested sounds. The finder is made on first use, so an option word set
 * earlier is already stored when it is built.
 */
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/Sound.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

void FindFixture::SetUp()
{
    EditorFixture::SetUp();
    platform::Sound::setRecorder([this](const QString &name) { sounds << name; });
}

void FindFixture::TearDown()
{
    m_finder.reset();
    // The recorder captures the fixture, so it must not stay installed after the test.
    platform::Sound::setRecorder(nullptr);
    EditorFixture::TearDown();
}

Vx5Document *FindFixture::openDocument(const QString &text, platform::Range selection)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    if (!document || !document->splitView())
        return nullptr;
    Vx5TextView *view = viewOf(document);
    view->replaceCharacters(platform::Range{0, 0}, text);
    view->setSelectedRange(selection);
    // Drops the insertion above from the undo stack, so a test's first undo meets only its own
    // changes.
    document->undoManager()->removeAllActions();
    return document;
}

Vx5TextView *FindFixture::viewOf(Vx5Document *document) const
{
    return document->splitView()->focusTextView();
}

QString FindFixture::textOf(Vx5Document *document) const
{
    return document->textStorage()->string();
}

Vx5TextFinder &FindFixture::finder()
{
    if (!m_finder)
        m_finder = std::make_unique<Vx5TextFinder>(platform::UserDefaults::standard());
    return *m_finder;
}

void FindFixture::setOptionWord(unsigned word)
{
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5FindOptions"), word);
}
