/*
 * Drives multi-file finds and replaces from a live find panel and reads back what the user would
 * see. The finder is given controls that pass their calls on to the real panel but report
 * multi-file mode as on, so a click on Find All or Replace All starts a run over the targets in
 * the request. Status texts come back through a hook in those controls and through the runEnded
 * signal, log lines through the progress sheet's text view. SetUp must make the panel before it
 * sets the request provider, and TearDown must drop the finder before the controls.
 */
#include "MultiFileRunFixture.h"

#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5ProgressSheet.h"
#include "find/Vx5TextFinderPanel.h"
#include "find/multifile/Vx5MultiProgressSheet.h"
#include "support/MarkListProbe.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

// The panel's own controls, with the multi-file box on.
class MultiFileModeControls : public Vx5FindPanelControls
{
public:
    explicit MultiFileModeControls(Vx5TextFinderPanel *panel) : m_panel(panel) {}

    Vx5FindControlsState controlsState() const override { return m_panel->controlsState(); }
    void setControlsState(const Vx5FindControlsState &state) override
    {
        m_panel->setControlsState(state);
    }
    void setWordPopUpEnabled(bool enabled) override { m_panel->setWordPopUpEnabled(enabled); }
    void setTitles(const Vx5FindTitles &titles) override { m_panel->setTitles(titles); }
    // Fixed to true whatever the panel's own box shows, so a test need not click the box first.
    bool isMultiFileOn() const override { return true; }
    QString findFieldString() const override { return m_panel->findFieldString(); }
    QString replaceFieldString() const override { return m_panel->replaceFieldString(); }
    void setFindFieldString(const QString &string) override { m_panel->setFindFieldString(string); }
    void setReplaceFieldString(const QString &string) override
    {
        m_panel->setReplaceFieldString(string);
    }
    void selectAllOfFindField() override { m_panel->selectAllOfFindField(); }
    // The panel takes the message before the hook runs, so an action started from the hook comes
    // after the panel's own update.
    void showStatus(const QString &message) override
    {
        m_panel->showStatus(message);
        if (statusShown)
            statusShown(message);
    }

    std::function<void(const QString &)> statusShown;

private:
    Vx5TextFinderPanel *m_panel;
};

void MultiFileRunFixture::SetUp()
{
    FindFixture::SetUp();
    Vx5FindPanelController::installPanelLoader();
    resetMarkList();
    request = MultiFileRunRequest{};
    m_controls = new MultiFileModeControls(panel());
    // After the panel: its drawer installs itself as the provider when the panel is made.
    Vx5MultiFileRun::setRequestProvider([this] { return request; });
    finder().setPanelControls(m_controls);
    QObject::connect(run(), &Vx5MultiFileRun::runEnded,
                     [this](const QString &status) { endings << status; });
}

void MultiFileRunFixture::TearDown()
{
    // Busy but not running means the run has ended and still waits for Done.
    if (run()->isBusy() && !run()->isRunning())
        clickDone();
    // The provider's lambda captures this fixture, so it is cleared before the fixture goes.
    Vx5MultiFileRun::setRequestProvider({});
    Vx5ProgressSheet::setClock({});
    // The finder was handed m_controls as a bare pointer; deleting the controls first would leave
    // that pointer dangling.
    m_finder.reset();
    delete m_controls;
    Vx5TextFinder::setPanelLoader({});
    resetMarkList();
    FindFixture::TearDown();
}

Vx5TextFinderPanel *MultiFileRunFixture::panel()
{
    return Vx5FindPanelController::findPanel(&finder());
}

void MultiFileRunFixture::typeStrings(const QString &find, const QString &replace)
{
    panel()->setFindFieldString(find);
    panel()->setReplaceFieldString(replace);
}

void MultiFileRunFixture::clickFindAll()
{
    QTest::mouseClick(panel()->findAllButton(), Qt::LeftButton);
}

void MultiFileRunFixture::clickReplaceAll()
{
    QTest::mouseClick(panel()->replaceAllButton(), Qt::LeftButton);
}

void MultiFileRunFixture::clickDone()
{
    QTest::mouseClick(progress()->doneButton(), Qt::LeftButton);
}

bool MultiFileRunFixture::waitForEnd()
{
    return eventually([this] { return !run()->isRunning(); });
}

QStringList MultiFileRunFixture::logLines()
{
    QString text = progress()->logTextView()->toPlainText();
    // The last line's own line break would otherwise give an extra empty entry at the end of the
    // split.
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Splitting an empty string yields one empty entry, not none, so an empty log is answered
    // separately.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QColor MultiFileRunFixture::logLineColor(int line)
{
    const QTextBlock block = progress()->logTextView()->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    // charFormat() reports the character before the cursor, so one step right of the block's start
    // reads the first character.
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
}

QString MultiFileRunFixture::logLineLink(int line)
{
    const QTextBlock block = progress()->logTextView()->document()->findBlockByNumber(line);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isAnchor())
            return it.fragment().charFormat().anchorHref();
    }
    return QString();
}

void MultiFileRunFixture::whenFileCountShown(int files, std::function<void()> action)
{
    // Shared because std::function may copy the lambda, and the copies must go on with one count.
    auto counted = std::make_shared<int>(0);
    static const QRegularExpression fileCount(QStringLiteral("^\\d+ Found\\.$"));
    m_controls->statusShown = [=](const QString &message) {
        // The anchored pattern takes "2 Found." but neither "Not found." nor "8 Found and
        // Canceled.". The counter moves on a match alone and equals files once, so the action runs
        // at most once.
        if (fileCount.match(message).hasMatch() && ++*counted == files)
            action();
    };
}

void MultiFileRunFixture::clickStopWhenFileCountShown(int files)
{
    whenFileCountShown(files,
                       [this] { QTest::mouseClick(progress()->stopButton(), Qt::LeftButton); });
}

QString MultiFileRunFixture::status()
{
    return panel()->statusField()->text();
}
