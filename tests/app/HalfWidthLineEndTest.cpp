// A Shift_JIS file opened under the Japanese line-breaking rules, with the document width set
// beforehand to five characters and the cell kept for a hanging one: its second line has
// half-width kana after a space, and the line must break before them.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/FileTestHelpers.h"
#include "support/RowNames.h"
#include "support/TextViewInk.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QImage>
#include <QTest>

using platform::defaults;
using platform::Range;

namespace {

// Runs the same check once for each document width. SetUp writes the settings, openFixture opens
// the file under them, and lines reads the finished layout back as strings.
class HalfWidthLineEnd : public EditorFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        defaults().setInteger(QStringLiteral("Vx5StartUpMode"), 0);
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        defaults().setInteger(QStringLiteral("Vx5ShowInvisibles"), 0);
        defaults().setString(QStringLiteral("Vx5PlainFontName"),
                             QStringLiteral("Noto Sans Mono CJK JP"));
        defaults().setDouble(QStringLiteral("Vx5PlainFontSize"), 16.0);
        defaults().setInteger(QStringLiteral("Vx5WordwrappingMode"), 1);
        defaults().setInteger(QStringLiteral("Vx5DocWidthType"), 0); // fixed
        // The width is the test parameter, so nothing else differs between the runs.
        defaults().setInteger(QStringLiteral("Vx5DocWidth"), GetParam());
    }

    Vx5Document *openFixture()
    {
        // The stored bytes are written to a file of the fixture's own, so they reach the editor
        // undecoded and the stored copy is not the one opened.
        const QString path = makeFile(QStringLiteral("kana.txt"),
                                      filetest::readBytes(QStringLiteral(
                                          VX_TEST_DATA_DIR "/app/session-shift_jis-crlf.txt")));
        Vx5DocumentController::sharedDocumentController()->applicationOpenFiles({path});
        if (!eventually([&] { return Vx5Document::documentForPath(path) != nullptr; }))
            return nullptr;
        // The document can be found before the work queued by its opening is done, so that work
        // runs first.
        eventloopwaits::queuedEventsHandled();
        return Vx5DocumentController::sharedDocumentController()->currentDocument();
    }

    // Gives one string for each laid out line, not for each paragraph. A line that ends its
    // paragraph keeps the \n, while a wrapped one has none.
    static QStringList lines(Vx5Document *document)
    {
        QStringList lines;
        const QString text = document->string();
        document->splitView()->firstTextView()->layoutManager()->enumerateLineFragments(
            Range{0, text.size()}, [&](const platform::LineFragment &fragment) {
                lines << text.mid(fragment.characterRange.location, fragment.characterRange.length);
                return true;
            });
        return lines;
    }
};

} // namespace

TEST_P(HalfWidthLineEnd, HalfWidthKanaAfterASpaceGoDownAndNothingIsPaintedPastTheLineEnd)
{
    Vx5Document *document = openFixture();
    ASSERT_TRUE(document);
    // Settles the decoding first, so that a failure further down can only concern layout.
    ASSERT_EQ(document->string(), QStringLiteral("日本語のテキスト\nかな　カナ ｶﾅ\n最後の行\n"));
    ASSERT_EQ(document->wordWrappingMode(), 1);
    Vx5TextView *view = document->splitView()->firstTextView();
    document->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(document->window()));
    eventloopwaits::queuedEventsHandled();

    const QString shown = lines(document).join(u'|');
    // The second paragraph takes five full cells, half a cell for the space and one for the two
    // kana, 6.5 in all. With six cells at 128, that is about 138.7, just over the widest value
    // tested. The bars show that the break falls after the space and nowhere else.
    EXPECT_TRUE(shown.contains(QStringLiteral("|かな　カナ |ｶﾅ\n|"))) << qPrintable(shown);
    view->setSelectedRange(Range{0, 0}); // the caret away from the line ends
    // Looks at painted pixels as well, since a correct break alone does not show that no ink
    // crosses the line end.
    EXPECT_EQ(textviewink::columnsPastTheLineEnd(view, textviewink::shotWithoutCaret(view)), 0);
}

// 128 points of text is six cells of the font; a little less, and a little more.
INSTANTIATE_TEST_SUITE_P(Widths, HalfWidthLineEnd, ::testing::Values(126, 128, 130, 138),
                         [](const ::testing::TestParamInfo<int> &info) {
                             // Test names may hold only letters, digits and underscores, so 126
                             // becomes width126.
                             return "width" + std::to_string(info.param);
                         });
