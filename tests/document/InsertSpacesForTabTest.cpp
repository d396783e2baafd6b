// "Insert spaces for Tab": the Tab key typed into a document with the setting on leaves spaces
// that reach the same tab stop a tab would, and one Undo takes them back, in plain and rich text.
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/EditorFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QTest>

using platform::Range;

namespace {

struct TabCase
{
    const char *name;
    bool plainText;
};

class InsertSpacesForTab : public EditorFixture, public ::testing::WithParamInterface<TabCase>
{
protected:
    // A new document in the active window, made with the setting on or off, holding "ab".
    Vx5TextView *typeIntoNewDocument(bool spacesForTab)
    {
        auto &defaults = platform::UserDefaults::standard();
        defaults.setBool(QStringLiteral("Vx5PlainText"), GetParam().plainText);
        defaults.setBool(QStringLiteral("Vx5_InsertSpacesForTab"), spacesForTab);
        Vx5Document *document = openInActiveWindow();
        if (!document)
            return nullptr;
        Vx5TextView *view = document->splitView()->firstTextView();
        QTest::keyClicks(view, QStringLiteral("ab"));
        view->breakUndoCoalescing();
        return view;
    }
    static qreal caretX(Vx5TextView *view)
    {
        return view->layoutManager()
            ->insertionPointRectForCharacterIndex(view->selectedRange().location)
            .x();
    }
};

TEST_P(InsertSpacesForTab, TheTabKeyLeavesSpacesToTheNextStop)
{
    Vx5TextView *withTab = typeIntoNewDocument(false);
    ASSERT_TRUE(withTab);
    QTest::keyClick(withTab, Qt::Key_Tab);
    ASSERT_EQ(withTab->textStorage()->string(), QStringLiteral("ab\t"));
    const qreal tabStop = caretX(withTab);

    Vx5TextView *view = typeIntoNewDocument(true);
    ASSERT_TRUE(view);
    QTest::keyClick(view, Qt::Key_Tab);
    const QString text = view->textStorage()->string();
    ASSERT_TRUE(text.startsWith(QStringLiteral("ab ")));
    EXPECT_FALSE(text.contains(u'\t'));
    EXPECT_EQ(text.mid(2), QString(text.size() - 2, u' '));
    EXPECT_EQ(view->selectedRange(), (Range{text.size(), 0}));
    const qreal spaceWidth = QFontMetricsF(view->layoutManager()->font()).horizontalAdvance(u' ');
    EXPECT_NEAR(caretX(view), tabStop, spaceWidth / 2 + 0.01);

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->textStorage()->string(), QStringLiteral("ab"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, InsertSpacesForTab,
                         ::testing::Values(TabCase{"plainText", true}, TabCase{"richText", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
