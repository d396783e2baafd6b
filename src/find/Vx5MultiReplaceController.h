// The multi-replace tab's actions: loading and saving pairs files (recorded in the pair-file
// history only once they succeeded), the recent-files pull-down, clearing the table after
// asking, and Replace, which checks the pairs and runs them over the selection or the whole
// text of the front document, or starts a multi-file multi-replace.
#pragma once

#include "find/Vx5MultiReplaceRun.h"
#include "platform/Range.h"

#include <QObject>
#include <QPointer>

#include <optional>

class Vx5Document;
class Vx5FindHistory;
class Vx5MultiReplaceDataSource;
class Vx5MultiReplaceTab;
class Vx5TextFinder;
class Vx5TextFinderPanel;
class Vx5TextView;

class Vx5MultiReplaceController : public QObject
{
    Q_OBJECT
public:
    Vx5MultiReplaceController(Vx5TextFinder *finder, Vx5TextFinderPanel *panel,
                              Vx5FindHistory *history, QObject *parent = nullptr);

    Vx5MultiReplaceTab *tab() const;
    Vx5MultiReplaceDataSource *dataSource() const;

    // tag: a position in the pair-file history, or Other... / Clear History.
    void multiReplaceLoadButtonClicked(int tag, bool optionKey);
    void multiReplaceClearButtonClicked();
    void multiReplaceReplaceButtonClicked();

    // The Open panel, then loadFromPath.
    void loadPairs();
    // Reads a pairs file into the rows; false, with the reason shown and nothing changed, when
    // it cannot be read.
    bool loadFromPath(const QString &path);
    // The Save panel, then savePairsToPath.
    void savePairs();
    // Writes the rows with a find string; false, with the reason shown, when that failed.
    bool savePairsToPath(const QString &path);

    void startMultiReplace();
    bool isMultiReplaceRunning() const { return bool(m_run); }
    Vx5MultiReplaceRun *currentRun() const { return m_run; }
    // Sent when a run starts, before its first step.
    Q_SIGNAL void multiReplaceStarted(Vx5MultiReplaceRun *run);
    void updateLoadPullDown();

private:
    void connectTab();
    std::optional<platform::Range> rangeToReplace(Vx5Document *document, Vx5TextView *view) const;
    void showPairError(int position);
    void multiReplaceDidEnd(Vx5TextView *view, int replaced);
    void pairsFileDidChange(const QString &path);
    void pairsFolderDidChange(const QString &path);

    Vx5TextFinder *m_finder;
    QPointer<Vx5TextFinderPanel> m_panel;
    Vx5FindHistory *m_history;
    QPointer<Vx5MultiReplaceRun> m_run;
};
