/*
 * Shows a modal progress dialog for an operation that reports to it and asks it about Cancel. The
 * constructor opens the dialog at once; setMultiReplaceTotal then restarts the timing, and
 * setProgress turns index, total, fraction and elapsed time into a bar position and remaining
 * seconds. Cancel only sets a flag, so the operation must poll it and call done itself. done hides
 * the dialog and schedules the deletion of the sheet, whose destructor deletes the dialog.
 */
#include "find/Vx5ProgressSheet.h"

#include "find/ProgressEstimate.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int indicatorSteps = 1000;

// Escape does not end the operation; done does.
class SheetDialog : public QDialog
{
public:
    using QDialog::QDialog;
    // QDialog also sends a window close request through reject, so that does not end the sheet
    // either.
    void reject() override {}
};

Vx5ProgressSheet::Clock &sheetClock()
{
    // An empty function means the real timer is used; now tests for that on each call.
    static Vx5ProgressSheet::Clock theClock;
    return theClock;
}

Vx5ProgressSheet::ActivityProbe &activityProbe()
{
    static Vx5ProgressSheet::ActivityProbe theProbe;
    return theProbe;
}

bool isApplicationActive()
{
    if (activityProbe())
        return activityProbe()();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

double now()
{
    if (sheetClock())
        return sheetClock()();
    // The timer starts at the first reading, so values count from there and only differences
    // between them have meaning.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

double Vx5ProgressSheet::currentTime()
{
    return now();
}

void Vx5ProgressSheet::setClock(Clock newClock)
{
    sheetClock() = std::move(newClock);
}

void Vx5ProgressSheet::setActivityProbe(ActivityProbe probe)
{
    activityProbe() = std::move(probe);
}

Vx5ProgressSheet::Vx5ProgressSheet(QWidget *parentWindow, const QString &title, QObject *)
    : m_parentWindow(parentWindow ? parentWindow->window() : nullptr)
{
    buildWindow(title);
    m_processTime = now();
    // open shows the dialog and returns at once, so the operation can go on.
    m_progressWindow->open();
}

Vx5ProgressSheet::~Vx5ProgressSheet()
{
    // The parent window may have deleted the dialog already; the QPointer is then null and the
    // delete does nothing.
    delete m_progressWindow;
}

void Vx5ProgressSheet::buildWindow(const QString &title)
{
    m_progressWindow = new SheetDialog(m_parentWindow, Qt::Sheet);
    // With a parent only that window is blocked, without one the whole application.
    m_progressWindow->setWindowModality(m_parentWindow ? Qt::WindowModal : Qt::ApplicationModal);
    m_progressWindow->setWindowTitle(title);
    m_title = new QLabel(title);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_description = new QLabel;
    m_remaining = new QLabel;
    m_indicator = new QProgressBar;
    m_indicator->setRange(0, 0); // moving until the first report
    m_indicator->setTextVisible(false);
    m_cancelButton = new QPushButton(platform::localized("Cancel"));
    connect(m_cancelButton, &QPushButton::clicked, this, &Vx5ProgressSheet::cancelClicked);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_remaining, 1);
    bottom->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(m_progressWindow);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addWidget(m_indicator);
    layout->addLayout(bottom);
    m_progressWindow->setMinimumWidth(360);
    // Changing window flags hides a visible window, so this is done before the constructor opens
    // the dialog.
    m_progressWindow->setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void Vx5ProgressSheet::setMultiReplaceTotal(int total)
{
    m_total = total;
    m_canceled = false;
    // A single step leaves no gap between steps in which Cancel could be noticed.
    if (total == 1)
        hideCancelButton();
    // The time spent before the first step stays out of the estimate.
    m_processTime = now();
}

void Vx5ProgressSheet::setProgress(double fraction, const QString &message)
{
    if (m_ended || !m_progressWindow || !isApplicationActive())
        return;
    const ProgressEstimate estimate =
        estimateProgress(m_index, m_total, fraction, now() - m_processTime);
    // The range must be set before the value: it ends the moving display, and a value outside the
    // range would be ignored. A fraction of 0.25 becomes 250, and anything above 1 is held at
    // 1000.
    m_indicator->setRange(0, indicatorSteps);
    m_description->setText(message);
    // With zero seconds left the label is emptied instead of showing a zero.
    m_remaining->setText(
        estimate.remainingSeconds == 0
            ? QString()
            : platform::localizedString(QStringLiteral("FindPanel"),
                                        QStringLiteral("(%dsec remaining)"))
                  .replace(QStringLiteral("%d"), QString::number(estimate.remainingSeconds)));
    m_indicator->setValue(int(std::min(estimate.fraction, 1.0) * indicatorSteps));
}

void Vx5ProgressSheet::display()
{
    if (!m_ended && m_progressWindow && m_progressWindow->isVisible())
        m_progressWindow->repaint();
}

void Vx5ProgressSheet::cancelClicked()
{
    platform::Alert::beep();
    m_canceled = true;
}

void Vx5ProgressSheet::hideCancelButton()
{
    if (!m_progressWindow)
        return;
    // Keeps its place in the layout, as a transparent button would.
    QSizePolicy policy = m_cancelButton->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_cancelButton->setSizePolicy(policy);
    m_cancelButton->hide();
}

void Vx5ProgressSheet::done()
{
    // The operation may send done twice, at its end and from its destructor, while the deletion is
    // still pending; the second call does nothing.
    if (m_ended)
        return;
    m_ended = true;
    if (m_progressWindow) {
        m_indicator->setRange(0, indicatorSteps);
        m_indicator->setValue(indicatorSteps);
        m_progressWindow->hide();
    }
    sheetDidEnd();
}

void Vx5ProgressSheet::sheetDidEnd()
{
    // The parent window can have been closed while the operation ran.
    if (m_parentWindow) {
        m_parentWindow->raise();
        m_parentWindow->activateWindow();
    }
    // Deferred, because done is called by code that may still use the sheet before returning to
    // the event loop.
    deleteLater();
}

QWidget *Vx5ProgressSheet::progressWindow() const
{
    // Null as soon as the sheet has ended, although the hidden dialog lives on until the deferred
    // deletion.
    return m_ended ? nullptr : m_progressWindow.data();
}

QString Vx5ProgressSheet::titleText() const
{
    // The labels, bar and button are plain pointers to children of the dialog and die with it, so
    // this and the following getters check the dialog first.
    if (!m_progressWindow)
        return QString();
    return m_title->text();
}

QString Vx5ProgressSheet::descriptionText() const
{
    if (!m_progressWindow)
        return QString();
    return m_description->text();
}

QString Vx5ProgressSheet::remainingText() const
{
    if (!m_progressWindow)
        return QString();
    return m_remaining->text();
}

double Vx5ProgressSheet::indicatorValue() const
{
    if (!m_progressWindow)
        return 0.0;
    // A maximum of 0 is the moving display, which counts as 0.0; a bar at 500 gives 0.5.
    return m_indicator->maximum() == 0 ? 0.0 : double(m_indicator->value()) / indicatorSteps;
}

bool Vx5ProgressSheet::isIndicatorDeterminate() const
{
    if (!m_progressWindow)
        return false;
    return m_indicator->maximum() > 0;
}

bool Vx5ProgressSheet::isCancelButtonShown() const
{
    if (!m_progressWindow)
        return false;
    // isHidden tells whether the button itself was hidden, so the answer does not depend on the
    // dialog being on screen.
    return !m_cancelButton->isHidden();
}
