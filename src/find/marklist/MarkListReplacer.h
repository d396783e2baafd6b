// Replace within marks: the finder's find and replace strings applied inside the marked ranges
// only. An open document changes as one undoable step (its replaced marks leave the list as
// the edit tracking sees them go); a closed file is read once, replaced from its last mark to
// its first and written back safely, but only while it still holds the text its marks were
// found in. Files skipped or failing are named; a failed write counts nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Vx5FileMark;
class Vx5MarkListModel;
class Vx5TextFinder;

class MarkListReplacer
{
public:
    struct Outcome
    {
        int replaced = 0;
        QStringList problems; // one sentence per file skipped or not written
    };
    // Whether the mark at index of the node is to be replaced.
    using Scope = std::function<bool(const Vx5FileMark &file, qsizetype mark)>;

    // find and replace strings and option word (without the scope bit) are the finder's.
    static Outcome replace(Vx5MarkListModel &model, Vx5TextFinder &finder, const Scope &inScope,
                           bool saveBackup);
};
