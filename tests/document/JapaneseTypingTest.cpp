// Japanese typed into a narrow document under the line-breaking rules, as a user types it: keys
// and input-method commits into the window's text view, then what the view paints.
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "support/EditorFixture.h"
#include "support/TextViewInk.h"
#include "views/DocumentWidthUnits.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>

#include <cmath>

using platform::Range;

namespace {

constexpr qreal padding = platform::TextContainer::DefaultLineFragmentPadding;

class JapaneseTyping : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        auto &defaults = platform::UserDefaults::standard();
        defaults.setBool(QStringLiteral("Vx5PlainText"), true);
        defaults.setInteger(QStringLiteral("Vx5WordwrappingMode"), 1);
        defaults.setInteger(QStringLiteral("Vx5DocWidthType"), 0);
        defaults.setObject(QStringLiteral("Vx5PlainFontName"),
                           QStringLiteral("Noto Sans Mono CJK JP"));
        document = Vx5Document::openUntitled(false, nullptr);
        ASSERT_TRUE(document && document->splitView());
        view = document->splitView()->firstTextView();
        ASSERT_TRUE(view);
        QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
        font.setPixelSize(20);
        view->layoutManager()->setFont(font);
        view->setFocus();
    }

    void typeKey(const QString &character)
    {
        QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, character, Qt::NoModifier);
    }
    void commitFromInputMethod(const QString &text)
    {
        QInputMethodEvent preedit(text, {});
        QApplication::sendEvent(view, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(view, &commit);
    }

    // A document width of that many characters, as the width sheet stores it, measured in
    // the cell of the text as laid out.
    void setWidthInCharacters(int characters)
    {
        const QVector<QRectF> first = view->layoutManager()->rectsForCharacterRange(Range{0, 1});
        ASSERT_EQ(first.size(), 1);
        cell = first[0].width();
        const views::DocumentWidthUnits units{padding, cell, 3, 1};
        const float width = float(units.storedWidth(characters));
        document->splitView()->changeDocumentWidth(width, 0);
        document->setDocWidth(width);
        EditorFixture::settle();
    }

    QStringList lineTexts() const
    {
        QStringList lines;
        view->layoutManager()->enumerateLineFragments(
            Range{0, document->string().size()}, [&](const platform::LineFragment &fragment) {
                lines << document->string().mid(fragment.characterRange.location,
                                                fragment.characterRange.length);
                return true;
            });
        return lines;
    }

    // Columns of the painted view right of the text's right end that are not background.
    int inkColumnsPastTheLineEnd()
    {
        view->setSelectedRange(Range{0, 0}); // the caret away from the line ends
        return textviewink::columnsPastTheLineEnd(view, view->viewport()->grab().toImage());
    }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
    qreal cell = 0;
};

TEST_F(JapaneseTyping, FiveCharacterLinesKeepTheHangingCellInsideTheView)
{
    commitFromInputMethod(QStringLiteral("あいうえお"));
    setWidthInCharacters(5);
    typeKey(QStringLiteral("。"));
    commitFromInputMethod(QStringLiteral("かきくけこさ"));
    typeKey(QStringLiteral("。"));
    commitFromInputMethod(QStringLiteral("たち「つ」くカーキ"));
    EditorFixture::settle();

    EXPECT_EQ(document->string(), QStringLiteral("あいうえお。かきくけこさ。たち「つ」くカーキ"));
    EXPECT_EQ(lineTexts().join(u'|'),
              QStringLiteral("あいうえお。|かきくけこ|さ。たち|「つ」く|カーキ"));
    ASSERT_GT(view->viewport()->width(), view->layoutManager()->textContainer()->width() + 40);
    EXPECT_EQ(inkColumnsPastTheLineEnd(), 0);
}

} // namespace
