// The link sheet as the user reaches it from Format ▸ Link…: it describes the link under the
// selection, takes a file, a URL, URL-like text or a bookmark dropped on its field, and OK,
// Clear and Cancel do what they say, OK as one undo step.
#include "app/Vx5MainMenu.h"
#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5Document.h"
#include "document/Vx5LinkSheet.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDialog>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <functional>

using platform::Range;

namespace {

constexpr int kLinkSheet = menutag::format::link;

// Each test starts with a new untitled document holding "see the target here", so the ranges used
// below are offsets into that string. A test gives runSheet a function that plays the user;
// runSheet stores it in m_answer and chooses the menu item, and the responder set in SetUp hands
// the sheet to that function. Drops, clicks and checks on the sheet happen there, while it is up.
// Afterwards linkAt reads the text storage to see what the sheet left in the text.
class LinkSheet : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Set before openUntitled, so that the document is made while the default asks for rich
        // text; the link under test is an attribute of the text.
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), false);
        // m_answer is looked up when a sheet appears, not here, so one responder serves several
        // runSheet calls with different functions. Sheets of other types, and a link sheet without
        // an answer, are left alone.
        Vx5SheetController::setResponder([this](QDialog *sheet) {
            if (auto *linkSheet = qobject_cast<Vx5LinkSheet *>(sheet); linkSheet && m_answer)
                m_answer(linkSheet);
        });
        document = Vx5Document::openUntitled(false, nullptr);
        ASSERT_TRUE(document && waitUntilOpened({document}));
        view = document->splitView()->firstTextView();
        view->insertText(QStringLiteral("see the target here"));
        // Ends the typing group, so that a later undo takes back the link alone and not the
        // inserted text with it.
        view->breakUndoCoalescing();
        settle();
    }
    void TearDown() override
    {
        // The responder captured this fixture, so it has to go before the fixture does.
        Vx5SheetController::setResponder(nullptr);
        EditorFixture::TearDown();
    }
    // Chooses the menu item with the range selected; answer handles the sheet.
    void runSheet(Range selected, std::function<void(Vx5LinkSheet *)> answer)
    {
        // Must be in place before the item is performed, because the responder reads it as soon as
        // the sheet comes up.
        m_answer = std::move(answer);
        view->setSelectedRange(selected);
        QAction *action = Vx5MainMenu::actionWithTag(document->window()->menuBar(), kLinkSheet);
        ASSERT_TRUE(action);
        // The item is validated against the window controller before it is performed, so a
        // selection for which the menu would disable Link fails here rather than opening the sheet
        // anyway.
        ASSERT_TRUE(Vx5MainMenu::validateItem(action, document->windowController()));
        Vx5MainMenu::performItem(action, document->windowController());
        settle();
    }
    // Gives an invalid QVariant where the character has no link. The optional run is handed on to
    // attributeAt, and the drop test reads it as the stretch that carries the link.
    QVariant linkAt(qsizetype index, Range *run = nullptr) const
    {
        return document->textStorage()->attributedString().attributeAt(
            Vx5LinkBookMark::linkAttributeName(), index, run);
    }
    // Emits the field's signal directly, so what the sheet does with the data is tested without a
    // real mouse drag. The callers keep the data on their own stack.
    static void drop(Vx5LinkSheet *sheet, QMimeData *data)
    {
        emit sheet->dropField()->dropped(data);
    }
    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Finds a button by its exact title, or gives nullptr. A title with a mnemonic, such as "&OK",
    // would not match "OK".
    static QPushButton *button(Vx5LinkSheet *sheet, const QString &title)
    {
        for (QPushButton *b : sheet->findChildren<QPushButton *>()) {
            if (b->text() == title)
                return b;
        }
        return nullptr;
    }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
    std::function<void(Vx5LinkSheet *)> m_answer;
};

// One drop: fill loads an empty QMimeData, and link is what the text must carry after OK. An
// invalid link also makes the test expect one beep in place of the undo.
struct DropCase
{
    const char *what;
    std::function<void(QMimeData &)> fill;
    QVariant link; // invalid: no link made
};

// The cases run one after another on the same document. Each case that makes a link ends by
// undoing it, so the next starts without one, which the disabled Clear button confirms. Range{8,
// 6} is the word "target", since "see the " takes offsets 0 to 7.
TEST_F(LinkSheet, ADropOnTheFieldMakesTheLinkThatOKPutsOverTheSelection)
{
    const QString file = makeFile(QStringLiteral("target.txt"));
    const DropCase cases[] = {
        {"file", [&](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(file)}); },
         QUrl::fromLocalFile(file)},
        {"URL", [](QMimeData &d) { d.setUrls({QUrl(QStringLiteral("https://example.org/a"))}); },
         QUrl(QStringLiteral("https://example.org/a"))},
        {"URL text", [](QMimeData &d) { d.setText(QStringLiteral("https://example.org/b")); },
         QUrl(QStringLiteral("https://example.org/b"))},
        {"mail text", [](QMimeData &d) { d.setText(QStringLiteral("user@example.org")); },
         QUrl(QStringLiteral("mailto:user@example.org"))},
        {"words", [](QMimeData &d) { d.setText(QStringLiteral("just words")); }, QVariant()},
    };
    for (const DropCase &c : cases) {
        // The counter is not reset between cases, so each one compares with its own starting
        // value.
        const quint64 beeps = platform::Alert::beepCount();
        QString shown;
        runSheet(Range{8, 6}, [&](Vx5LinkSheet *sheet) {
            EXPECT_FALSE(sheet->clearButton()->isEnabled()) << c.what; // no link yet
            QMimeData data;
            c.fill(data);
            drop(sheet, &data);
            shown = sheet->descriptionText();
            click(button(sheet, QStringLiteral("OK")));
        });
        Range run;
        EXPECT_EQ(linkAt(8, &run), c.link) << c.what;
        if (c.link.isValid()) {
            // The run must match the selection exactly: a link that spilled over a neighbouring
            // character would still pass the check at offset 8 alone.
            EXPECT_EQ(run, (Range{8, 6})) << c.what;
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Link to"))) << shown.toStdString();
            // A single undo has to remove the whole link; if OK made two steps, part of it could
            // still be there.
            ASSERT_TRUE(document->undoManager()->undo());
            EXPECT_FALSE(linkAt(8).isValid()) << c.what;
        } else {
            EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
        }
    }
}

// The link lies on "the", offsets 4 to 6, while the selection is only a caret at 5. The sheet must
// therefore find the whole link around the caret. In the first round Clear is followed by Cancel
// and the link stays, so Clear changes only the sheet until OK applies it.
TEST_F(LinkSheet, ClearRemovesTheLinkAndCancelChangesNothing)
{
    document->setBookmarkLink(QUrl(QStringLiteral("https://example.org/")), Range{4, 3});
    runSheet(Range{5, 0}, [&](Vx5LinkSheet *sheet) {
        EXPECT_EQ(sheet->descriptionText(), QStringLiteral("Link to URL\nhttps://example.org/"));
        EXPECT_TRUE(sheet->clearButton()->isEnabled());
        click(sheet->clearButton());
        click(button(sheet, QStringLiteral("Cancel")));
    });
    EXPECT_TRUE(linkAt(4).isValid());
    runSheet(Range{5, 0}, [&](Vx5LinkSheet *sheet) {
        click(sheet->clearButton());
        EXPECT_FALSE(sheet->clearButton()->isEnabled());
        click(button(sheet, QStringLiteral("OK")));
    });
    EXPECT_FALSE(linkAt(4).isValid());
    // Both ends of the former link are checked, as clearing only around the caret would leave one
    // of them.
    EXPECT_FALSE(linkAt(6).isValid());
}

// Two drops go to the same sheet: the refused one must leave it unchanged and must not stop the
// second from being taken. Range{0, 3} selects "see", so offset 1 lies inside the link read back
// at the end.
TEST_F(LinkSheet, ABookmarkOfAnUnsavedOtherDocumentIsRefused)
{
    Vx5Document *other = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(waitUntilOpened({other}));
    const Vx5BookMark node(7, QStringLiteral("mark"), Range{0, 1});
    runSheet(Range{0, 3}, [&](Vx5LinkSheet *sheet) {
        QMimeData data;
        Vx5BookmarkPasteboard::writeBookmarks(&data, {&node}, other);
        drop(sheet, &data);
        EXPECT_FALSE(sheet->isDirty());
        // From this document itself, saved or not, the bookmark links without alias.
        QMimeData own;
        Vx5BookmarkPasteboard::writeBookmarks(&own, {&node}, document);
        drop(sheet, &own);
        EXPECT_EQ(sheet->descriptionText(),
                  QStringLiteral("Link to Bookmark\n%1: mark").arg(document->displayName()));
        click(button(sheet, QStringLiteral("OK")));
    });
    EXPECT_TRUE(alertTitles().contains(QStringLiteral("Bookmark data are not saved yet.")));
    const auto link = Vx5LinkBookMark::fromVariant(linkAt(1));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->identifier, 7);
    EXPECT_TRUE(link->documentAlias.isEmpty());
}

} // namespace
