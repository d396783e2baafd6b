// Multi-file runs driven from the real find panel: the find model's panel controls answer that
// the multi-file box is on, the rest is the panel's own (fields, buttons). Targets and switches
// go in through the request the drawer would hand over.
#pragma once

#include "FindTestSupport.h"
#include "find/multifile/Vx5MultiFileRun.h"

#include <QStringList>

#include <functional>

class QTextCharFormat;
class Vx5MultiProgressSheet;
class Vx5TextFinderPanel;

class MultiFileModeControls;

class MultiFileRunFixture : public FindFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    Vx5TextFinderPanel *panel();
    Vx5MultiFileRun *run() { return Vx5MultiFileRun::of(finder()); }
    Vx5MultiProgressSheet *progress() { return run()->multiProgressSheet(); }
    // The request every start without one takes.
    MultiFileRunRequest request;

    // Types the strings into the panel's fields.
    void typeStrings(const QString &find, const QString &replace = QString());
    void clickFindAll();
    void clickReplaceAll();
    void clickDone();
    // Waits for the end of the run; false when it did not end within 5 s.
    bool waitForEnd();
    QStringList logLines();
    // The colour of the first character of the log line.
    QColor logLineColor(int line);
    // The link target of the line's display name (empty without one).
    QString logLineLink(int line);
    QString status();
    // The action runs as the files-th file with hits shows its count ("2 Found."), the moment
    // its marks have gone into the list, whatever the run's slices.
    void whenFileCountShown(int files, std::function<void()> action);
    void clickStopWhenFileCountShown(int files);

    QStringList endings; // status texts of the runs that ended

private:
    MultiFileModeControls *m_controls = nullptr;
};
