/*
 * Shows a run's progress, remaining time and log in a tool window, and takes the user's Stop and
 * Done. A run calls beginSheetWithTitle, then setFilesTotal, then setProgress and addLogWithType
 * as it works, and done at the end. These calls mostly just store state; scheduleShow limits how
 * often showPending carries it into the widgets. Stop only sets a flag for the run to ask for,
 * while Done hides the panel and tells the owner through a handler and a signal.
 */
#include "find/multifile/Vx5MultiProgressSheet.h"

#include "find/FindPanelText.h"
#include "find/Vx5ProgressSheet.h"
#include "platform/Localization.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The bar's range in whole steps, so a fraction of 0.25 stands at 250.
constexpr int barSteps = 1000;

QString filled(const char *format, int first)
{
    return findPanelText(format).replace(QStringLiteral("%d"), QString::number(first));
}

// The first %d takes the first number and what is left takes the second: 5 and 12 in "%d found,
// %dsec remaining" give "5 found, 12sec remaining". A translation therefore has to keep the count
// before the seconds.
QString filled(const char *format, int first, int second)
{
    QString text = findPanelText(format);
    const qsizetype at = text.indexOf(QStringLiteral("%d"));
    if (at >= 0)
        text.replace(at, 2, QString::number(first));
    return text.replace(QStringLiteral("%d"), QString::number(second));
}

// Failures (-1) are red and files without a match (0) grey, so the black lines of files with hits
// stand out.
QColor logColor(int type)
{
    if (type == -1)
        return Qt::red;
    return type == 0 ? QColor(Qt::lightGray) : QColor(Qt::black);
}

} // namespace

Vx5MultiProgressSheet::Vx5MultiProgressSheet(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("multiProgressSheet"));
    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, [this] { showPending(); });
    buildPanel();
}

Vx5MultiProgressSheet::~Vx5MultiProgressSheet() = default;

void Vx5MultiProgressSheet::buildPanel()
{
    m_titleField = new QLabel(this);
    QFont bold = m_titleField->font();
    bold.setBold(true);
    m_titleField->setFont(bold);
    m_msgField = new QLabel(this);
    // A message with angle brackets or ampersands in it is shown as it is, not read as markup.
    m_msgField->setTextFormat(Qt::PlainText);
    m_msgField->setMinimumWidth(360);
    m_remainsField = new QLabel(this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, barSteps);
    m_progressBar->setTextVisible(false);
    m_actionButton = new QPushButton(platform::localized("Stop"), this);
    m_doneButton = new QPushButton(platform::localized("Done"), this);
    m_logButton = new QToolButton(this);
    m_logButton->setText(findPanelText("Log"));
    m_logButton->setCheckable(true);
    // Checked before toggled is connected below, so building the panel does not run
    // logButtonClicked and resize it.
    m_logButton->setChecked(true);
    m_logButton->setArrowType(Qt::DownArrow);
    m_logButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_logButton->setAutoRaise(true);

    // A log line never wraps: long paths scroll sideways.
    m_logTextView = new QTextBrowser(this);
    m_logTextView->setLineWrapMode(QTextEdit::NoWrap);
    // The browser would otherwise load a clicked file into the log itself. anchorClicked is still
    // emitted and leads to textViewClickedOnLink.
    m_logTextView->setOpenLinks(false);
    m_logTextView->setOpenExternalLinks(false);
    m_logTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without this, each batch of log lines would also be kept as an undo step.
    m_logTextView->document()->setUndoRedoEnabled(false);
    m_logTextView->setMinimumHeight(120);

    connect(m_actionButton, &QPushButton::clicked, this, [this] { actionButtonClicked(); });
    connect(m_doneButton, &QPushButton::clicked, this, [this] { doneButtonClicked(); });
    connect(m_logButton, &QToolButton::toggled, this, [this](bool on) { logButtonClicked(on); });
    connect(m_logTextView, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { textViewClickedOnLink(link); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_logButton);
    buttons->addStretch(1);
    buttons->addWidget(m_actionButton);
    buttons->addWidget(m_doneButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titleField);
    layout->addWidget(m_msgField);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_remainsField);
    layout->addLayout(buttons);
    layout->addWidget(m_logTextView, 1);
    resize(520, 360);
}

// Clears what the last run left, including log lines not yet shown, so the panel can be used
// again. Done stays disabled until done() is called, which is also what isDone goes by.
void Vx5MultiProgressSheet::beginSheetWithTitle(const QString &title, QWidget *parentWindow,
                                                bool replaceFlag)
{
    m_parentWindow = parentWindow ? parentWindow->window() : nullptr;
    setWindowTitle(title);
    m_titleField->setText(title);
    m_lastMessage.clear();
    m_remainsText.clear();
    m_pendingLines.clear();
    m_logTextView->clear();
    m_actionButton->setEnabled(true);
    m_doneButton->setEnabled(false);
    m_canceled = false;
    m_foundTotal = 0;
    m_replaceFlag = replaceFlag;
    m_barValue = -1; // animated until the first report
    // Shown directly and not through scheduleShow, so the panel does not appear with the old run's
    // texts.
    showPending();
    show();
    raise();
    activateWindow();
}

void Vx5MultiProgressSheet::setMessage(const QString &message)
{
    m_lastMessage = message;
    scheduleShow();
}

void Vx5MultiProgressSheet::setFilesTotal(int total)
{
    m_filesTotal = total;
    m_canceled = false;
    // The remaining time is reckoned from here, so this belongs right before the first file.
    m_processTime = Vx5ProgressSheet::currentTime();
}

// The time left is the time spent, scaled by the share still to do. At file 50 of 200 after 10
// seconds the fraction is 0.25, so 10 * 0.75 / 0.25 gives 30 seconds and the bar stands at 250.
void Vx5MultiProgressSheet::setProgress(int index, const QString &message, int foundTotal)
{
    // No files at all count as finished. The floor of 0.01 keeps the division below from dividing
    // by zero at index 0.
    const double fraction =
        m_filesTotal == 0 ? 1.0 : std::max(0.01, double(float(index) / float(m_filesTotal)));
    // Held at 0 in case the clock was set back meanwhile, which would give a negative time left.
    const double elapsed = std::max(0.0, Vx5ProgressSheet::currentTime() - m_processTime);
    const int remaining = int(std::ceil(elapsed * (1.0 - fraction) / fraction));
    m_foundTotal = foundTotal;
    m_barValue = int(std::lround(fraction * barSteps));
    if (remaining != 0) {
        m_remainsText =
            filled(m_replaceFlag ? "%d replaced, %dsec remaining" : "%d found, %dsec remaining",
                   foundTotal, remaining);
        // Called last, since setMessage may draw at once and needs the new remaining text and bar
        // value in place.
        setMessage(message);
    } else {
        if (foundTotal == 0)
            m_remainsText = findPanelText("Not found.");
        else
            m_remainsText = filled(m_replaceFlag ? "%d Replaced." : "%d Found.", foundTotal);
        setMessage(QString());
    }
}

// A run reports every file; the panel shows the latest state at most every tenth of a second,
// so a run of many small files is not spent drawing.
void Vx5MultiProgressSheet::scheduleShow()
{
    // The waiting timer will show whatever is stored when it fires, so later reports need no timer
    // of their own.
    if (m_showTimer.isActive())
        return;
    // Before the first showing the full interval counts as passed. If the last one was 30 ms ago,
    // the timer waits for the interval less those 30 ms.
    const qint64 since = m_lastShown.isValid() ? m_lastShown.elapsed() : showInterval;
    if (since >= showInterval)
        showPending();
    else
        m_showTimer.start(int(showInterval - since));
}

void Vx5MultiProgressSheet::showPending()
{
    // A direct call does the waiting timer's work too, so the timer is stopped and the interval
    // starts afresh.
    m_showTimer.stop();
    m_lastShown.start();
    if (m_msgField->text() != m_lastMessage)
        m_msgField->setText(m_lastMessage);
    if (m_remainsField->text() != m_remainsText)
        m_remainsField->setText(m_remainsText);
    if (m_barValue < 0) {
        // A range of 0 to 0 makes Qt show a busy bar without a value.
        m_progressBar->setRange(0, 0);
    } else {
        // The range is restored before the value is set, as the bar ignores values outside its
        // range.
        m_progressBar->setRange(0, barSteps);
        m_progressBar->setValue(m_barValue);
    }
    if (m_pendingLines.isEmpty())
        return;
    // Appended at the end without touching the lines before, so a line costs the same at
    // the 10,000th as at the first.
    QTextCursor cursor(m_logTextView->document());
    // One edit block for the whole batch, so the document is laid out once and not once per line.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    for (const LogLine &line : std::as_const(m_pendingLines))
        appendLogLine(cursor, line);
    cursor.endEditBlock();
    m_pendingLines.clear();
    QScrollBar *bar = m_logTextView->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// Only the name becomes a link, and only with a path. The parts go in as plain text, so a file
// name cannot be taken for HTML.
void Vx5MultiProgressSheet::appendLogLine(QTextCursor &cursor, const LogLine &line)
{
    QTextCharFormat plain;
    plain.setForeground(logColor(line.type));
    QTextCharFormat name = plain;
    if (!line.path.isEmpty()) {
        name.setAnchor(true);
        name.setAnchorHref(QUrl::fromLocalFile(line.path).toString());
    }
    cursor.insertText(line.message, plain);
    cursor.insertText(line.displayName, name);
    if (!line.detail.isEmpty())
        cursor.insertText(QStringLiteral("  ") + line.detail, plain);
    cursor.insertText(QStringLiteral("\n"), plain);
}

void Vx5MultiProgressSheet::addLogWithType(int type, const QString &message,
                                           const QString &displayName, const QString &path,
                                           const QString &detail)
{
    m_pendingLines.append(LogLine{type, message, displayName, path, detail});
    scheduleShow();
}

// Fills the bar even after a Stop and shows the last state without waiting for the timer.
void Vx5MultiProgressSheet::done()
{
    m_actionButton->setEnabled(false);
    m_doneButton->setEnabled(true);
    m_doneButton->setDefault(true);
    m_barValue = barSteps;
    showPending();
}

bool Vx5MultiProgressSheet::isDone() const
{
    return m_doneButton->isEnabled();
}

void Vx5MultiProgressSheet::actionButtonClicked()
{
    // The run is not interrupted from here: it sees the flag when it next asks isCanceled, and the
    // panel stays open until done().
    m_canceled = true;
}

void Vx5MultiProgressSheet::doneButtonClicked()
{
    hide();
    // After a find run without hits the parent window is not brought forward; a replace run always
    // brings it, if there is one.
    if (m_parentWindow && (m_foundTotal != 0 || m_replaceFlag)) {
        m_parentWindow->show();
        m_parentWindow->raise();
        m_parentWindow->activateWindow();
        m_parentWindow->setFocus(Qt::OtherFocusReason);
    }
    m_barValue = 0;
    m_progressBar->setValue(0);
    // The handler runs before the signal, with the panel already hidden.
    if (m_doneHandler)
        m_doneHandler();
    emit doneClicked();
}

void Vx5MultiProgressSheet::logButtonClicked(bool show)
{
    if (m_logButton->isChecked() != show)
        m_logButton->setChecked(show); // comes back here through toggled
    m_logButton->setArrowType(show ? Qt::DownArrow : Qt::RightArrow);
    QRect frame = geometry();
    if (show) {
        m_logTextView->show();
        // Adds back what hiding took away: a panel of 360 that shrank to 150 remembered 210 and
        // returns to 360.
        frame.setHeight(frame.height() + m_windowDelta);
    } else {
        // The panel shrinks to its height without the log; the log's height is remembered.
        m_logTextView->hide();
        // The layout must take note of the hidden log first, or minimumSizeHint would still
        // include its height.
        layout()->activate();
        // The smaller of the two, so hiding the log cannot make the panel taller.
        const int shrunk = std::min(frame.height(), minimumSizeHint().height());
        m_windowDelta = frame.height() - shrunk;
        frame.setHeight(shrunk);
    }
    // The top edge stays where it is.
    setGeometry(frame);
}

// False means nothing was opened here: the link is not a local file or no opener is set. Otherwise
// the opener's own answer is passed on.
bool Vx5MultiProgressSheet::textViewClickedOnLink(const QUrl &link)
{
    if (!link.isLocalFile() || !m_linkOpener)
        return false;
    return m_linkOpener(link.toLocalFile());
}

QString Vx5MultiProgressSheet::titleText() const
{
    return m_titleField->text();
}

// Stored state is shown first, so a caller reads what was last set and not what the interval has
// let through. The getters below do the same.
QString Vx5MultiProgressSheet::messageText()
{
    showPending();
    return m_msgField->text();
}

QString Vx5MultiProgressSheet::remainsText()
{
    showPending();
    return m_remainsField->text();
}

double Vx5MultiProgressSheet::progressValue()
{
    showPending();
    // While the bar is busy its maximum is 0, and 0.0 is returned; otherwise the result lies
    // between 0 and 1.
    return m_progressBar->maximum() == 0 ? 0.0 : double(m_progressBar->value()) / barSteps;
}

bool Vx5MultiProgressSheet::isProgressDeterminate()
{
    showPending();
    return m_progressBar->maximum() != 0;
}

QTextBrowser *Vx5MultiProgressSheet::logTextView()
{
    showPending();
    return m_logTextView;
}

// The run's busy state ends only through Done: closing before the end is refused, closing
// after it is Done.
void Vx5MultiProgressSheet::closeEvent(QCloseEvent *event)
{
    event->ignore();
    // doneButtonClicked hides the panel itself, so the event stays ignored. The visibility test
    // keeps a close of a hidden panel from running the Done handler again.
    if (isDone() && isVisible())
        doneButtonClicked();
}

void Vx5MultiProgressSheet::keyPressEvent(QKeyEvent *event)
{
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && isDone()) {
        doneButtonClicked();
        return;
    }
    // Escape is swallowed, so it neither stops the run nor closes the panel. Return before the end
    // is passed on like other keys.
    if (event->key() == Qt::Key_Escape)
        return;
    QWidget::keyPressEvent(event);
}
