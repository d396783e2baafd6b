// Files of a multi-file run are read ahead on worker threads, yet the user sees them in the
// run's order: the log and the mark list follow the file list whichever read finishes first,
// Stop leaves exactly the files worked before it, and an open document's text is searched
// instead of its file.
#include "MultiFileRunFixture.h"

#include "document/Vx5Document.h"
#include "fileio/PathHelpers.h"
#include "find/Vx5MarkListController.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "find/multifile/MultiFileGathering.h"
#include "find/multifile/Vx5MultiProgressSheet.h"
#include "platform/Encodings.h"
#include "support/FileTestHelpers.h"
#include "support/MarkListProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

namespace {

using platform::Encodings;
namespace E = platform::StringEncodings;

} // namespace

class MultiFileRunOrder : public MultiFileRunFixture
{
protected:
    // Files in UTF-8, Shift_JIS and EUC-JP across folders; every seventh holds "Zebra" once or
    // twice, and every fifteenth is large, so that reads end out of order.
    void makeTree(int count)
    {
        m_root = temporaryFolder() + QStringLiteral("/order");
        const platform::StringEncoding encodings[] = {E::UTF8, E::ShiftJIS, E::JapaneseEUC};
        for (int i = 0; i < count; ++i) {
            const QString folder = m_root + QStringLiteral("/d%1").arg(i / 40);
            QDir().mkpath(folder);
            QString text = QStringLiteral("日本語の文章 %1 です。\n").arg(i);
            if (i % 15 == 0)
                text = text.repeated(40000);
            if (i % 7 == 0)
                text += QStringLiteral("a Zebra here\n").repeated(1 + i % 2);
            const auto bytes = Encodings::encode(text, encodings[i % 3]);
            ASSERT_TRUE(bytes.ok);
            filetest::writeBytes(folder + QStringLiteral("/f%1.txt").arg(i), bytes.bytes);
        }
        request.targetPaths = {m_root};
        m_files = MultiFileGathering().filesToSearchArray({m_root}).files;
        ASSERT_EQ(m_files.size(), count);
    }

    // The log line of the file at index in the list, as the run writes it.
    QString expectedLine(int index) const
    {
        const int number = QFileInfo(m_files.at(index)).baseName().mid(1).toInt();
        if (number % 7 != 0)
            return QStringLiteral("Not found in ") + displayFileName(m_files.at(index));
        return QStringLiteral("%1 Found in ").arg(1 + number % 2) +
               displayFileName(m_files.at(index));
    }

    QStringList markedPaths()
    {
        QStringList paths;
        for (const MarkListEntry &entry : markListEntries()) {
            if (paths.isEmpty() || paths.last() != entry.path)
                paths.append(entry.path);
        }
        return paths;
    }

    // What the user sees of the mark list: each file's node open, in the order of the run, and
    // the last mark of the last file selected.
    void expectOutlineShowsEveryNodeOpenAndTheLastMarkSelected()
    {
        Vx5MarkListController *controller = Vx5MarkListController::sharedInstance();
        Vx5MarkListModel *model = controller->model();
        Vx5MarkListOutlineView *outline = controller->outLineView();
        ASSERT_FALSE(model->markFiles().empty());
        for (const auto &file : model->markFiles())
            EXPECT_TRUE(outline->isExpanded(model->indexOfFile(file.get(), 0)))
                << qPrintable(file->pathName());
        const Vx5FileMark *lastFile = model->markFiles().back().get();
        const QModelIndex lastMark = model->indexOfMark(lastFile, lastFile->markCount() - 1);
        const QModelIndexList selected =
            outline->selectionModel()->selectedRows(Vx5MarkListModel::ContentsColumn);
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first(), lastMark);
    }

    QString m_root;
    QStringList m_files;
};

TEST_F(MultiFileRunOrder, TheLogAndTheMarksFollowTheFileListWhateverReadEndsFirst)
{
    makeTree(300);
    typeStrings(QStringLiteral("Zebra"));
    clickFindAll();
    ASSERT_TRUE(waitForEnd());

    QStringList expected;
    QStringList withHits;
    for (int i = 0; i < m_files.size(); ++i) {
        expected.append(expectedLine(i));
        if (expected.last().contains(QStringLiteral("Found in")) &&
            !expected.last().startsWith(QStringLiteral("Not")))
            withHits.append(m_files.at(i));
    }
    EXPECT_EQ(logLines(), expected);
    EXPECT_EQ(markedPaths(), withHits);
    EXPECT_EQ(endings, QStringList{QStringLiteral("%1 Found.").arg(markListEntries().size())});
    expectOutlineShowsEveryNodeOpenAndTheLastMarkSelected();
}

TEST_F(MultiFileRunOrder, TheOutlineFollowsTheRunWhileItGoesOn)
{
    makeTree(300);
    // Whenever the outline is told of new marks in the middle of the run, it shows what a
    // file-by-file reload would: the nodes so far open, the newest mark selected.
    Vx5MarkListModel *marks = Vx5MarkListController::sharedInstance()->model();
    int reloads = 0;
    QObject scope; // the connection ends with the test
    QObject::connect(marks, &QAbstractItemModel::modelReset, &scope, [&] {
        if (!marks->markFiles().empty())
            ++reloads;
    });
    typeStrings(QStringLiteral("Zebra"));
    clickFindAll();
    while (run()->isRunning()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!markListEntries().isEmpty())
            expectOutlineShowsEveryNodeOpenAndTheLastMarkSelected();
    }
    EXPECT_GT(reloads, 0);
    EXPECT_EQ(markedPaths().size(), (m_files.size() + 6) / 7);
    expectOutlineShowsEveryNodeOpenAndTheLastMarkSelected();
}

TEST_F(MultiFileRunOrder, StopLeavesExactlyTheFilesWorkedBeforeIt)
{
    makeTree(600);
    // Stop is clicked as the marks of the tenth file with hits go into the list.
    clickStopWhenFileCountShown(10);
    typeStrings(QStringLiteral("Zebra"));
    clickFindAll();
    ASSERT_TRUE(waitForEnd());

    const QStringList lines = logLines();
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_LT(lines.size(), m_files.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines.at(i), expectedLine(i));
    EXPECT_FALSE(lines.last().startsWith(QStringLiteral("Not"))); // the tenth with hits ends it
    EXPECT_EQ(markedPaths().size(), 10);
    EXPECT_EQ(endings,
              QStringList{QStringLiteral("%1 Found and Canceled.").arg(markListEntries().size())});
    expectOutlineShowsEveryNodeOpenAndTheLastMarkSelected();
    // Nothing more comes in once it has ended.
    settle();
    EXPECT_EQ(logLines().size(), lines.size());
    EXPECT_TRUE(progress()->doneButton()->isEnabled());
}

TEST_F(MultiFileRunOrder, AnOpenDocumentIsSearchedInsteadOfItsFileInItsPlace)
{
    makeTree(60);
    Vx5Document *document = Vx5Document::openDocumentWithPath(m_files.at(30), nullptr);
    ASSERT_TRUE(document);
    typeStrings(QStringLiteral("Zebra"));
    clickFindAll();
    ASSERT_TRUE(waitForEnd());

    // The document's text holds no "Zebra" unless its file does; its line is in its place.
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), m_files.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (i != 30)
            EXPECT_EQ(lines.at(i), expectedLine(i));
    }
    EXPECT_TRUE(lines.at(30).endsWith(document->displayName())) << qPrintable(lines.at(30));
    for (const MarkListEntry &entry : markListEntries()) {
        if (entry.path == m_files.at(30))
            EXPECT_EQ(entry.document, document);
    }
}
