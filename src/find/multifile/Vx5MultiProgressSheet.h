// The floating panel of a multi-file run: title, the file in work, the count with an estimate of
// the seconds left, a bar, Stop, Done and a log of one coloured line per file whose file name
// opens the file. It closes only by Done (or its close box once the run has ended), and Done
// ends the finder's busy state, so a run never leaves the finder busy.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTextCursor;
class QToolButton;
class QUrl;

class Vx5MultiProgressSheet : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5MultiProgressSheet(QWidget *parent = nullptr);
    ~Vx5MultiProgressSheet() override;

    // Resets and shows the panel; parentWindow is brought forward by Done after results.
    void beginSheetWithTitle(const QString &title, QWidget *parentWindow, bool replaceFlag);
    void setMessage(const QString &message);
    // Starts the clock and clears Stop.
    void setFilesTotal(int total);
    void setMultiFileIndex(int index) { m_multiFileIndex = index; }
    void setProgress(int index, const QString &message, int foundTotal);
    // type -1 a failure (red), 0 nothing found (light grey), else a result (black). The display
    // name links to path when path is not empty; detail (a reason) follows it unlinked.
    void addLogWithType(int type, const QString &message, const QString &displayName,
                        const QString &path, const QString &detail = QString());
    bool isCanceled() const { return m_canceled; }
    void done();
    bool isDone() const;

    // The buttons, as the user clicks them.
    void actionButtonClicked();
    void doneButtonClicked();
    void logButtonClicked(bool show);

    // Called by Done (the finder turns its busy flag off).
    void setDoneHandler(std::function<void()> handler) { m_doneHandler = std::move(handler); }
    // How a linked file is opened; answers whether a document resulted.
    using LinkOpener = std::function<bool(const QString &path)>;
    void setLinkOpener(LinkOpener opener) { m_linkOpener = std::move(opener); }

    // What the panel shows.
    QString titleText() const;
    QString messageText();
    QString remainsText();
    double progressValue();
    bool isProgressDeterminate();
    int foundTotal() const { return m_foundTotal; }
    QPushButton *stopButton() const { return m_actionButton; }
    QPushButton *doneButton() const { return m_doneButton; }
    QToolButton *logButton() const { return m_logButton; }
    QTextBrowser *logTextView();

signals:
    void doneClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct LogLine
    {
        int type;
        QString message, displayName, path, detail;
    };
    static constexpr qint64 showInterval = 100; // ms

    void buildPanel();
    void scheduleShow();
    // Puts the latest message, count, bar and log lines on the screen.
    void showPending();
    static void appendLogLine(QTextCursor &cursor, const LogLine &line);
    bool textViewClickedOnLink(const QUrl &link);

    QPointer<QWidget> m_parentWindow;
    QLabel *m_titleField = nullptr;
    QLabel *m_msgField = nullptr;
    QLabel *m_remainsField = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_actionButton = nullptr;
    QPushButton *m_doneButton = nullptr;
    QToolButton *m_logButton = nullptr;
    QTextBrowser *m_logTextView = nullptr;
    int m_windowDelta = 0;
    int m_filesTotal = 0;
    int m_foundTotal = 0;
    int m_multiFileIndex = 0;
    bool m_canceled = false;
    bool m_replaceFlag = false;
    QString m_lastMessage;
    QString m_remainsText;
    int m_barValue = -1; // -1: indeterminate
    QList<LogLine> m_pendingLines;
    QTimer m_showTimer;
    QElapsedTimer m_lastShown;
    double m_processTime = 0.0;
    std::function<void()> m_doneHandler;
    LinkOpener m_linkOpener;
};
