// A file's ruled paper: the current record wins, a file of earlier versions with only the
// older record is converted, and every save writes both records.
#include "document/Vx5Document.h"
#include "fileio/PathHelpers.h"
#include "fileio/ResourceForkAttributes.h"
#include "pageview/Vx5RuledPaper.h"
#include "pageview/Vx6RuledPaper.h"
#include "support/FileTestHelpers.h"
#include "support/PlainDocumentFixture.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace {

// Checks which of a file's two ruled-paper records a document takes at opening and what a save
// writes back. openWith stores the chosen records beside a small text file and opens it; paperOf
// builds papers that differ in row count and fit flag, so a result shows which record it came
// from. The file's path is kept in the fixture because the save test reads the records from disk
// again.
class RuledPaperRecords : public PlainDocumentFixture
{
protected:
    // The file with the given ruled-paper records, valid for it, opened.
    Vx5Document *openWith(const std::optional<QByteArray> &current,
                          const std::optional<QByteArray> &older)
    {
        path = makeFile(QStringLiteral("ruled.txt"), "ruled text\n");
        OtherAttributeRecord other;
        // Digest and date are taken from the file just written, so that the record counts as valid
        // for it. Writing the file again afterwards would break that match.
        other.md5Digest = digestMD5For(filetest::readBytes(path));
        other.savedDate = QFileInfo(path).lastModified();
        other.ruledPaper2 = current;
        other.ruledPaper = older;
        EXPECT_FALSE(ResourceForkAttributes::saveOtherAttribute(path, other));
        Vx5Document *document = open(path);
        EXPECT_TRUE(document && waitUntilOpened({document}));
        return document;
    }
    static Vx6RuledPaper paperOf(int rows, bool fit)
    {
        Vx6RuledPaper paper(QStringLiteral("DejaVu Sans"), 15);
        paper.setDrawRuledPaper(true);
        paper.setFitToPage(fit);
        paper.setNumOfRows(rows);
        paper.setPaperType(Vx6RuledPaper::Boxes);
        return paper;
    }

    QString path;
};

TEST_F(RuledPaperRecords, TheCurrentRecordWinsOverTheOlderOne)
{
    // The records disagree on purpose, 7 rows with fit on against 3 rows with fit off, so a
    // mixture of the two would show as well.
    Vx5Document *document =
        openWith(paperOf(7, true).archive(), Vx5RuledPaper(paperOf(3, false)).archive());
    ASSERT_TRUE(document);
    EXPECT_EQ(document->ruledPaper().numOfRows(), 7);
    EXPECT_TRUE(document->ruledPaper().fitToPage());
}

TEST_F(RuledPaperRecords, AnOlderRecordAloneIsConvertedKeepingItsFitFlag)
{
    Vx5Document *document = openWith(std::nullopt, Vx5RuledPaper(paperOf(3, false)).archive());
    ASSERT_TRUE(document);
    const Vx6RuledPaper paper = document->ruledPaper();
    EXPECT_TRUE(paper.drawRuledPaper());
    // The flag was archived as off and must stay off; if fit were on, the stored 3 rows would no
    // longer decide the page.
    EXPECT_FALSE(paper.fitToPage());
    EXPECT_EQ(paper.numOfRows(), 3);
    EXPECT_EQ(paper.paperType(), Vx6RuledPaper::Boxes);
    EXPECT_EQ(paper.baseFontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_DOUBLE_EQ(paper.baseFontSize(), 15);
}

TEST_F(RuledPaperRecords, ASaveWritesBothRecords)
{
    Vx5Document *document = openWith(paperOf(5, false).archive(), std::nullopt);
    ASSERT_TRUE(document);
    document->setDocumentEdited(true);
    bool saved = false;
    // The callback sets saved through a reference to a local variable, and the assertion follows
    // at once, so this save must report before the call returns.
    document->saveDocument(false, true, false, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved) << alertTitles().join(QLatin1Char('\n')).toStdString();
    const auto other = ResourceForkAttributes::loadOtherAttribute(path);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->ruledPaper2);
    ASSERT_TRUE(other->ruledPaper);
    const auto current = Vx6RuledPaper::unarchive(*other->ruledPaper2);
    const auto older = Vx5RuledPaper::unarchive(*other->ruledPaper);
    ASSERT_TRUE(current);
    ASSERT_TRUE(older);
    // The file began with the current record alone, so the older one found here was made by the
    // save, from the same 5 rows.
    EXPECT_EQ(current->numOfRows(), 5);
    EXPECT_EQ(older->numOfRows(), 5);
    EXPECT_FALSE(older->fitToPage());
    EXPECT_TRUE(older->drawRuledPaper());
}

TEST_F(RuledPaperRecords, AMissingFontBecomesTheSystemFontOfFourteenPoints)
{
    Vx6RuledPaper paper = paperOf(4, true);
    paper.setBaseFontName(QStringLiteral("No Such Font Family 1234"));
    // 30 differs from the expected 14, which shows that the size is replaced together with the
    // missing family.
    paper.setBaseFontSize(30);
    Vx5Document *document = openWith(paper.archive(), std::nullopt);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->ruledPaper().baseFontName(),
              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_DOUBLE_EQ(document->ruledPaper().baseFontSize(), 14);
}

} // namespace
