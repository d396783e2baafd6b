// Undo steps of typing in a real editing text view, with the keys delivered as a busy editor
// gets them: all queued before the event loop turns, or sent one after another without a
// turn between them. Ctrl+Z then undoes step by step; each line typed is a step of its own.
#include "SplitViewTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using platform::Range;

namespace {

// One user input: a key, or a click at the start of the text.
struct Input
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    bool clickAtStart = false;
};

// Letters type themselves; ← → move, ⌫ ⌦ delete, ⏎ is Return, ⎘ is Ctrl+V, ◂ a click at the
// start of the text.
QVector<Input> inputsOf(const QString &script)
{
    QVector<Input> inputs;
    for (const QChar c : script) {
        switch (c.unicode()) {
        case u'←':
            inputs.append(Input{Qt::Key_Left});
            break;
        case u'→':
            inputs.append(Input{Qt::Key_Right});
            break;
        case u'⌫':
            inputs.append(Input{Qt::Key_Backspace});
            break;
        case u'⌦':
            inputs.append(Input{Qt::Key_Delete});
            break;
        case u'⏎':
            inputs.append(Input{Qt::Key_Return, {}, QStringLiteral("\r")});
            break;
        case u'⎘':
            inputs.append(Input{Qt::Key_V, Qt::ControlModifier});
            break;
        case u'◂':
            inputs.append(Input{Qt::Key_unknown, Qt::NoModifier, {}, true});
            break;
        default:
            inputs.append(Input{Qt::Key(c.toUpper().unicode()), {}, QString(c)});
        }
    }
    return inputs;
}

QPoint startOfText(Vx5TextView *view)
{
    return view->geometry().containerToViewport(view->insertionPointRect(0).center()).toPoint();
}

std::unique_ptr<QMouseEvent> click(QEvent::Type type, Vx5TextView *view)
{
    const QPoint at = startOfText(view);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    return std::make_unique<QMouseEvent>(type, at, view->viewport()->mapToGlobal(at),
                                         Qt::LeftButton, held, Qt::NoModifier);
}

// Every input queued before the loop turns once, as keys typed ahead while the editor was busy.
void postAll(Vx5TextView *view, const QVector<Input> &inputs)
{
    for (const Input &input : inputs) {
        if (input.clickAtStart) {
            QCoreApplication::postEvent(view->viewport(),
                                        click(QEvent::MouseButtonPress, view).release());
            QCoreApplication::postEvent(view->viewport(),
                                        click(QEvent::MouseButtonRelease, view).release());
            continue;
        }
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(
                view, new QKeyEvent(type, input.key, input.modifiers, input.text));
    }
    QCoreApplication::processEvents();
}

// Every input sent at once, one after another, with no turn of the loop between them.
void sendAll(Vx5TextView *view, const QVector<Input> &inputs)
{
    for (const Input &input : inputs) {
        if (input.clickAtStart)
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, startOfText(view));
        else if (input.text.size() == 1 && input.text.at(0).isLetterOrNumber())
            QTest::keyClicks(view, input.text);
        else
            QTest::keyClick(view, input.key, input.modifiers);
    }
    QCoreApplication::processEvents();
}

struct UndoCase
{
    const char *script;
    QStringList textAfterEachUndo; // first the text the script leaves, last the text before it
};

const UndoCase undoCases[] = {
    {"abc", {"abc", ""}},
    {"abc←←X", {"aXbc", "abc", ""}},
    {"abc⌫⌫d", {"ad", "a", "abc", ""}},
    {"ab⌫cd⌫", {"ac", "acd", "a", "ab", ""}},
    {"one⏎two⏎", {"one\ntwo\n", "one\n", ""}},
    {"one⏎two⏎three⏎four",
     {"one\ntwo\nthree\nfour", "one\ntwo\nthree\n", "one\ntwo\n", "one\n", ""}},
    {"ab⏎⏎cd", {"ab\n\ncd", "ab\n\n", "ab\n", ""}},
    {"ab⏎⌫⌫c", {"ac", "a", "ab\n", ""}},
    {"one⎘two", {"onePtwo", "oneP", "one", ""}},
    {"ab◂cd", {"cdab", "ab", ""}},
    {"ab→cd", {"abcd", "ab", ""}},
    {"x⌫⌫", {"", "x", ""}},
    {"ab←←⌦⌦c", {"c", "", "ab", ""}},
    {"one⏎tw⌫wo⏎←←←⌫⎘ree",
     {"one\nPreewo\n", "one\nPwo\n", "one\nwo\n", "one\ntwo\n", "one\nt", "one\ntw", "one\n", ""}},
};

enum class Delivery { Posted, Sent };

void expectUndoSteps(Delivery delivery)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("P"));
    for (const UndoCase &c : undoCases) {
        FakeDocument document;
        document.indent = false;
        SplitViewWindow window(QString(), &document);
        Vx5TextView *view = window.textView();
        const QVector<Input> inputs = inputsOf(QString::fromUtf8(c.script));
        delivery == Delivery::Posted ? postAll(view, inputs) : sendAll(view, inputs);
        QStringList seen{view->string()};
        while (document.undo.canUndo()) {
            QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::processEvents();
            seen.append(view->string());
            if (seen.size() > 20)
                break;
        }
        const QString separator = QStringLiteral(" | ");
        EXPECT_EQ(seen.join(separator).toStdString(),
                  c.textAfterEachUndo.join(separator).toStdString())
            << c.script << (delivery == Delivery::Posted ? " posted" : " sent");
    }
}

} // namespace

TEST(Vx5TextViewUndoGrouping, KeysQueuedBeforeTheLoopTurnsUndoInUserSteps)
{
    expectUndoSteps(Delivery::Posted);
}

TEST(Vx5TextViewUndoGrouping, KeysSentWithoutALoopTurnUndoInUserSteps)
{
    expectUndoSteps(Delivery::Sent);
}

TEST(Vx5TextViewUndoGrouping, RedoReplaysTheStepsInOrder)
{
    SplitViewWindow window;
    Vx5TextView *view = window.textView();
    postAll(view, inputsOf(QStringLiteral("abc←←X")));
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->string(), QString());
    window.document().undo.redo();
    EXPECT_EQ(view->string(), QStringLiteral("abc"));
    window.document().undo.redo();
    EXPECT_EQ(view->string(), QStringLiteral("aXbc"));
}
