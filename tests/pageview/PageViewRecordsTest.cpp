// A file whose records ask for page view opens on pages, with the paper's margins from the
// records when they leave room for text and the shared margins when they don't.
#include "document/Vx5Document.h"
#include "fileio/PathHelpers.h"
#include "fileio/ResourceForkAttributes.h"
#include "pageview/PageStrip.h"
#include "pageview/PrintInfo.h"
#include "pageview/Vx5SharedPrintInfo.h"
#include "support/EditorFixture.h"
#include "support/FileTestHelpers.h"
#include "support/RowNames.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QFileInfo>

namespace {

struct MarginsCase
{
    const char *name;
    // In points, like the paper size set in the test.
    double left, top, right, bottom;
    bool applied;
    bool recordKept = true; // the reader drops a record with values out of range altogether
};

class PageViewRecords : public EditorFixture, public ::testing::WithParamInterface<MarginsCase>
{
};

TEST_P(PageViewRecords, MarginsFromTheFile)
{
    const MarginsCase &row = GetParam();
    const QString path = makeFile(QStringLiteral("paged.txt"), "some text\n");
    OtherAttributeRecord other;
    // The digest and the date are taken from the file as written, so the record fits the contents
    // it is stored with.
    other.md5Digest = digestMD5For(filetest::readBytes(path));
    other.savedDate = QFileInfo(path).lastModified();
    DocumentAttributeRecord document;
    document.viewMode = 1;
    document.paperSize = QSizeF(595, 842);
    document.leftMargin = row.left;
    document.topMargin = row.top;
    document.rightMargin = row.right;
    document.bottomMargin = row.bottom;
    // A save answers a false value when it succeeds; a failed one ends the test before the file is
    // opened.
    ASSERT_FALSE(ResourceForkAttributes::saveOtherAttribute(path, other));
    ASSERT_FALSE(ResourceForkAttributes::saveDocumentAttribute(path, document));

    Vx5Document *opened = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(waitUntilOpened({opened}));
    const QMarginsF expected = row.applied ? QMarginsF(row.left, row.top, row.right, row.bottom)
                                           : Vx5SharedPrintInfo::shared().margins();
    EXPECT_EQ(opened->pageMargins(), expected);
    // A dropped record takes its view mode with it, so the file opens in the window view and has
    // no strip to check.
    if (!row.recordKept) {
        EXPECT_EQ(opened->docWindowType(), 0);
        return;
    }
    ASSERT_TRUE(opened->pageStrip());
    EXPECT_EQ(opened->docWindowType(), 1);
    EXPECT_TRUE(opened->splitView()->firstTextView()->containerPlacement());
    // The strip lays pages out in the layout's units.
    EXPECT_EQ(opened->pageStrip()->margins(),
              expected * pageview::PrintInfo::layoutUnitsPerPoint());
}

// The paper is 595 by 842 points. Margins of 300 and 290 leave 595 - 590 = 5 across, and 420 and
// 410 leave 842 - 830 = 12 down, too little for text; those records are kept, so pages still open,
// with the shared margins. A negative or endless value drops the whole record.
const MarginsCase marginsCases[] = {
    {"sound margins apply", 36, 48, 30, 60, true},
    {"a negative margin keeps the defaults", -10, 48, 30, 60, false, false},
    {"too little room across keeps the defaults", 300, 48, 290, 60, false},
    {"too little room down keeps the defaults", 36, 420, 30, 410, false},
    {"an endless margin keeps the defaults", std::numeric_limits<double>::infinity(), 48, 30, 60,
     false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, PageViewRecords, ::testing::ValuesIn(marginsCases),
                         vxtest::RowNameField());

} // namespace
