// The user's road through the menus: a file opened, then real menu items and shortcuts on
// its window, and what the user gets back (text, selection, clipboard, titles, marks, the
// file's bytes).
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "document/Vx5JumpSheet.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TabWidthSheet.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/FileTestHelpers.h"
#include "support/MenuDriving.h"
#include "views/ScalePopUpButton.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextScrollView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

using platform::Range;

// Holds the window and the current sheet answer between steps, so a test reads as a sequence of
// user actions. open() has to run first: item(), choose() and press() all go through m_window,
// which is null until then.
class MenuRoad : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the defaults are written, and only then does the
        // controller take its properties from them. A document opened later therefore starts as
        // plain text with invisibles off, which the title checks in the test count on.
        EditorFixture::SetUp();
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        defaults().setInteger(QStringLiteral("Vx5ShowInvisibles"), 0);
        Vx5DocumentController::sharedDocumentController()->initPropertiesFromDefaults();
        // The responder is installed once and looks up m_answer at the moment a sheet appears, so
        // a test can change its answer between steps. While m_answer is empty, a sheet gets no
        // answer from here.
        Vx5SheetController::setResponder([this](QDialog *sheet) {
            if (m_answer)
                m_answer(sheet);
        });
    }
    void TearDown() override
    {
        // The responder's lambda captures this fixture, so it is removed before the base tears
        // down; a sheet appearing later would otherwise call into a dead object.
        Vx5SheetController::setResponder(nullptr);
        EditorFixture::TearDown();
    }

    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }

    Vx5Document *open(const QString &path)
    {
        Vx5Document *document =
            Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
        EXPECT_TRUE(document);
        settle();
        m_window = document->window();
        m_window->resize(700, 500);
        // Qt matches window shortcuts against the active window, so the window is shown, activated
        // and waited for before any key is sent. Without that wait, an early press() could go
        // unheard.
        m_window->show();
        m_window->activateWindow();
        view(document)->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window));
        eventloopwaits::queuedEventsHandled();
        return document;
    }

    static Vx5TextView *view(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }

    // Shows the item's menu, as the user opening it does, and answers the item.
    QAction *item(int tag) const
    {
        QAction *action = menudriving::shownItem(m_window->menuBar(), tag);
        EXPECT_TRUE(action) << tag;
        return action;
    }

    void choose(int tag) const
    {
        // The item is looked up afresh, which shows its menu again, so the enabled state is
        // current when checked. A failed ASSERT leaves only choose(); the calling test runs on.
        QAction *action = item(tag);
        ASSERT_TRUE(action->isEnabled()) << tag;
        action->trigger();
        settle();
    }

    void press(int key, Qt::KeyboardModifiers modifiers) const
    {
        // The key goes to the window rather than the text view, so that it is resolved as a
        // shortcut of that window.
        QTest::keyClick(m_window, Qt::Key(key), modifiers);
        settle();
    }

    // Replaces the answer for every later sheet until the next call. A sheet of another type fails
    // the cast and is left alone, so an unexpected one is not mistaken for the expected one.
    template <typename Sheet> void answerSheets(std::function<void(Sheet *)> answer)
    {
        m_answer = [answer](QDialog *sheet) {
            if (auto *typed = qobject_cast<Sheet *>(sheet))
                answer(typed);
        };
    }

    static QString selectedText(Vx5Document *document)
    {
        const Range range = view(document)->selectedRange();
        return document->textStorage()->mid(range.location, range.length);
    }

    Vx6TabbedWindow *m_window = nullptr;
    std::function<void(QDialog *)> m_answer;
};

TEST_F(MenuRoad, AFileDrivenThroughTheMenusAndShortcuts)
{
    const QString path =
        makeFile(QStringLiteral("road.txt"), "first\tline\nsecond line\nthird line\n");
    Vx5Document *document = open(path);
    Vx5TextView *text = view(document);
    ScalePopUpButton *zoom = text->textScrollView()->scaleMenu();

    // Zoom in and out by the desktop's keys.
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("125%"));
    press(Qt::Key_Minus, Qt::ControlModifier);
    // Two steps down from 125% pass through 100% to reach 75%, so zooming out is checked on both
    // sides of the normal size.
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("75%"));
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));

    // Tab width through its sheet.
    answerSheets<Vx5TabWidthSheet>([](Vx5TabWidthSheet *sheet) {
        sheet->widthField()->setText(QStringLiteral("60"));
        // The answer runs while choose() is still at work, so the width is already accepted when
        // the test reads tabWidth().
        EXPECT_TRUE(sheet->setClicked());
    });
    choose(menutag::format::tabWidth);
    EXPECT_FLOAT_EQ(document->tabWidth(), 60);

    // Go to line 2 by its shortcut.
    answerSheets<Vx5JumpSheet>([](Vx5JumpSheet *sheet) {
        sheet->lineNumberField()->setText(QStringLiteral("2"));
        EXPECT_TRUE(sheet->goClicked());
    });
    press(Qt::Key_L, Qt::ControlModifier);
    // The jump selects the whole line with its newline, and the copy step that follows relies on
    // this selection still being there.
    EXPECT_EQ(selectedText(document), QStringLiteral("second line\n"));

    // Copy it, then put a page break before the third line.
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("second line\n"));
    // The first line takes 11 characters and the second 12, so 23 is the start of the third line.
    // The length is zero so that the page break is inserted without replacing anything.
    text->setSelectedRange(Range{23, 0});
    choose(menutag::edit::insertPageBreak);
    EXPECT_EQ(document->string(), QStringLiteral("first\tline\nsecond line\n\f\nthird line\n"));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(m_window->isWindowModified());

    // Undo and redo by their keys.
    press(Qt::Key_Z, Qt::ControlModifier);
    // One undo removes the whole insertion, both the form feed and the newline after it.
    EXPECT_EQ(document->string(), QStringLiteral("first\tline\nsecond line\nthird line\n"));
    // The redo also prepares the save further down, which needs an edited document with the page
    // break in it.
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document->string(), QStringLiteral("first\tline\nsecond line\n\f\nthird line\n"));

    // Titles and marks follow the document.
    EXPECT_EQ(item(menutag::view::showInvisibles)->text(), QStringLiteral("Show Them"));
    choose(menutag::view::showInvisibles);
    EXPECT_EQ(item(menutag::view::showInvisibles)->text(), QStringLiteral("Hide Them"));
    choose(menutag::view::rulerUnitCentimeters);
    EXPECT_TRUE(item(menutag::view::rulerUnitCentimeters)->isChecked());
    EXPECT_FALSE(item(menutag::view::rulerUnitPoints)->isChecked());
    // The test has not chosen the ruler item itself; the ruler is expected to be showing by this
    // point.
    EXPECT_EQ(item(menutag::view::showRuler)->text(), QStringLiteral("Hide Ruler"));

    // Save by its key writes the file.
    press(Qt::Key_S, Qt::ControlModifier);
    // The file is read only once the edited flag has cleared, with up to five seconds allowed.
    // ASSERT stops the test here because the byte comparison means nothing if the save has not
    // finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isDocumentEdited(); }, 5000));
    EXPECT_EQ(filetest::readBytes(path), QByteArray("first\tline\nsecond line\n\f\nthird line\n"));
    // Saved and not empty, the document has nothing left to write, so Save is disabled again.
    EXPECT_FALSE(item(menutag::file::save)->isEnabled());
    EXPECT_FALSE(m_window->isWindowModified());

    // Rich text and back: unstyled text asks nothing.
    EXPECT_EQ(item(menutag::format::makePlainOrRichText)->text(), QStringLiteral("Make Rich Text"));
    choose(menutag::format::makePlainOrRichText);
    EXPECT_TRUE(document->isRichText());
    EXPECT_EQ(item(menutag::format::makePlainOrRichText)->text(),
              QStringLiteral("Make Plain Text"));
    choose(menutag::format::makePlainOrRichText);
    EXPECT_FALSE(document->isRichText());
    // Checked after both conversions, so an alert title recorded for either direction would fail
    // here and be printed.
    EXPECT_TRUE(alertTitles().isEmpty()) << qPrintable(alertTitles().join(u','));
}
