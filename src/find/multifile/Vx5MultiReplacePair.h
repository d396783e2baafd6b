// One row of the multi-replace table. A null find string (a row never filled in) and an empty one
// both keep the row out of a replacement, but only a null one is left out when pairs are counted
// for an error message. A null replace string replaces with nothing.
#pragma once

#include <QString>

struct Vx5MultiReplacePair
{
    QString findString;
    QString replaceString;

    bool hasFindString() const { return !findString.isNull(); }
    bool isUsable() const { return !findString.isEmpty(); }
    void clear()
    {
        findString = QString();
        replaceString = QString();
    }
    bool operator==(const Vx5MultiReplacePair &) const = default;
};
