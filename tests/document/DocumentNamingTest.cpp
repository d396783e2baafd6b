// Untitled names, their numbering by run and by day, and the names of document types.
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"

// Makes untitled documents under chosen settings and compares the names they get.
// Vx5NewDocumentNameType picks the scheme: 0 counts on within the run, while 2 joins the date and
// a three-digit count kept in Vx6UntitleTodayDate and Vx6UntitleTodayNum. Settings take effect
// when a name is given, so tests write them before they open or rename a document. SetUp switches
// the .txt extension off, so a suffix appears only where a test brings it about. The last test
// stands apart and checks the names of type codes.
class DocumentNaming : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        defaults().setBool(QStringLiteral("Vx5AppendTxtExtension"), false);
    }
    platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
};

TEST_F(DocumentNaming, RunNumberedNamesStartPlainAndCountOn)
{
    defaults().setInteger(QStringLiteral("Vx5NewDocumentNameType"), 0);
    Vx5Document *first = Vx5Document::openUntitled(false, nullptr);
    Vx5Document *second = Vx5Document::openUntitled(false, nullptr);
    // Tests that ran earlier in the process may have used up numbers, so the checks count from
    // whatever the first document gets.
    const quint32 firstNumber = first->untitledDocNumber();
    ASSERT_EQ(second->untitledDocNumber(), firstNumber + 1);
    // Number 1 shows as the bare "Untitled" and number 2 as "Untitled 2"; the bare form can be
    // checked only when this document happens to be the first.
    if (firstNumber == 1) {
        EXPECT_EQ(first->displayName(), QStringLiteral("Untitled"));
    }
    EXPECT_EQ(second->displayName(), QStringLiteral("Untitled %1").arg(firstNumber + 1));
    second->close();
    settle();
    Vx5Document *third = Vx5Document::openUntitled(false, nullptr);
    EXPECT_EQ(third->untitledDocNumber(), firstNumber + 2); // closing does not reuse numbers
}

TEST_F(DocumentNaming, DailyNamesCountWithinOneDateOnly)
{
    defaults().setInteger(QStringLiteral("Vx5NewDocumentNameType"), 2);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    struct Row
    {
        const char *what;
        QDateTime storedDate;
        // The last count used, not the next one: 4 under today's date gives "-005", while 9 under
        // another date is dropped and counting starts again at "-001".
        qint64 storedCount;
        QString expected;
    };
    const QDateTime now = QDateTime::currentDateTime();
    // The empty date in the first row is an invalid QDateTime and stands for a setting that holds
    // no date yet.
    const Row rows[] = {
        {"first of the day", {}, 0, today + "-001"},
        {"same day", now, 4, today + "-005"},
        {"yesterday", now.addDays(-1), 9, today + "-001"},
        // Same day of the year, one year earlier: a different date all the same.
        {"a year ago", now.addYears(-1), 9, today + "-001"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Both values are written in each pass, so no row depends on the count that the row before
        // left behind.
        defaults().setDate(QStringLiteral("Vx6UntitleTodayDate"), row.storedDate);
        defaults().setInteger(QStringLiteral("Vx6UntitleTodayNum"), row.storedCount);
        Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
        EXPECT_EQ(document->displayName(), row.expected);
    }
}

TEST_F(DocumentNaming, PlainUntitledNameGetsTxtOnlyWhenAsked)
{
    // Date names such as "2001-02-03-001" hold no dot, so a dot in the name can come only from an
    // extension.
    defaults().setInteger(QStringLiteral("Vx5NewDocumentNameType"), 2);
    defaults().setBool(QStringLiteral("Vx5AppendTxtExtension"), true);
    Vx5Document *withTxt = Vx5Document::openUntitled(false, nullptr);
    EXPECT_TRUE(withTxt->displayName().endsWith(QStringLiteral(".txt")));
    defaults().setBool(QStringLiteral("Vx5AppendTxtExtension"), false);
    Vx5Document *without = Vx5Document::openUntitled(false, nullptr);
    EXPECT_FALSE(without->displayName().contains(QLatin1Char('.')));
}

TEST_F(DocumentNaming, ChangeToUntitledKeepsTheExtensionAndMarksEdited)
{
    defaults().setInteger(QStringLiteral("Vx5NewDocumentNameType"), 2);
    Vx5Document *document =
        Vx5Document::openDocumentWithPath(makeFile(QStringLiteral("page.html")), nullptr);
    // Cuts the document off from its file: there is no file name left to revert to, and the new
    // name keeps ".html" although the .txt setting is off.
    document->changeToUntitledDocument();
    EXPECT_TRUE(document->isUntitled());
    EXPECT_TRUE(document->revertFileName().isEmpty());
    EXPECT_TRUE(document->displayName().endsWith(QStringLiteral(".html")));
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST(DocumentTypeName, EveryCodeHasItsName)
{
    // The codes -1 and 5 check the fallback, on the negative and on the positive side.
    const QHash<int, QString> expected = {
        {-2, "Rich Text (RTF)"},      {-3, "Rich Text with Graphics"},
        {-4, "HTML Document"},        {-5, "SimpleText Document"},
        {-6, "Vellox4.0 Document"},   {-7, "Plain Text"},
        {-8, "MS Word Document"},     {-9, "Text Clipping"},
        {-10, "MS Word XML"},         {-11, "Rich Text (HTML)"},
        {-12, "Web Archive"},         {-13, "MS Word 2007"},
        {-14, "Open Document"},       {-1, "Unknown Document Type"},
        {5, "Unknown Document Type"},
    };
    // A QHash has no fixed order, so the code is added to the message to tell which entry failed.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(documentTypeName(it.key(), false), it.value()) << it.key();
}
