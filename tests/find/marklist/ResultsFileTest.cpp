// Saving the mark list as a results file through the Save button: the exact bytes of plain
// text, the path lines read back by the Ctrl+click pattern, RTF, the format remembered, files
// that cannot be read any more, and a write that fails leaving the old file whole.
#include "MarkListTestSupport.h"

#include "document/Vx5Document.h"
#include "fileio/ResourceForkAttributes.h"
#include "find/marklist/MarkListResults.h"
#include "find/marklist/MarkListSavePanel.h"
#include "platform/FinderInfo.h"
#include "platform/Regex.h"
#include "platform/UserDefaults.h"
#include "support/FileTestHelpers.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using platform::Range;

class ResultsFile : public MarkListFixture
{
protected:
    // MarkListSavePanel keeps its responder in static state, and the lambda set by
    // saveThroughButton holds this fixture's address. It is cleared before the base class tears
    // down, so nothing can call into a fixture that is gone.
    void TearDown() override
    {
        MarkListSavePanel::setResponder(nullptr);
        MarkListFixture::TearDown();
    }
    // Clicks Save; the panel is answered with the path and type given.
    void saveThroughButton(const QString &path, int saveType)
    {
        // The path and type are captured by value because the responder stays installed until
        // TearDown, long after the arguments are gone. Each request is recorded before it is
        // answered, which lets a test see what the panel was about to propose.
        MarkListSavePanel::setResponder([this, path, saveType](const MarkListSaveRequest &r) {
            requests.append(r);
            return MarkListSaveAnswer{true, path, saveType};
        });
        // The button is found by its object name, so renaming it makes findChild return null. No
        // wait follows the click: the tests read the results file as soon as this returns, so the
        // save has to be finished within the click.
        QTest::mouseClick(controller().MarkListPanel()->findChild<QPushButton *>("saveButton"),
                          Qt::LeftButton);
    }
    // Taken from the code under test, so the expected bytes follow any change of wording; just the
    // ending and the mention of Ctrl are checked apart.
    static QByteArray header() { return MarkListResults::header().toUtf8(); }

    // One entry for each Save click that reached the panel, oldest first; GoogleTest builds a new
    // fixture for each test, so it starts empty.
    QList<MarkListSaveRequest> requests;
};

TEST_F(ResultsFile, PlainTextRecordsArePathLineAndNumberedParagraph)
{
    const QString file = makeFile(QStringLiteral("F.txt"), "aaaa\nbbbb\nccccc\nlast");
    Vx5Document *document = openFile(file);
    ASSERT_TRUE(document);
    // Ranges count from 0 while the file counts from 1. The third paragraph starts after 5 + 5
    // characters, so {10, 5} is "ccccc" and is saved as loc:11; "last" starts at 16, so {16, 2} is
    // saved as loc:17 with the whole paragraph, not just "la".
    controller().addMarkWithDocument(document, {10, 5}, QString(), textOf(document));
    controller().addMarkWithDocument(document, {16, 2}, QString(), textOf(document));
    Vx5Document *untitled = openText(QStringLiteral("xyz"));
    controller().addMarkWithDocument(untitled, {1, 1}, QString(), textOf(untitled));
    controller().reloadOutLineViewWithDocument(untitled, QString());

    const QString results = temporaryFolder() + QStringLiteral("/results.txt");
    saveThroughButton(results, 0);
    // A record is an empty line, the path line, then the paragraph's number, a colon and its text.
    // As the header already ends in an empty line, two of them stand before the first path.
    const QByteArray expected = header() + "\n" + file.toUtf8() + " {loc:11,len:5}\n3:ccccc\n" +
                                "\n" + file.toUtf8() + " {loc:17,len:2}\n4:last\n" + // LF added
                                "\n" + untitled->displayName().toUtf8() + " {loc:2,len:1}\n1:xyz\n";
    EXPECT_EQ(filetest::readBytes(results), expected);
    // The pattern that reads path lines back wants a slash at the start of the line, which a
    // display name lacks.
    EXPECT_FALSE(untitled->displayName().startsWith(u'/')); // not clickable
    EXPECT_TRUE(header().endsWith("\n\n"));
    EXPECT_TRUE(header().contains("Ctrl")); // the English text names the Ctrl key

    const auto info = platform::FinderInfo::read(results);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type(), platform::fourCharCode("TEXT"));
    EXPECT_EQ(info->creator(), platform::fourCharCode("VLXQ"));
    // A plain text save also leaves this record beside the type and creator codes; the RTF test
    // expects none.
    const auto record = ResourceForkAttributes::loadOtherAttribute(results);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->encoding, 4);
    EXPECT_TRUE(record->savedDate.has_value());
}

TEST_F(ResultsFile, PathLinesReadBackToTheMarkedText)
{
    const QString first = makeFile(QStringLiteral("one.txt"), "alpha\tbeta\ngamma beta\n");
    // The second "beta" follows four letters, two line feeds and two spaces, so it starts at 8, is
    // saved as loc:9 and lies in paragraph 3, the empty paragraph being counted too.
    const QString second = makeFile(QStringLiteral("two.txt"), "beta\n\n  beta");
    QList<Vx5Document *> documents{openFile(first), openFile(second)};
    for (Vx5Document *document : documents)
        markAll(document, QStringLiteral("beta"));
    documents[1]->close(); // a closed file is read again for its paragraphs
    settle();
    const QString results = temporaryFolder() + QStringLiteral("/r.txt");
    saveThroughButton(results, 0);

    const QString saved = QString::fromUtf8(filetest::readBytes(results));
    // The path is matched lazily up to the blank before the brace, so a path may itself hold
    // spaces. The header comes first in the file, so the caret has to match at line starts and not
    // just at the start of the text.
    const platform::Regex pattern(u"^(/.*?)[ \t]{loc:(\\d+),len:(\\d+)}");
    const QList<platform::RegexMatch> lines = pattern.allMatches(saved);
    // Two marks in each of the two files; a fifth match would mean that a header or paragraph line
    // also looks like a path line.
    ASSERT_EQ(lines.size(), 4);
    for (const platform::RegexMatch &line : lines) {
        const QString path = line.captured(saved, 1);
        // Back from the file's count from 1 to the string's count from 0: loc:7 in one.txt becomes
        // 6, just after "alpha" and the tab.
        const qsizetype location = line.captured(saved, 2).toLongLong() - 1;
        const qsizetype length = line.captured(saved, 3).toLongLong();
        const QString text = QString::fromUtf8(filetest::readBytes(path));
        EXPECT_EQ(text.mid(location, length), QStringLiteral("beta")) << path.toStdString();
    }
    EXPECT_TRUE(saved.contains(QStringLiteral("\n3:  beta\n"))); // the closed file's paragraph
}

TEST_F(ResultsFile, RichTextIsProposedAgainOnceChosen)
{
    // Sets the remembered type to plain text first, so that the 0 seen in the first request does
    // not depend on what an earlier run stored.
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5FindResultSaveType"), 0);
    Vx5Document *document = openText(QStringLiteral("find me"));
    markAll(document, QStringLiteral("me"));
    saveThroughButton(temporaryFolder() + QStringLiteral("/first.txt"), 1);
    ASSERT_EQ(requests.size(), 1);
    // The request carries the type proposed before the user answers, hence still 0 although the
    // answer is 1; the second request then shows the 1.
    EXPECT_EQ(requests[0].saveType, 0);
    const QString rtf = temporaryFolder() + QStringLiteral("/first.rtf"); // the type's extension
    const QByteArray bytes = filetest::readBytes(rtf);
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    EXPECT_TRUE(bytes.contains("find "));
    EXPECT_TRUE(bytes.contains("\\cb")); // the marked word's background
    EXPECT_EQ(platform::FinderInfo::read(rtf)->type(), platform::fourCharCode("RTF "));
    EXPECT_FALSE(ResourceForkAttributes::loadOtherAttribute(rtf)); // no record for RTF

    // Here the name has no extension at all, where the first had the wrong one; both must end in
    // .rtf.
    saveThroughButton(temporaryFolder() + QStringLiteral("/second"), 1);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].saveType, 1);
    EXPECT_EQ(MarkListSavePanel::extensionForType(requests[1].saveType), QStringLiteral("rtf"));
    EXPECT_TRUE(QFile::exists(temporaryFolder() + QStringLiteral("/second.rtf")));
}

TEST_F(ResultsFile, AFileThatCannotBeReadKeepsItsPathLinesAndNumbers)
{
    const QString file = makeFile(QStringLiteral("gone.txt"), "a\nb\nneedle\n");
    Vx5Document *document = openFile(file);
    markAll(document, QStringLiteral("needle"));
    document->close();
    settle();
    QFile::remove(file);
    const QString results = temporaryFolder() + QStringLiteral("/r.txt");
    saveThroughButton(results, 0);
    // "needle" starts after "a", "b" and two line feeds, at 4, so loc is 5. The paragraph number 3
    // must survive without the file, while the text after the colon is left empty.
    EXPECT_EQ(filetest::readBytes(results),
              header() + "\n" + file.toUtf8() + " {loc:5,len:6}\n3:\n");
}

TEST_F(ResultsFile, AFailedWriteLeavesTheFileWholeAndSaysWhy)
{
    // One record repeats the whole 500-character paragraph, so nine records already carry 4500
    // bytes and pass the 4096 allowed below, while the short old file stays well under it.
    Vx5Document *document = openText(QString(500, u'x'));
    markAll(document, QStringLiteral("xxxxxxxxxx"));
    const QString results = makeFile(QStringLiteral("old.txt"), "the previous results\n");
    {
        // The block confines the size limit to the save, so it is over before the results are
        // checked.
        filetest::FileSizeLimitGuard full(4096);
        saveThroughButton(results, 0);
    }
    EXPECT_EQ(filetest::readBytes(results), QByteArray("the previous results\n"));
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(), QStringLiteral("The find results could not be saved."));
    EXPECT_FALSE(platform::FinderInfo::read(results).has_value()); // no type before success
    EXPECT_FALSE(ResourceForkAttributes::loadOtherAttribute(results));
}
