// What the window shows after keys typed into wrapped Japanese text and at the end of a long
// line: a keystroke repaints only what it changed, so the pixels on screen after each key must be
// the ones a whole repaint of the view draws.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/RowNames.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

using platform::Range;

namespace {

struct Key
{
    Qt::Key key;
    const char *text;
};

const Key typed{Qt::Key_unknown, "あ"};
const Key backspace{Qt::Key_Backspace, ""};
const Key newline{Qt::Key_Return, "\r"};

QString japaneseLines(int count)
{
    const QString piece = QStringLiteral("日本語の文章を組むときは、行頭と行末の規則に従う。");
    QString text;
    for (int line = 0; line < count; ++line) {
        const int length = 10 + (line * 37) % 121;
        for (int i = 0; i < length; ++i)
            text += piece[i % piece.size()];
        text += QLatin1Char('\n');
    }
    return text;
}

struct RepaintCase
{
    const char *name;
    QString text;
    qsizetype caret; // from the start; negative: from the end
    std::vector<Key> keys;
};

std::vector<RepaintCase> cases()
{
    const QString lines = japaneseLines(60);
    const qsizetype wrapped =
        lines.indexOf(QLatin1Char('\n'), lines.indexOf(QLatin1Char('\n')) + 1) + 40;
    const QString longLine =
        QString(QStringLiteral("吾輩は猫である。名前はまだ無い。")).repeated(1500) +
        QStringLiteral("\n");
    return {
        {"TypingInAWrappedLine", lines, wrapped, {typed, typed, typed, backspace, typed}},
        {"BackspaceJoinsLines",
         lines,
         lines.indexOf(QLatin1Char('\n')) + 1,
         {backspace, backspace, typed}},
        {"ReturnSplitsAWrappedLine", lines, wrapped, {newline, typed, backspace, backspace}},
        {"TypingAtTheEndOfALongLine", longLine, -1, {typed, typed, backspace, newline, typed}},
    };
}

class KeystrokeRepaint : public EditorFixture, public testing::WithParamInterface<RepaintCase>
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        auto &defaults = platform::UserDefaults::standard();
        defaults.setBool(QStringLiteral("Vx5PlainText"), true);
        defaults.setInteger(QStringLiteral("Vx5WordwrappingMode"), 1);
    }

    Vx5TextView *open(const QString &name, const QString &text)
    {
        Vx5Document *document = Vx5DocumentController::sharedDocumentController()->openFile(
            makeFile(name, text.toUtf8()), nullptr);
        if (!document || !document->splitView())
            return nullptr;
        Vx5TextView *view = document->splitView()->firstTextView();
        view->window()->activateWindow();
        view->setFocus();
        settle();
        return view;
    }

    static void press(Vx5TextView *view, const Key &key)
    {
        QTest::sendKeyEvent(QTest::Click, view, key.key, QString::fromUtf8(key.text),
                            Qt::NoModifier);
        settle();
    }

    // What the window's backing store holds for the view's viewport.
    static QImage onScreen(QWidget *viewport)
    {
        QWidget *window = viewport->window();
        const QPoint at = viewport->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    static QImage wholeRepaint(QWidget *viewport)
    {
        return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_P(KeystrokeRepaint, ScreenShowsWhatAWholeRepaintDraws)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "reads the offscreen platform's window pixels";
    const RepaintCase &c = GetParam();
    Vx5TextView *view = open(QStringLiteral("typed.txt"), c.text);
    ASSERT_TRUE(view);
    const qsizetype length = view->string().size();
    const qsizetype caret = c.caret >= 0 ? c.caret : length + c.caret;
    view->setSelectedRange(Range{caret, 0});
    view->scrollRangeToVisible(Range{caret, 0});
    // The caret blinks on its own timer: a blink may have been decided but not yet painted when
    // the two images are taken, so each check waits for them to agree. A part of the view a key
    // left unpainted never catches up, so the wait still fails then.
    const auto screenMatches = [view] {
        return onScreen(view->viewport()) == wholeRepaint(view->viewport());
    };
    ASSERT_TRUE(eventually(screenMatches));
    for (size_t i = 0; i < c.keys.size(); ++i) {
        press(view, c.keys[i]);
        EXPECT_TRUE(eventually(screenMatches)) << "after key " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeystrokeRepaint, testing::ValuesIn(cases()),
                         vxtest::RowNameField());

} // namespace
