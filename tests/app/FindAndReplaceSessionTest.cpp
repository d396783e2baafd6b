// A person's find-and-replace session, all by keys and clicks: open a Japanese file with
// Ctrl+O, show the find panel with Ctrl+F, find with wrap around, replace by a regular
// expression in three selected ranges, undo that in one step, and find all.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5RegExpButton.h"
#include "find/Vx5TextFinder.h"
#include "find/Vx5TextFinderPanel.h"
#include "platform/Sound.h"
#include "platform/UserDefaults.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/MarkListProbe.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::Range;

namespace {
// The expected ranges below count UTF-16 units in this text. The lines start at 0, 11, 21 and 32,
// the whole is 42 long, and 天気 stands at 4, 15, 25 and 36. Changing a character here moves the
// literal ranges in the test.
const QString kText = QStringLiteral("東京都の天気は晴れ。\n"
                                     "大阪府の天気は雨。\n"
                                     "京都府の天気は曇り。\n"
                                     "北海道の天気は雪。\n");

// Types text the way an input method delivers committed characters: one key event each.
void type(QWidget *widget, const QString &text)
{
    // Goes through the string by UTF-16 unit, which suits the texts typed here. A character
    // outside the basic plane would be split into two half events.
    for (const QChar c : text) {
        // The key code is unknown on purpose: the widget has to take the character from the
        // event's text, as no key stands for a kanji.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Gives the middle of the caret that would stand before the character at index, moved from
// container to viewport coordinates, since mouse events are sent to the viewport.
QPoint pointOf(Vx5TextView *view, qsizetype index)
{
    const QRectF caret = view->geometry().containerToViewport(view->insertionPointRect(index));
    return caret.center().toPoint();
}

// A drag over the characters [from, to) of the view, adding a range with Ctrl held.
void drag(Vx5TextView *view, qsizetype from, qsizetype to, Qt::KeyboardModifiers modifiers)
{
    // The three events are sent straight to the viewport, so the real pointer plays no part. Each
    // names the button that changed and the buttons still held: the move has no changed button but
    // the left one down, and the release has none held any more.
    QWidget *viewport = view->viewport();
    const QPoint start = pointOf(view, from);
    const QPoint end = pointOf(view, to);
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton,
                     Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, viewport->mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(viewport, &release);
}

void click(QAbstractButton *button)
{
    // Aims near the left edge rather than the centre. A check box or radio button reacts only on
    // its indicator and label, and the centre of a wide one can lie beyond both.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}
} // namespace

class FindAndReplaceSession : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Records sound names in place of playing them. The recorder holds a pointer to this
        // fixture, so TearDown has to unset it before the fixture goes.
        platform::Sound::setRecorder([this](const QString &name) { m_sounds << name; });
        resetMarkList();
    }

    void TearDown() override
    {
        // The panel is shared and outlives the test, so it is hidden here. It is null when the
        // test stopped before the panel was first loaded.
        if (Vx5TextFinderPanel *panel = sharedPanel())
            panel->hide();
        platform::Sound::setRecorder(nullptr);
        EditorFixture::TearDown();
    }

    // Looks up the controller without asking for the panel to be shown, and gives null as long as
    // none is loaded.
    static Vx5TextFinderPanel *sharedPanel()
    {
        Vx5FindPanelController *loaded =
            Vx5FindPanelController::of(Vx5TextFinder::sharedInstance());
        return loaded ? loaded->panel() : nullptr;
    }

    QStringList m_sounds;
};

TEST_F(FindAndReplaceSession, OpenFindWrapReplaceInThreeRangesUndoAndFindAll)
{
    const QString path = makeFile(QStringLiteral("tenki.txt"), kText.toUtf8());
    controller()->applicationOpenUntitledFile();
    // Guarded pointers, because opening a file may replace the untitled document, and these then
    // turn null instead of dangling.
    QPointer<Vx5Document> untitled = controller()->currentDocument();
    ASSERT_TRUE(untitled);
    QPointer<Vx6TabbedWindow> window = untitled->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    Vx5Document *document = nullptr;
    {
        SCOPED_TRACE("Ctrl+O, the file chosen in the open panel, Return");
        bool typed = false;
        int returns = 0;
        // The timer does the work of the user while the test waits. It belongs to this block, so
        // it stops before the find panel comes up.
        QTimer driver;
        // The panel lists its folder while it opens and may select an entry of its own once
        // the list is read: the file is chosen again until the name field shows it, and then
        // Return opens it (a first Return may only take the completion list's choice).
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *name =
                dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
            // Also covers the ticks before the dialog appears and after it has closed, when there
            // is nothing to type into.
            if (!name)
                return;
            dialog->activateWindow();
            name->setFocus();
            // The field may show the bare file name or the full path, and both count as chosen.
            // After setting the text the tick ends, so Return is pressed only once a later tick
            // has found the name still there.
            if (name->text() != QFileInfo(path).fileName() && name->text() != path) {
                // The whole path typed into the name field, as a user may; choosing the file
                // through the panel's own selection sometimes leaves the field empty.
                name->setText(path);
                return;
            }
            typed = true;
            // An open completion list grabs the keyboard, so Return has to go to it first; the
            // next tick then reaches the name field.
            QWidget *popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : name, Qt::Key_Return);
            // A loaded machine can keep the panel busy reading its folder: after a few
            // seconds of Returns it is answered directly, so the test never waits forever.
            if (++returns > 80)
                QMetaObject::invokeMethod(dialog, "accept");
        });
        driver.start(50);
        QTest::keyClick(untitled->splitView()->focusTextView(), Qt::Key_O, Qt::ControlModifier);
        // The Open panel does not block: the key returns while the panel is still up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return typed; }, 30000));
        // `typed` only says that Return was about to be pressed. The document appears later, so it
        // gets a wait of its own.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                document = Vx5Document::documentForPath(path);
                return document != nullptr;
            },
            5000));
        ASSERT_TRUE(waitUntilOpened({document}));
        ASSERT_EQ(document->string(), kText);
    }
    // Read again from the document, since the opened file need not be in the window the test began
    // with.
    window = document->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Vx5TextView *view = document->splitView()->focusTextView();
    ASSERT_TRUE(view);

    Vx5TextFinderPanel *panel = nullptr;
    {
        SCOPED_TRACE("Ctrl+End, then Ctrl+F shows the panel with the find field ready");
        // The selection the file's records ask for is applied once layout has settled.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view->isLayoutSettled() && !view->hasSelectionChangeRequest(); }, 5000));
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        // The caret stands at 42 with nothing selected. No 天気 follows it, so the search below can
        // succeed only by wrapping.
        ASSERT_EQ(view->selectedRange(), Range(kText.size(), 0));
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        panel = sharedPanel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); }));
        ASSERT_EQ(QApplication::focusWidget(), panel->findTextField());
    }

    {
        SCOPED_TRACE("find with wrap around from the end of the text");
        // A click toggles, so each box is clicked only if it is not yet in the state wanted. The
        // options may come from earlier use of the shared panel.
        if (!panel->wrapRoundChkBox()->isChecked())
            click(panel->wrapRoundChkBox());
        if (panel->regExpressionChkBox()->isChecked())
            click(panel->regExpressionChkBox());
        panel->findTextField()->setFocus();
        type(panel->findTextField(), QStringLiteral("天気"));
        QTest::keyClick(panel->findTextField(), Qt::Key_Return);
        // The first 天気 of the text: four characters, 東京都の, come before it.
        EXPECT_EQ(view->selectedRange(), Range(4, 2));
        EXPECT_EQ(panel->statusField()->text(), "Wrapped.");
        EXPECT_TRUE(m_sounds.contains("wrapRound")) << qPrintable(m_sounds.join(", "));
    }

    const QString replaced = QStringLiteral("東京都の空模様=晴れ！\n"
                                            "大阪府の空模様=雨！\n"
                                            "京都府の天気は曇り。\n"
                                            "北海道の空模様=雪！\n");
    {
        SCOPED_TRACE("a regular expression replaces in three ranges dragged with Ctrl");
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        const qsizetype line2 = kText.indexOf(QStringLiteral("大阪"));
        const qsizetype line4 = kText.indexOf(QStringLiteral("北海道"));
        // Without Ctrl this drag replaces the selection left by the search. The end, line2 - 1, is
        // 10, so the line break at 10 stays outside.
        drag(view, 0, line2 - 1, Qt::NoModifier);
        // Covers 11 to 20, the second line. The third line, 21 to 31, is skipped, which is why it
        // stays unchanged in `replaced`.
        drag(view, line2, kText.indexOf(QStringLiteral("京都府")) - 1, Qt::ControlModifier);
        drag(view, line4, kText.size() - 1, Qt::ControlModifier);
        ASSERT_EQ(view->selectedRanges().size(), 3);

        Vx5FindPanelController::orderFrontFindPanel(Vx5TextFinder::sharedInstance());
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); }));
        // The search step left the box unchecked, so one click turns it on.
        click(panel->regExpressionChkBox());
        ASSERT_TRUE(panel->regExpressionChkBox()->isChecked());
        panel->findTextField()->setFocus();
        // Selects the old search text so that the first typed character replaces it.
        QTest::keyClick(panel->findTextField(), Qt::Key_A, Qt::ControlModifier);
        type(panel->findTextField(), QStringLiteral("天気は(.+)。"));
        QTest::keyClick(panel->findTextField(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), panel->replaceTextField());
        // The group holds what stands between は and 。, so 天気は晴れ。 becomes 空模様=晴れ！ with 晴れ carried
        // over.
        type(panel->replaceTextField(), QStringLiteral("空模様=\\1！"));
        auto *selection = panel->findChild<QRadioButton *>();
        // The button's label tells the scope. It must name the selection before the click, or all
        // four lines would be replaced.
        ASSERT_TRUE(panel->replaceAllButton()->text().endsWith("Selection"))
            << qPrintable(panel->replaceAllButton()->text()) << selection;
        QTest::mouseClick(panel->replaceAllButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return document->string() == replaced; }, 5000))
            << qPrintable(document->string());
        EXPECT_EQ(panel->statusField()->text(), "3 Replaced.");
    }

    {
        SCOPED_TRACE("one Ctrl+Z in the document takes all three back");
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        view->setFocus();
        // A single key press: if each range were its own undo step, two replacements would remain
        // and the comparison would fail.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(document->string(), kText);
    }

    {
        SCOPED_TRACE("find all in the whole document lists every place in text order");
        Vx5FindPanelController::orderFrontFindPanel(Vx5TextFinder::sharedInstance());
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); }));
        click(panel->regExpressionChkBox());
        ASSERT_FALSE(panel->regExpressionChkBox()->isChecked());
        panel->findTextField()->setFocus();
        QTest::keyClick(panel->findTextField(), Qt::Key_A, Qt::ControlModifier);
        type(panel->findTextField(), QStringLiteral("天気"));
        // The scope is picked by its label, so the order of the radio buttons does not matter.
        for (QRadioButton *scope : panel->findChildren<QRadioButton *>()) {
            if (scope->text() == "Entire Document")
                click(scope);
        }
        ASSERT_EQ(panel->findAllButton()->text(), "Find All in Document");
        QTest::mouseClick(panel->findAllButton(), Qt::LeftButton);
        // Four, against three replacements before, because the third line now counts as well.
        EXPECT_EQ(panel->statusField()->text(), "4 Found.");
        const QList<MarkListEntry> marks = markListEntries();
        ASSERT_EQ(marks.size(), 4);
        // Walks through the text beside the marks. Each search starts one past the last hit,
        // giving 4, 15, 25 and 36, so a mark that is missing, doubled or out of order fails.
        qsizetype from = 0;
        for (const MarkListEntry &mark : marks) {
            const qsizetype at = kText.indexOf(QStringLiteral("天気"), from);
            EXPECT_EQ(mark.range, Range(at, 2));
            EXPECT_EQ(mark.document, document);
            from = at + 1;
        }
    }
}
