// The progress sheet of a long replace on one document: title, status message, progress bar,
// an estimate of the seconds left and, for operations that return to the event loop between
// their steps, Cancel. The operation makes one with new, feeds it progress and sends done; the
// sheet then ends and the controller deletes itself, so the operation holds only a QPointer.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class Vx5ProgressSheet : public QObject
{
    Q_OBJECT
public:
    // Seconds on a monotonic clock; tests put in their own.
    using Clock = std::function<double()>;
    static void setClock(Clock clock);
    // The clock's seconds now (the other progress panels read it too).
    static double currentTime();
    // Whether the application is the active one; tests put in their own, since no public Qt
    // call makes an application inactive.
    using ActivityProbe = std::function<bool()>;
    static void setActivityProbe(ActivityProbe probe);

    // The sheet is up on parentWindow (a window of its own without one) as soon as this
    // returns. object is the text view being changed; it is not used.
    Vx5ProgressSheet(QWidget *parentWindow, const QString &title, QObject *object = nullptr);
    ~Vx5ProgressSheet() override;

    // Sent once before the first report: the step count; starts the clock and clears Cancel.
    void setMultiReplaceTotal(int total);
    int multiReplaceTotal() const { return m_total; }
    void setMultiReplaceIndex(int index) { m_index = index; }
    int multiReplaceIndex() const { return m_index; }

    // fraction: the share of the current step done. Dropped while the application is not
    // active and after done.
    void setProgress(double fraction, const QString &message);
    // Draws the sheet now, for loops that do not return to the event loop.
    void display();

    void cancelClicked();
    bool isCanceled() const { return m_canceled; }
    void hideCancelButton();
    // Fills the bar and ends the sheet; the controller then deletes itself.
    void done();
    QWidget *progressWindow() const;

    // What the sheet shows.
    QString titleText() const;
    QString descriptionText() const;
    QString remainingText() const;
    double indicatorValue() const;
    bool isIndicatorDeterminate() const;
    bool isCancelButtonShown() const;

private:
    void buildWindow(const QString &title);
    void sheetDidEnd();

    QPointer<QWidget> m_parentWindow;
    QPointer<QDialog> m_progressWindow; // owned, unless its parent window goes first
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_remaining = nullptr;
    QProgressBar *m_indicator = nullptr;
    QPushButton *m_cancelButton = nullptr;
    double m_processTime = 0.0;
    int m_total = 1;
    int m_index = 0;
    bool m_canceled = false;
    bool m_ended = false;
};
