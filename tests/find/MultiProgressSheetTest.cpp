// The multi-file progress panel as the user sees it: the count line with its estimate, the bar,
// Stop and Done, the log's colours and links, and hiding the log.
#include "find/multifile/Vx5MultiProgressSheet.h"

#include "document/Vx5Document.h"
#include "find/Vx5ProgressSheet.h"
#include "support/EditorFixture.h"
#include "support/FileTestHelpers.h"

#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// Runs each test against a fresh progress panel whose clock is the fixture's m_now, so time passes
// only when a test adds to it and the estimates come out exact. A test calls begin(), feeds the
// panel through setProgress() or addLogWithType() or ends the run with done(), then reads its
// labels, presses its buttons or samples its pixels. The done handler counts into m_doneCount. The
// clock belongs to the whole Vx5ProgressSheet class, not to one panel, so TearDown has to put it
// back.
class MultiProgressSheet : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Vx5ProgressSheet::setClock([this] { return m_now; });
        m_panel = std::make_unique<Vx5MultiProgressSheet>();
        m_panel->setDoneHandler([this] { ++m_doneCount; });
        m_panel->setLinkOpener([](const QString &path) {
            return Vx5Document::openDocumentWithPath(path, nullptr) != nullptr;
        });
    }
    void TearDown() override
    {
        // The panel goes first, while the clock and the counter its handler writes to still exist.
        // The clock lambda holds this, so it must be dropped before the fixture is destroyed.
        m_panel.reset();
        Vx5ProgressSheet::setClock({});
        EditorFixture::TearDown();
    }

    // The total is set once the sheet has begun. A total of 0 is allowed: the next setProgress()
    // then shows the final count and a full bar.
    void begin(bool replace, int files)
    {
        m_panel->beginSheetWithTitle(QStringLiteral("Multi-File Search"), nullptr, replace);
        m_panel->setFilesTotal(files);
    }

    QTextBrowser *log() { return m_panel->logTextView(); }

    // The point of the middle of the line's display name, which starts after the message.
    QPoint pointInLine(int line, int column)
    {
        QTextCursor cursor(log()->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        // cursorRect() answers in viewport coordinates, which are also what anchorAt() and a click
        // on the viewport take.
        return log()->cursorRect(cursor).center();
    }

    // In seconds. The start value is arbitrary, since only the time passed since begin() counts.
    double m_now = 100.0;
    int m_doneCount = 0;
    std::unique_ptr<Vx5MultiProgressSheet> m_panel;
};

} // namespace

TEST_F(MultiProgressSheet, TheCountLineEstimatesFromTheShareDone)
{
    // The remaining time is elapsed / share - elapsed, with share = index / files. For 4 of 10
    // after 3 s that is 3 / 0.4 - 3 = 4.5, shown as 5sec. Index 0 uses a share of 0.01, which
    // avoids dividing by zero: 1 / 0.01 - 1 = 99. With no time spent or no files there is no
    // estimate, and the message is empty.
    const struct
    {
        const char *name;
        bool replace;
        int files;
        int index;
        double elapsed;
        int total;
        const char *count;
        const char *message;
        double bar;
    } cases[] = {
        {"4 of 10 after 3 s", false, 10, 4, 3.0, 7, "7 found, 5sec remaining", "f.txt", 0.4},
        {"replacing", true, 10, 4, 3.0, 7, "7 replaced, 5sec remaining", "f.txt", 0.4},
        {"index 0 counts as 0.01", false, 10, 0, 1.0, 0, "0 found, 99sec remaining", "f.txt", 0.01},
        {"no time spent", false, 10, 0, 0.0, 0, "Not found.", "", 0.01},
        {"no files: the final count", false, 0, 0, 2.0, 3, "3 Found.", "", 1.0},
        {"no files, replacing", true, 0, 0, 2.0, 3, "3 Replaced.", "", 1.0},
    };
    for (const auto &c : cases) {
        // One panel serves all rows and m_now keeps growing, so a row passes only if begin()
        // restarts the time measurement and makes the bar indeterminate again.
        begin(c.replace, c.files);
        EXPECT_FALSE(m_panel->isProgressDeterminate()) << c.name;
        m_now += c.elapsed;
        m_panel->setProgress(c.index, QStringLiteral("f.txt"), c.total);
        EXPECT_EQ(m_panel->remainsText(), QString::fromUtf8(c.count)) << c.name;
        EXPECT_EQ(m_panel->messageText(), QString::fromUtf8(c.message)) << c.name;
        EXPECT_TRUE(m_panel->isProgressDeterminate()) << c.name;
        EXPECT_NEAR(m_panel->progressValue(), c.bar, 0.001) << c.name;
    }
}

TEST_F(MultiProgressSheet, StopAndDoneEndTheRunAndTheBusyState)
{
    begin(false, 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
    EXPECT_TRUE(m_panel->stopButton()->isEnabled());
    EXPECT_FALSE(m_panel->doneButton()->isEnabled());
    // Closing before the end is refused: the run still needs its panel.
    m_panel->close();
    EXPECT_TRUE(m_panel->isVisible());

    QTest::mouseClick(m_panel->stopButton(), Qt::LeftButton);
    EXPECT_TRUE(m_panel->isCanceled());
    // Stop has only raised the cancel flag. It is done() that ends the run, and it fills the bar
    // even after a cancel.
    m_panel->done();
    EXPECT_FALSE(m_panel->stopButton()->isEnabled());
    EXPECT_TRUE(m_panel->doneButton()->isEnabled());
    EXPECT_DOUBLE_EQ(m_panel->progressValue(), 1.0);
    QTest::mouseClick(m_panel->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(m_panel->isVisible());
    EXPECT_EQ(m_doneCount, 1);

    // The next run clears Stop; closing after the end is Done.
    begin(false, 1);
    EXPECT_FALSE(m_panel->isCanceled());
    m_panel->done();
    m_panel->close();
    EXPECT_FALSE(m_panel->isVisible());
    EXPECT_EQ(m_doneCount, 2);
}

TEST_F(MultiProgressSheet, LogLinesAreColouredAndTheirNamesOpenTheFile)
{
    const QString path = makeFile(QStringLiteral("found.txt"), "alpha\n");
    begin(false, 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
    // The first argument picks the colour: -1 for a failure, 0 for nothing found, 1 for a result.
    // Each entry ends with a newline, so the plain text below has one after the last line too.
    m_panel->addLogWithType(-1, QStringLiteral("Failed to open "), QStringLiteral("gone.txt"),
                            QStringLiteral("/nowhere/gone.txt"));
    m_panel->addLogWithType(0, QStringLiteral("Not found in "), QStringLiteral("none.txt"),
                            QStringLiteral("/nowhere/none.txt"));
    m_panel->addLogWithType(1, QStringLiteral("1 Found in "), QStringLiteral("found.txt"), path);
    m_panel->addLogWithType(1, QStringLiteral("2 Found in "), QStringLiteral("Untitled 1"),
                            QString());
    EXPECT_EQ(log()->toPlainText(),
              QStringLiteral("Failed to open gone.txt\nNot found in none.txt\n"
                             "1 Found in found.txt\n2 Found in Untitled 1\n"));

    // Pixels: the darkest ink of each line is red, light grey and black.
    const QImage shot = log()->viewport()->grab().toImage();
    const auto inkOfLine = [&](int line) {
        const QRect rect =
            log()->cursorRect(QTextCursor(log()->document()->findBlockByNumber(line)));
        // Antialiased edges blend into the background, so the darkest pixel is the one closest to
        // the real text colour.
        QColor darkest(Qt::white);
        for (int x = 0; x < shot.width() / 2; ++x) {
            // The clamps keep pixelColor() inside the image when a line is partly out of view.
            for (int y = std::max(rect.top(), 0); y <= rect.bottom() && y < shot.height(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                if (c.lightness() < darkest.lightness())
                    darkest = c;
            }
        }
        return darkest;
    };
    const QColor failure = inkOfLine(0), nothing = inkOfLine(1), result = inkOfLine(2);
    // Wide margins instead of exact colours, because fonts and antialiasing shift the values.
    EXPECT_GT(failure.red(), failure.green() + 100);
    EXPECT_GT(nothing.lightness(), 150);
    EXPECT_LT(qAbs(nothing.red() - nothing.blue()), 20);
    EXPECT_LT(result.lightness(), 80);

    // A click on the linked name opens the file; a line without a path has no link.
    const QPoint name = pointInLine(2, int(QStringLiteral("1 Found in ").size()) + 3);
    EXPECT_FALSE(log()->anchorAt(name).isEmpty());
    EXPECT_TRUE(log()->anchorAt(pointInLine(3, 14)).isEmpty());
    QTest::mouseClick(log()->viewport(), Qt::LeftButton, {}, name);
    ASSERT_TRUE(eventually([&] { return Vx5Document::documentForPath(path) != nullptr; }));
}

TEST_F(MultiProgressSheet, LongLinesDoNotWrapAndTheLogHidesWithTheTopInPlace)
{
    begin(false, 1);
    m_panel->resize(400, 400);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
    m_panel->addLogWithType(1, QStringLiteral("1 Found in "), QString(300, u'x'),
                            QStringLiteral("/x"));
    // A block is one paragraph; its layout would hold several lines if the 300 letters had been
    // wrapped to the 400 pixel panel.
    EXPECT_EQ(log()->document()->findBlockByNumber(0).layout()->lineCount(), 1);
    const QRect shown = m_panel->geometry();
    QTest::mouseClick(m_panel->logButton(), Qt::LeftButton);
    EXPECT_FALSE(log()->isVisible());
    EXPECT_LT(m_panel->geometry().height(), shown.height());
    EXPECT_EQ(m_panel->geometry().top(), shown.top());
    // The second press must restore the exact height, so the panel has to remember the log's size
    // while it is hidden.
    QTest::mouseClick(m_panel->logButton(), Qt::LeftButton);
    EXPECT_TRUE(log()->isVisible());
    EXPECT_EQ(m_panel->geometry().height(), shown.height());
}
