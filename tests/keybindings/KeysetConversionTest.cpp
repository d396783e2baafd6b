// Keysets made from key-file keys and menu shortcuts, their stored hex form, and how keys
// are shown.
#include "KeyBindingsTestSupport.h"

#include "keybindings/Vx5KeyDisplayStrings.h"
#include "keybindings/Vx5KeysetConversion.h"
#include "views/KeyBindingFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Vx5KeysetConversion;
namespace mod = views::modifierUnit;

// Each prefix adds its bit to the modifier unit: $ is 0x0002, ^ is 0x0004, ~ is 0x0008 and @ is
// 0x0010, so ~@s gives 0x0018 with s. A key with no counted prefix gets 0xFFFF, and # does not
// count, so #5 is stored like a plain 5. An empty key gives an empty keyset, not a stroke without
// a character.
TEST(KeysetConversion, KeyFileKeysBecomeOneStroke)
{
    struct Row
    {
        QString key;
        QString expected;
    } rows[] = {
        {"~@s", keyset(0x0018, u's')},
        {"^a", keyset(0x0004, u'a')},
        {"#5", keyset(0xFFFF, u'5')},
        {"x", keyset(0xFFFF, u'x')},
        {"$@" + QString(QChar(0xF702)), keyset(0x0012, 0xF702)},
        {"?^b", keyset(0x0004, u'b')}, // unknown prefixes carry nothing
        {"", ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(views::KeyBindingFile::keysetOfKey(row.key), row.expected)
            << row.key.toStdString();
}

TEST(KeysetConversion, KeyFileKeepsOnlyTextFunctionsAndAnArraysFirstSelector)
{
    // One entry for each case: an array, of which the first selector counts; a selector that is
    // not a text function; a nested dictionary; a value that is not a string; an empty key; and
    // Escape as a character reference. XML 1.0 does not allow that last character even as a
    // reference, yet it has to be read.
    const QByteArray file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>^x</key><array><string>deleteForward:</string>"
        "<string>moveUp:</string></array>"
        "<key>^y</key><string>terminate:</string>"
        "<key>^z</key><dict><key>a</key><string>moveUp:</string></dict>"
        "<key>^w</key><integer>3</integer>"
        "<key></key><string>moveUp:</string>"
        "<key>&#x1B;</key><string>cancelOperation:</string>"
        "</dict></plist>";
    const views::KeyBindingFile::Result read = views::KeyBindingFile::bindingsFromData(file);
    // Entries that are left out are not errors. An error is reported for data that cannot be read
    // as a property list.
    EXPECT_TRUE(read.error.isEmpty());
    const views::KeyBindingDictionary expected = {
        {keyset(mod::control, u'x'), "deleteForward:"},
        {keyset(mod::none, 0x1B), "cancelOperation:"},
    };
    EXPECT_EQ(read.bindings, expected);
    EXPECT_FALSE(views::KeyBindingFile::bindingsFromData("not a plist").error.isEmpty());
}

// The table is read in both directions. Shift with a letter turns s into S and leaves the unit at
// 0x0010, while Shift with F5 or = has no capital to use and adds 0x0002, giving 0x0012.
TEST(KeysetConversion, MenuShortcutsCarryShiftInTheCapitalLetterOnly)
{
    struct Row
    {
        QKeySequence shortcut;
        QString expected;
    } rows[] = {
        {QKeySequence("Ctrl+S"), keyset(0x0010, u's')},
        {QKeySequence("Ctrl+Shift+S"), keyset(0x0010, u'S')},
        {QKeySequence("Ctrl+Shift+F5"), keyset(0x0012, 0xF708)},
        {QKeySequence("Ctrl+Alt+W"), keyset(0x0018, u'w')},
        {QKeySequence("Meta+Up"), keyset(0x0004, 0xF700)},
        {QKeySequence("F1"), keyset(0xFFFF, 0xF704)},
        {QKeySequence("Ctrl+Backspace"), keyset(0x0010, 0x7F)},
        {QKeySequence("Ctrl+Shift+="), keyset(0x0012, u'=')},
        {QKeySequence(), QString()},
    };
    for (const Row &row : rows) {
        const std::string text = row.shortcut.toString().toStdString();
        EXPECT_EQ(keysetOfShortcut(row.shortcut), row.expected) << text;
        // The way back must restore the same shortcut, with a capital read as Shift again. The
        // empty shortcut has no keyset to convert back.
        if (!row.expected.isEmpty()) {
            EXPECT_EQ(shortcutOfKeyset(row.expected), row.shortcut) << text;
        }
    }
}

TEST(KeysetConversion, ModifierUnitsAndFlags)
{
    // No modifiers is written as 0xFFFF and not as 0, and reading it back gives 0.
    EXPECT_EQ(modifierFlagToChar(0), mod::none);
    EXPECT_EQ(modifierFlagToChar(flag::command | flag::shift), 0x0012);
    // The keypad flag has no bit in the unit, so alone it counts as no modifier.
    EXPECT_EQ(modifierFlagToChar(flag::numericPad), mod::none);
    EXPECT_EQ(charToModifierFlag(mod::none), 0u);
    // 0x000C is 0x0004 for control plus 0x0008 for option.
    EXPECT_EQ(charToModifierFlag(0x000C), flag::control | flag::option);
}

TEST(KeysetConversion, HexFormKeepsControlAndPrivateUseUnits)
{
    const QString twoStrokes = keyset(0x0004, u'x', 0x0004, u's');
    // Four hex digits for each unit, so two strokes of two units make sixteen digits.
    EXPECT_EQ(toHex(twoStrokes), "0004007800040073");
    EXPECT_EQ(fromHex("0004007800040073"), twoStrokes);
    // 0xFFFF and 0xF700 are not ordinary text characters, and they must survive the trip through
    // the stored form unchanged.
    EXPECT_EQ(fromHex(toHex(keyset(0xFFFF, 0xF700))), keyset(0xFFFF, 0xF700));
    // A stroke takes eight digits, so the empty string, 4 digits and 10 digits fail on length. The
    // last three have the right length but hold a sign, a space and a g; number parsers often
    // accept a leading sign or space, so those two are checked on purpose.
    for (const char *bad : {"", "0010", "00100073ab", "+0100073", " 0100073", "0010007g"})
        EXPECT_FALSE(fromHex(QString::fromLatin1(bad))) << bad;
}

// Keys as the desktop and its menus name them; control characters without a key name keep the
// key table's own names.
TEST(KeyDisplayStrings, EventStringsOfTheKeyTable)
{
    using Vx5KeyDisplayStrings::displayStringFromEvent;
    // Flags print in the order Meta, Ctrl, Alt, Shift, where control shows as Meta and command as
    // Ctrl. A capital letter adds Shift by itself, as X does with no flags. Function keys count up
    // from F1 at 0xF704, so F35 is 34 further on, at 0xF726.
    struct Row
    {
        char16_t key;
        quint32 flags;
        QString expected;
    } rows[] = {
        {0x00, 0, "[nul]"},
        {0x03, 0, "Enter"},
        {0x08, 0, "Backspace"},
        {0x09, 0, "Tab"},
        {0x0D, 0, "Return"},
        {0x1A, 0, "[SUB]"},
        {0x1B, 0, "Esc"},
        {0x1F, 0, "[US]"},
        {0x20, 0, "Space"},
        {0x7F, 0, "Backspace"},
        {0xF700, 0, "Up"},
        {0xF703, 0, "Right"},
        {0xF704, 0, "F1"},
        {0xF726, 0, "F35"},
        {0xF727, 0, "Ins"},
        {0xF728, 0, "Del"},
        {0xF729, 0, "Home"},
        {0xF72A, 0, "[begin]"},
        {0xF72B, 0, "End"},
        {0xF72C, 0, "PgUp"},
        {0xF72D, 0, "PgDown"},
        {0xF739, 0, "Clear"},
        {0xF746, 0, "Help"},
        {u'x', 0, "X"},
        {u'X', 0, "Shift+X"},
        {u'x', flag::control | flag::shift | flag::option | flag::command, "Meta+Ctrl+Alt+Shift+X"},
        {0x00, flag::command, "Ctrl+[nul]"},
        {0xF702, flag::option, "Alt+Left"},
    };
    // The key is streamed as a number because many of these units cannot be printed.
    for (const Row &row : rows)
        EXPECT_EQ(displayStringFromEvent(row.key, row.flags), row.expected) << int(row.key);
}

TEST(KeyDisplayStrings, ShortcutStringsOfTheMenuOutlineAreTheMenusOwn)
{
    using Vx5KeyDisplayStrings::shortcutString;
    // The expected text is made by QKeySequence itself, so the outline has to follow the names the
    // menus use on the platform the test runs on.
    struct Row
    {
        char16_t key;
        quint32 flags;
        QKeySequence menus;
    } rows[] = {
        {u's', flag::command, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {u'S', flag::command, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {0xF708, flag::shift | flag::command, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5)},
        {u'k', flag::control | flag::option, QKeySequence(Qt::META | Qt::ALT | Qt::Key_K)},
        {0x0D, flag::command, QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {0xF72C, 0, QKeySequence(Qt::Key_PageUp)},
        {u'[', flag::command, QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
    };
    for (const Row &row : rows)
        EXPECT_EQ(shortcutString(row.key, row.flags), row.menus.toString(QKeySequence::NativeText))
            << int(row.key);
}

TEST(KeyDisplayStrings, KeysetCellsShowEachStrokeAndASpace)
{
    using Vx5KeyDisplayStrings::displayStringOfKeyset;
    // A space follows each stroke, so a cell with a single stroke also ends in one.
    EXPECT_EQ(displayStringOfKeyset(keyset(0x0004, u'x', 0x0004, u's')), "Meta+X Meta+S ");
    EXPECT_EQ(displayStringOfKeyset(keyset(0xFFFF, 0xF700)), "Up ");
    // A stroke is two units. Strings of one or three units cannot be split into strokes and come
    // back unchanged.
    EXPECT_EQ(displayStringOfKeyset("a"), "a");
    EXPECT_EQ(displayStringOfKeyset("ab "), "ab ");
}

TEST(KeysetConversion, TheUsersKeyBindingFileReplacesTheStandardTable)
{
    QTemporaryDir folder;
    const QString user = folder.filePath("DefaultKeyBinding.dict");
    // The file does not exist yet, so the standard table is returned.
    const views::KeyBindingDictionary standard = views::KeyBindingFile::readTextBindings(user);
    EXPECT_EQ(standard.value(keyset(mod::control, u'a')), "moveToBeginningOfParagraph:");
    EXPECT_EQ(standard.value(keyset(mod::none, 0x1B)), "cancelOperation:");
    EXPECT_EQ(standard.value(keyset(mod::none, 0x0D)), "insertNewline:");

    QFile file(user);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<plist version=\"1.0\"><dict><key>^a</key><string>moveToEndOfParagraph:</string>"
               "</dict></plist>");
    // Closing writes out the buffered text, which the reader needs since it opens the file by its
    // path.
    file.close();
    const views::KeyBindingDictionary mine = {
        {keyset(mod::control, u'a'), "moveToEndOfParagraph:"}};
    // The result is the file's one binding. The Escape and Return keys of the standard table are
    // gone.
    EXPECT_EQ(views::KeyBindingFile::readTextBindings(user), mine) << "not merged";

    // Replaces the content with a property list that breaks off in the middle. A user file that
    // exists but cannot be read gives no bindings at all, and the standard table does not step in
    // for it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<plist><dict><key>");
    file.close();
    // Made just before the read, so the one message counted comes from reading the broken file.
    LogCatcher log;
    EXPECT_TRUE(views::KeyBindingFile::readTextBindings(user).isEmpty());
    EXPECT_EQ(log.messages().size(), 1);
}
