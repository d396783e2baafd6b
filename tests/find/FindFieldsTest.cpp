// The find fields as a person uses them: typing, dropping and the regular-expression box keep
// every field in step; Tab moves between the fields; the fields show invisible characters and
// complete words.
#include "find/Vx5FindNotifications.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5RegExpButton.h"
#include "find/Vx5RegExpTint.h"
#include "find/Vx5SearchField.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "tools/Vx5FindFieldCompletion.h"
#include "views/KeyBindingSource.h"
#include "views/Vx5LayoutManager.h"

#include <QApplication>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

using namespace Vx5FindNotifications;

namespace {
// Counts the posts of one name.
struct PostCounter : QObject
{
    // Registers for the name whoever posts it, so a field that answers a change by posting again
    // would raise the count.
    explicit PostCounter(const QString &name)
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            name, this, [this](const platform::Notification &) { ++count; });
    }
    int count = 0;
};

// Counts the pixels that differ from the background at all, so faint edges of a glyph count as
// much as its core. Zero therefore means that nothing was drawn.
int pixelsUnlike(const QImage &image, QColor background)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) != background;
    return count;
}
} // namespace

// Puts two panel find fields, a replace field, two toolbar fields and two regular-expression boxes
// into one window, standing for the panel and several document windows. They know nothing of each
// other except through notifications, so what a test sees in a second field has travelled that
// way. The exception is Tab, which follows the links set between m_find and m_replace.
class FindFieldsTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        m_find = new Vx5FindTextView;
        m_replace = new Vx5FindTextView;
        m_otherFind = new Vx5FindTextView;
        m_toolbarFind = new Vx5SearchField;
        m_otherToolbarFind = new Vx5SearchField;
        m_regExp = new Vx5RegExpButton(QStringLiteral("Regular Expression"));
        m_otherRegExp = new Vx5RegExpButton(QStringLiteral("Regular Expression"));
        // Adding a widget to the layout makes the window its parent, so the window owns all seven
        // and the raw pointers below are valid only as long as it is.
        for (QWidget *widget :
             std::initializer_list<QWidget *>{m_find, m_replace, m_otherFind, m_toolbarFind,
                                              m_otherToolbarFind, m_regExp, m_otherRegExp})
            layout->addWidget(widget);
        // Each find field gets the same name twice: once for what it posts when its text changes
        // and once for what it listens to. Every field is thus both a source and a follower.
        for (Vx5FindTextView *field : {m_find, m_otherFind}) {
            field->setNotificationString(findStringDidChange);
            field->setObserverFor(findStringDidChange);
        }
        for (Vx5SearchField *field : {m_toolbarFind, m_otherToolbarFind}) {
            field->setNotificationString(findStringDidChange);
            field->setObserverFor(findStringDidChange);
        }
        // The replace field posts and follows a different name, which keeps the find text out of
        // it.
        m_replace->setNotificationString(replaceStringDidChange);
        m_replace->setObserverFor(replaceStringDidChange);
        // The two fields form a ring, so Tab in either one leads to the other. m_otherFind is not
        // part of it.
        m_find->setNextFindTextView(m_replace);
        m_replace->setNextFindTextView(m_find);
        m_window->resize(400, 500);
        m_window->show();
        // The focus tests ask QApplication::focusWidget(), which needs an active window, and the
        // colour tests grab what is on show.
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void TearDown() override
    {
        // These three hooks are static and would carry over into the next test. The toggle may
        // hold a reference to a local variable of the test that has just ended, so it has to be
        // cleared here.
        views::KeyBindingSource::setProvider({});
        Vx5FindTextView::setRegExpressionToggle({});
        Vx5FindFieldCompletion::setFrontDocumentWordsProvider({});
        // Destroys the fields with the window while the base fixture is still set up.
        m_window.reset();
        EditorFixture::TearDown();
    }

    std::unique_ptr<QWidget> m_window;
    // Borrowed pointers: the window deletes these widgets.
    Vx5FindTextView *m_find = nullptr;
    Vx5FindTextView *m_replace = nullptr;
    Vx5FindTextView *m_otherFind = nullptr;
    Vx5SearchField *m_toolbarFind = nullptr;
    Vx5SearchField *m_otherToolbarFind = nullptr;
    Vx5RegExpButton *m_regExp = nullptr;
    Vx5RegExpButton *m_otherRegExp = nullptr;
};

TEST_F(FindFieldsTest, TypingInAPanelFieldShowsInEveryFindFieldAndTravelsOneStep)
{
    PostCounter posts(findStringDidChange);
    m_find->setFocus();
    // Two key presses, so two changes and two posts. A follower that takes the new text must not
    // post it again, or the count would go past two.
    QTest::keyClicks(m_find, QStringLiteral("ab"));
    EXPECT_EQ(m_find->string(), "ab");
    EXPECT_EQ(m_otherFind->string(), "ab");
    EXPECT_EQ(m_toolbarFind->text(), "ab");
    EXPECT_EQ(m_otherToolbarFind->text(), "ab");
    EXPECT_EQ(m_replace->string(), "");
    EXPECT_EQ(posts.count, 2); // one per key: no field posted again
    EXPECT_EQ(m_find->selectedRange(), platform::Range(2, 0));
}

TEST_F(FindFieldsTest, TypingInAToolbarFieldReachesThePanelAndTheOtherWindows)
{
    PostCounter posts(findStringDidChange);
    m_toolbarFind->setFocus();
    // These characters have no key code of their own, so each is sent as an event that carries
    // only its text.
    for (const QString &typed : {QStringLiteral("日"), QStringLiteral("本")}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(m_toolbarFind, &key);
    }
    QTest::keyClick(m_toolbarFind, Qt::Key_X);
    EXPECT_EQ(m_find->string(), "日本x");
    EXPECT_EQ(m_otherToolbarFind->text(), "日本x");
    EXPECT_EQ(m_toolbarFind->cursorPosition(), 3); // the typing field is not reset
    // One post for each of the three characters, whether it came as bare text or as a real key.
    EXPECT_EQ(posts.count, 3);
}

TEST_F(FindFieldsTest, SettingAPanelFieldsTextPostsItButSettingSilentlyDoesNot)
{
    PostCounter posts(findStringDidChange);
    m_find->setString(QStringLiteral("set"));
    EXPECT_EQ(m_toolbarFind->text(), "set");
    // The field itself now holds "quiet" while the others still hold "set": the silent setter lets
    // them drift apart on purpose, and the count stays at one.
    m_find->setStringSilently(QStringLiteral("quiet"));
    EXPECT_EQ(m_toolbarFind->text(), "set");
    EXPECT_EQ(posts.count, 1);
}

TEST_F(FindFieldsTest, ADropOnAToolbarFieldShowsInEveryFieldTheTargetIncluded)
{
    // Gives the field some text first, to show that a drop replaces the content instead of
    // inserting into it.
    m_toolbarFind->setText(QStringLiteral("old"));
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    const QPoint at = m_toolbarFind->rect().center();
    // A drop target is asked first with an enter event and has to accept it, so the test sends
    // both events in the order of a real drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_toolbarFind, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_toolbarFind, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(m_toolbarFind->text(), "dropped");
    EXPECT_EQ(m_otherToolbarFind->text(), "dropped");
    EXPECT_EQ(m_find->string(), "dropped");

    // Data without text must leave the fields as they are instead of emptying them.
    QMimeData noText;
    noText.setData(QStringLiteral("application/octet-stream"), "x");
    QDropEvent empty(at, Qt::CopyAction, &noText, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_toolbarFind, &empty);
    EXPECT_EQ(m_find->string(), "dropped");
}

TEST_F(FindFieldsTest, ClickingTheRegularExpressionBoxTintsEveryFieldAndSetsTheOtherBox)
{
    PostCounter posts(regExpressionDidChange);
    const QColor on = Vx5RegExpTint::backgroundColor(true);
    const QColor off = Vx5RegExpTint::backgroundColor(false);
    // If both colours were equal, the pixel checks below would pass without any tint.
    ASSERT_NE(on, off);
    QTest::mouseClick(m_regExp, Qt::LeftButton, {}, QPoint(8, m_regExp->height() / 2));
    ASSERT_TRUE(m_regExp->isChecked());
    EXPECT_TRUE(m_otherRegExp->isChecked());
    // The second box changed too but did not post, or the two would keep answering each other.
    EXPECT_EQ(posts.count, 1);
    for (Vx5FindTextView *field : {m_find, m_replace, m_otherFind}) {
        // Reads one pixel three in from the bottom right corner, where an empty field shows plain
        // background. The replace field is tinted as well, although it ignores find text.
        const QImage shot = field->viewport()->grab().toImage();
        EXPECT_EQ(QColor(shot.pixel(shot.width() - 3, shot.height() - 3)), on);
    }
    const QImage toolbar = m_toolbarFind->grab().toImage();
    // The toolbar field is sampled in the middle and four pixels above its lower edge, clear of
    // the frame.
    EXPECT_EQ(QColor(toolbar.pixel(toolbar.width() / 2, toolbar.height() - 4)), on);

    m_otherRegExp->setState(false); // by the program: posted as well
    EXPECT_FALSE(m_regExp->isChecked());
    EXPECT_EQ(posts.count, 2);
    const QImage back = m_find->viewport()->grab().toImage();
    EXPECT_EQ(QColor(back.pixel(back.width() - 3, back.height() - 3)), off);
}

TEST_F(FindFieldsTest, TabAndShiftTabMoveBetweenTheFieldsAltAndCtrlTabDoNot)
{
    m_find->setFocus();
    m_find->setString(QStringLiteral("abc"));
    QTest::keyClick(m_find, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_replace);
    // Going back works even with Alt held. With two fields in the ring, forward and back both lead
    // to the other one, so this shows that the key moves the focus but not in which direction.
    QTest::keyClick(m_replace, Qt::Key_Backtab, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_find);
    EXPECT_EQ(m_find->selectedRange(), platform::Range(0, 3)); // focus selects the whole text

    // The focus has just selected everything, and a typed tab would replace "abc". A caret at the
    // end keeps the text, so the two presses give "abc" and two tabs.
    m_find->setSelectedRange(platform::Range(3, 0));
    QTest::keyClick(m_find, Qt::Key_Tab, Qt::AltModifier);
    QTest::keyClick(m_find, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_find);
    EXPECT_EQ(m_find->string(), "abc\t\t");
}

TEST_F(FindFieldsTest, ReturnInsertsNothingAndGoesToTheWindow)
{
    // Watches the window, which receives a key press only after the field has declined it.
    // Returning false lets the event go on as usual.
    struct ReturnCatcher : QObject
    {
        int returns = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The type is checked before the cast, since the filter sees every kind of event the
            // window gets.
            if (event->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
                ++returns;
            return false;
        }
    } catcher;
    m_window->installEventFilter(&catcher);
    m_find->setFocus();
    m_find->setString(QStringLiteral("abc"));
    QTest::keyClick(m_find, Qt::Key_Return);
    EXPECT_EQ(m_find->string(), "abc");
    // Exactly one: the field passed the key on and did not use it itself.
    EXPECT_EQ(catcher.returns, 1);
    // With Alt held, Return is text for the field and adds one line break.
    QTest::keyClick(m_find, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(m_find->string().count(u'\n'), 1);
}

TEST_F(FindFieldsTest, AKeyBoundToToggleRegularExpressionFlipsTheModeAndTypesNothing)
{
    const views::KeyStroke stroke{views::modifierUnit::command, u'r'};
    // Starts from the built-in bindings and adds one, because the provider's result is the whole
    // table and ordinary editing keys should keep working.
    views::KeyBindingSource::setProvider([stroke] {
        views::KeyBindingDictionary bindings = views::KeyBindingSource::builtInTextBindings();
        bindings.insert(stroke.keyset(), QStringLiteral("toggleRegExpression:"));
        return bindings;
    });
    int toggles = 0;
    Vx5FindTextView::setRegExpressionToggle([&toggles] { ++toggles; });
    m_find->setFocus();
    // Qt's Control modifier is what matches the command unit of the stroke above.
    QTest::keyClick(m_find, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(m_find->string(), "");
    // The same key without the modifier is no binding, so it types its letter and leaves the count
    // alone.
    QTest::keyClick(m_find, Qt::Key_R);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(m_find->string(), "r");
}

TEST_F(FindFieldsTest, TheFieldsShowInvisibleCharacters)
{
    // A space, a tab, an ideographic space and a line break: none has a visible glyph, so whatever
    // differs from the background must be a mark.
    m_find->setStringSilently(QStringLiteral(" \t\u3000\n"));
    const QColor background = Vx5RegExpTint::backgroundColor(false);
    // An empty selection, because highlighted text would count as drawn pixels.
    m_find->setSelectedRange(platform::Range(0, 0));
    m_find->setFocus();
    m_replace->setFocus(); // no caret in the shot
    const int marked = pixelsUnlike(m_find->viewport()->grab().toImage(), background);
    m_find->findLayoutManager()->setInvisibles(0);
    const int unmarked = pixelsUnlike(m_find->viewport()->grab().toImage(), background);
    EXPECT_GT(marked, 20);
    // The second shot proves the first: with the marks off nothing is left, so the pixels counted
    // before were the marks alone.
    EXPECT_EQ(unmarked, 0);
}

TEST_F(FindFieldsTest, AutomaticCompletionStartsItsTimerFromTheStartLength)
{
    auto &defaults = platform::UserDefaults::standard();
    defaults.setBool(QStringLiteral("Vx6AutoCompletion"), true);
    defaults.setInteger(QStringLiteral("Vx6CompletionStartLen"), 2);
    // A minute is far longer than the test takes, so the timer cannot fire and open a list while
    // its state is being checked.
    defaults.setDouble(QStringLiteral("Vx6CompletionDelay"), 60.0);
    m_find->setFocus();
    QTest::keyClick(m_find, Qt::Key_A);
    // One character is below the start length of two, so there is neither a timer nor a place to
    // insert.
    EXPECT_FALSE(m_find->isCompletionTimerActive());
    EXPECT_EQ(m_find->completionInsertionIndex(), platform::NotFound);
    QTest::keyClick(m_find, Qt::Key_B);
    EXPECT_TRUE(m_find->isCompletionTimerActive());
    // After "ab" the caret is at 2, and that position is remembered for the moment the timer
    // fires.
    EXPECT_EQ(m_find->completionInsertionIndex(), 2);
    QTest::keyClick(m_find, Qt::Key_Space);
    EXPECT_TRUE(m_find->isCompletionTimerActive()); // a space never touches it
    QTest::keyClick(m_find, Qt::Key_C);
    // The word after the space is just "c", one character and again too short, so the running
    // timer is stopped.
    EXPECT_FALSE(m_find->isCompletionTimerActive());
}

TEST_F(FindFieldsTest, ChoosingFromTheCompletionListWithReturnInsertsTheCapitalisedWord)
{
    // Takes the place of a front document, so the words come from here and not from the field's
    // own text.
    Vx5FindFieldCompletion::setFrontDocumentWordsProvider([] {
        return Vx5CompletionWords{{"apple", "appLet", "banana"}, QString(), false, false};
    });
    m_find->setFocus();
    QTest::keyClicks(m_find, QStringLiteral("Ap"));
    m_find->doCompletion();
    auto *popup = qobject_cast<QListWidget *>(m_find->completionPopup());
    ASSERT_NE(popup, nullptr);
    QStringList shown;
    for (int row = 0; row < popup->count(); ++row)
        shown.append(popup->item(row)->text());
    // "banana" does not match, "apple" takes the capital of "Ap", and "appLet" keeps its own form.
    EXPECT_EQ(shown, QStringList({"Apple", "appLet"}));
    EXPECT_EQ(m_find->string(), "Ap"); // nothing inline while inline completion is off
    // The key goes to the list and not to the field: while it is open, the list takes the keys and
    // acts on the field.
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(m_find->string(), "Apple");
    EXPECT_EQ(m_find->completionPopup(), nullptr);
}

TEST_F(FindFieldsTest, LeavingTheCompletionListWithEscapeOrByTypingInsertsNothing)
{
    m_find->setFocus();
    m_find->setStringSilently(QStringLiteral("tomato to"));
    m_find->doCompletion(); // no front document: the words of the field itself
    auto *popup = qobject_cast<QListWidget *>(m_find->completionPopup());
    ASSERT_NE(popup, nullptr);
    // The single entry is "tomato"; the unfinished "to" at the end is not offered as a completion
    // of itself.
    ASSERT_EQ(popup->count(), 1);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(m_find->string(), "tomato to");
    m_find->doCompletion();
    // The first list was closed by Escape, so its pointer is of no use and the new one has to be
    // fetched.
    popup = qobject_cast<QListWidget *>(m_find->completionPopup());
    ASSERT_NE(popup, nullptr);
    // A letter typed into the list closes it and goes on into the field, so typing is not
    // interrupted.
    QTest::keyClick(popup, Qt::Key_X);
    EXPECT_EQ(m_find->string(), "tomato tox");
    EXPECT_EQ(m_find->completionPopup(), nullptr);
}

TEST_F(FindFieldsTest, InlineCompletionShowsTheProposalAndDownProposesTheNext)
{
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx6InlineCompletion"), true);
    m_find->setFocus();
    m_find->setStringSilently(QStringLiteral("tea team te"));
    m_find->doCompletion();
    auto *popup = qobject_cast<QListWidget *>(m_find->completionPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(m_find->string(), "tea team tea");
    // "tea team te" has 11 characters, so the proposed "a" stands at position 11 and is selected.
    // Typing on would replace it.
    EXPECT_EQ(m_find->selectedRange(), platform::Range(11, 1));
    // The next proposal is put in place of the last one, so "tea" becomes "team" and not
    // "teateam".
    QTest::keyClick(popup, Qt::Key_Down);
    EXPECT_EQ(m_find->string(), "tea team team");
    // Escape takes back the proposed part as well and leaves what was typed.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(m_find->string(), "tea team te");
}
