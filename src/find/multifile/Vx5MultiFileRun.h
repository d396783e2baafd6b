// A multi-file run: find, replace or multi-replace over the files chosen in the multi-file drawer
// (or over every open document), with the progress panel and its log. Closed files are read,
// detected and decoded ahead on worker threads (MultiFileReadAhead); the main thread takes them
// in the run's order, as many as fit in a short slice per turn of the event loop, and feeds the
// mark list, the log and the panel. The run belongs to a finder, whose strings, option word and
// busy flag it uses.
#pragma once

#include "find/multifile/Vx5MultiReplacePair.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Vx5Document;
class Vx5MultiProgressSheet;
class Vx5TextFinder;
namespace platform {
class UserDefaults;
}

// What a run works on and how, as the drawer holds it when the run starts.
struct MultiFileRunRequest
{
    QStringList targetPaths;             // files and folders, in the user's order
    QStringList targetExtensions;        // entries ("txt", "'TEXT'"); empty takes every file
    QStringList excludeExtensions;       // entries left out
    bool searchCurrentDocuments = false; // the open documents instead of the targets
    bool replaceWithoutOpen = false;     // closed files are changed in memory and saved
    bool saveBackup = false;             // those saves keep a backup; backups are not worked
    bool suppressSniffAlerts = false;    // reading closed files asks nothing about encodings
    bool excludeHugeFiles = false;
    int hugeFileLimit = 64; // MB (2^20 bytes); closed files of at least this size are skipped

    // The drawer's stored lists and switches (Vx5MultiFileSearchTargets and the rest).
    static MultiFileRunRequest fromUserDefaults(const platform::UserDefaults &defaults);
};

class Vx5MultiFileRun : public QObject
{
    Q_OBJECT
public:
    // The run of the finder, made on first use and owned by it.
    static Vx5MultiFileRun *of(Vx5TextFinder &finder);
    ~Vx5MultiFileRun() override;

    // Where the starts without a request take theirs: the drawer installs its own; until then
    // the stored defaults are read.
    using RequestProvider = std::function<MultiFileRunRequest()>;
    static void setRequestProvider(RequestProvider provider);
    static MultiFileRunRequest currentRequest();

    // The three starts. While a run is busy (until its panel's Done) each only beeps; so do
    // the starts without a request when it names no target and not the open documents.
    // The find run uses the find field's string, the replace run both fields.
    void startMultiFileSearch();
    void startMultiFileSearch(const MultiFileRunRequest &request);
    void startMultiFileReplace();
    void startMultiFileReplace(const MultiFileRunRequest &request);
    // rows: every row of the multi-replace table, in order; rows with an empty find string are
    // skipped, and a start without a usable row does nothing.
    void startMultiFileMultiReplace(const QList<Vx5MultiReplacePair> &rows);
    void startMultiFileMultiReplace(const MultiFileRunRequest &request,
                                    const QList<Vx5MultiReplacePair> &rows);

    // A run has started and its panel has not been dismissed with Done.
    bool isBusy() const;
    // Steps are being worked (the run has not reached its end).
    bool isRunning() const;
    int multiFileFoundCount() const;
    // The progress panel, made on first use.
    Vx5MultiProgressSheet *multiProgressSheet();

signals:
    // The run reached its end (Done not yet clicked); the status text it showed.
    void runEnded(const QString &status);

private:
    enum class Kind { Find, Replace, MultiReplace };
    enum class Ending { Completed, StoppedInFileStep, PairStepsEnded };
    enum class Step { Next, WaitingForRead, Left };
    struct Item;
    struct ClosedRead;

    explicit Vx5MultiFileRun(Vx5TextFinder &finder);
    // The shared frame of the starts and of every file step.
    bool prepareStart(Kind kind, const QList<Vx5MultiReplacePair> &rows);
    void beginRun(Kind kind, const MultiFileRunRequest &request);
    QList<Item> itemsOfRun(const MultiFileRunRequest &request);
    void startReadingAhead();
    void fileStep();
    Step workNextFile();
    void readReady(qsizetype index);
    void nextFile();
    void endRun(Ending ending, Vx5Document *document = nullptr);
    QString statusOfEnding(Ending ending) const;
    // The work of one file, by kind (Vx5MultiFileRun_Work.cpp); false when pair steps go on.
    bool workFile(const Item &item);
    void findInFile(const Item &item);
    void replaceInFile(const Item &item);
    bool multiReplaceInFile(const Item &item);
    bool readClosedFile(const QString &path, ClosedRead &read);
    bool alreadyWorked(const QString &path);
    void noteWorked(const QString &path);
    void writeBackAndLog(const QString &path, const ClosedRead &read, const QString &text,
                         int count);
    Vx5Document *openAsDocument(const QString &path);
    void bringDocumentUnderPanel(Vx5Document *document);
    void replaceInOpenDocument(Vx5Document *document, const QString &path, bool opened);
    // The pair steps of one document (Vx5MultiFileRun_PairSteps.cpp).
    void startPairSteps(Vx5Document *document, bool openedByRun);
    void pairStep();
    void finishPairSteps();
    void log(int type, const QString &message, const QString &displayName, const QString &path,
             const QString &detail = QString());
    void logCount(int type, const char *format, int count, const QString &displayName,
                  const QString &path);

    class Engine;
    std::unique_ptr<Engine> m_engine;
};
