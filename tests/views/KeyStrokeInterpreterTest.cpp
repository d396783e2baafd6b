/*
 * Checks how key events become strokes, how strokes are matched against a binding dictionary, and
 * where that dictionary comes from. A binding is keyed by the keyset of its stroke, or by two
 * keysets joined, so the tests build their dictionaries from the same keyset() as the strokes they
 * send. The interpreter tests pass strokes with a tick time to strokeArrived() and read the
 * decision it returns. A held stroke is state inside the interpreter, so the order of the calls
 * matters. The last test changes a provider that is shared by the whole process and puts it back.
 */
#include "views/KeyStrokeInterpreter.h"
#include "views/KeyBindingSource.h"

#include <gtest/gtest.h>

using namespace views;

namespace {
constexpr char16_t meta = modifierUnit::control;
const KeyStroke metaX{meta, u'x'};
const KeyStroke metaS{meta, u's'};
const KeyStroke plainA{modifierUnit::none, u'a'};

KeyBindingDictionary twoStrokeBindings()
{
    KeyBindingDictionary bindings;
    // The key is the two keysets put end to end, so metaX alone is only the beginning of a key.
    // That is the case in which a stroke has to be held.
    bindings.insert(metaX.keyset() + metaS.keyset(), QStringLiteral("moveToEndOfDocument:"));
    bindings.insert(KeyStroke{meta, u'e'}.keyset(), QStringLiteral("moveToEndOfParagraph:"));
    // The value is a row of digits and not a selector with a colon; a stroke bound this way is
    // handed to the platform instead of being performed.
    bindings.insert(KeyStroke{modifierUnit::command, u's'}.keyset(), QStringLiteral("120300"));
    return bindings;
}
} // namespace

TEST(KeyStroke, ModifierUnitsFollowTheKeyMapping)
{
    // No modifier gives 0xFFFF and not 0, so a test for single bits would wrongly find all of them
    // set.
    EXPECT_EQ(modifierUnitFor(Qt::NoModifier), 0xFFFF);
    EXPECT_EQ(modifierUnitFor(Qt::ShiftModifier), 0x0002);
    EXPECT_EQ(modifierUnitFor(Qt::MetaModifier), 0x0004);
    EXPECT_EQ(modifierUnitFor(Qt::AltModifier), 0x0008);
    EXPECT_EQ(modifierUnitFor(Qt::ControlModifier), 0x0010);
    // Units combine by OR: 0x0010 | 0x0002 = 0x0012, and below 0x0004 | 0x0008 = 0x000C.
    EXPECT_EQ(modifierUnitFor(Qt::ControlModifier | Qt::ShiftModifier), 0x0012);
    EXPECT_EQ(modifierUnitFor(Qt::MetaModifier | Qt::AltModifier), 0x000C);
    EXPECT_EQ(modifierUnitFor(Qt::KeypadModifier), 0xFFFF);
}

TEST(KeyStroke, CharactersIgnoreModifiersButShift)
{
    struct Row
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        char16_t expected;
    };
    // A control character in the event text is not taken as it stands: 0x18 on the X key gives x,
    // and 0x13 on S with Shift gives a capital S. Backtab comes out as a plain tab, an unknown key
    // falls back to its text, and Shift pressed alone gives 0.
    const Row rows[] = {
        {Qt::Key_A, Qt::NoModifier, "a", u'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", u'A'},
        {Qt::Key_X, Qt::MetaModifier, QString(QChar(0x18)), u'x'},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x13)), u'S'},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", u'!'},
        {Qt::Key_Up, Qt::NoModifier, "", keyCharacter::upArrow},
        {Qt::Key_F3, Qt::NoModifier, "", char16_t(0xF706)},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", keyCharacter::backspace},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", keyCharacter::tab},
        {Qt::Key_Return, Qt::ShiftModifier, "\r", keyCharacter::carriageReturn},
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x3042)), char16_t(0x3042)},
        {Qt::Key_Shift, Qt::ShiftModifier, "", 0},
    };
    for (const Row &row : rows)
        EXPECT_EQ(KeyStroke::fromKeyEvent(row.key, row.modifiers, row.text).character, row.expected)
            << row.key;
}

TEST(KeyStroke, ArrowsTurnAQuarterInVerticalLayout)
{
    using namespace keyCharacter;
    // A quarter turn counterclockwise: down, right, up, left and back to down. A character that is
    // no arrow, like the a below, passes through unchanged.
    EXPECT_EQ(rotatedForVerticalLayout(downArrow), rightArrow);
    EXPECT_EQ(rotatedForVerticalLayout(leftArrow), downArrow);
    EXPECT_EQ(rotatedForVerticalLayout(rightArrow), upArrow);
    EXPECT_EQ(rotatedForVerticalLayout(upArrow), leftArrow);
    EXPECT_EQ(rotatedForVerticalLayout(u'a'), u'a');
}

TEST(KeyStrokeInterpreter, TwoStrokeBindingHoldsTheFirstStroke)
{
    KeyStrokeInterpreter interpreter;
    const KeyBindingDictionary bindings = twoStrokeBindings();
    auto first = interpreter.strokeArrived(metaX, bindings, 100);
    EXPECT_EQ(first.kind, KeyStrokeInterpreter::Decision::HoldStroke);
    EXPECT_TRUE(interpreter.holdsStroke());
    auto second = interpreter.strokeArrived(metaS, bindings, 130);
    EXPECT_EQ(second.kind, KeyStrokeInterpreter::Decision::PerformCommand);
    EXPECT_EQ(second.command, "moveToEndOfDocument:");
    // Completing the binding also ends the hold, so the next stroke is matched from the start.
    EXPECT_FALSE(interpreter.holdsStroke());
}

TEST(KeyStrokeInterpreter, UnboundSecondStrokeReplaysBoth)
{
    KeyStrokeInterpreter interpreter;
    const KeyBindingDictionary bindings = twoStrokeBindings();
    interpreter.strokeArrived(metaX, bindings, 100);
    auto second = interpreter.strokeArrived(plainA, bindings, 110);
    // The first stroke was held back without any effect, so it has to be replayed before the
    // current one or it would be lost.
    EXPECT_EQ(second.kind, KeyStrokeInterpreter::Decision::ReplayHeldAndCurrent);
    EXPECT_FALSE(interpreter.holdsStroke());
}

TEST(KeyStrokeInterpreter, HeldStrokeExpiresAfterSixtyTicks)
{
    KeyStrokeInterpreter interpreter;
    interpreter.strokeArrived(metaX, twoStrokeBindings(), 0); // tick 0 is a valid time
    EXPECT_TRUE(interpreter.holdsStroke());
    // The limit is exclusive: the stroke came at tick 0, still counts after 60 ticks and has
    // expired after 61.
    EXPECT_FALSE(interpreter.heldStrokeExpired(60));
    EXPECT_TRUE(interpreter.heldStrokeExpired(61));
}

TEST(KeyStrokeInterpreter, SingleStrokesAndMenuTags)
{
    KeyStrokeInterpreter interpreter;
    const KeyBindingDictionary bindings = twoStrokeBindings();
    // This stroke is a whole key by itself and begins no longer one, so it is performed at once
    // without a hold.
    auto single = interpreter.strokeArrived({meta, u'e'}, bindings, 5);
    EXPECT_EQ(single.kind, KeyStrokeInterpreter::Decision::PerformCommand);
    EXPECT_EQ(single.command, "moveToEndOfParagraph:");
    // A menu shortcut is not a text command and never starts a hold.
    auto menu = interpreter.strokeArrived({modifierUnit::command, u's'}, bindings, 6);
    EXPECT_EQ(menu.kind, KeyStrokeInterpreter::Decision::HandToPlatform);
    // The time is recorded for a stroke handed to the platform too: it is 6, not the 5 of the
    // stroke before.
    EXPECT_EQ(interpreter.lastKeyinTime(), 6u);
}

TEST(KeyStrokeInterpreter, AtokUndoFixingLeavesTheStrokeStateAlone)
{
    KeyBindingDictionary bindings = twoStrokeBindings();
    bindings.insert(metaX.keyset() + plainA.keyset(), QStringLiteral("ATOKUndoFixing:"));
    KeyStrokeInterpreter interpreter;
    interpreter.strokeArrived(metaX, bindings, 1);
    auto decision = interpreter.strokeArrived(plainA, bindings, 2);
    EXPECT_EQ(decision.command, "ATOKUndoFixing:");
    // The same steps with moveToEndOfDocument: end the hold, but this command leaves the first
    // stroke held even though its binding was matched.
    EXPECT_TRUE(interpreter.holdsStroke());
}

TEST(KeyBindingSource, BuiltInSetUntilAProviderIsInstalled)
{
    const QString up = KeyStroke{modifierUnit::none, keyCharacter::upArrow}.keyset();
    EXPECT_EQ(KeyBindingSource::current().value(up), "moveUp:");
    // A provider replaces the built-in set and does not add to it: the two-stroke bindings have no
    // entry for the up arrow, so it is gone.
    KeyBindingSource::setProvider([] { return twoStrokeBindings(); });
    EXPECT_FALSE(KeyBindingSource::current().contains(up));
    // An empty provider brings the built-in set back. Without this step the tests that run later
    // in the process would see the wrong bindings.
    KeyBindingSource::setProvider({});
    EXPECT_EQ(KeyBindingSource::current().value(up), "moveUp:");
}
