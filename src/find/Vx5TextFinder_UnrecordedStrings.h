// Shared by the programmatic entries of the finder (find, replace, replace all, find all).
#pragma once

#include "find/Vx5FindPanelControls.h"
#include "find/Vx5TextFinder.h"

// An entry told not to record leaves the user's strings, what the find and replace fields
// show (the user may have typed there since the last find), the find store and the histories
// as they were.
class Vx5TextFinder::UnrecordedStrings
{
public:
    UnrecordedStrings(Vx5TextFinder &finder, bool record)
        : m_finder(finder), m_record(record), m_findString(finder.m_findString),
          m_replaceString(finder.m_replaceString)
    {
        if (finder.m_panel) {
            m_findField = finder.m_panel->findFieldString();
            m_replaceField = finder.m_panel->replaceFieldString();
        }
    }
    ~UnrecordedStrings()
    {
        if (m_record)
            return;
        m_finder.m_findString = m_findString;
        m_finder.m_replaceString = m_replaceString; // never set stays never set
        if (Vx5FindPanelControls *panel = m_finder.m_panel) {
            panel->setFindFieldString(m_findField);
            panel->setReplaceFieldString(m_replaceField);
        }
    }
    void setFindString(const QString &string)
    {
        if (m_record)
            m_finder.setFindString(string);
        else
            m_finder.setFindString(string, false);
    }
    void setFind(const QString &findString, const QString &replaceString)
    {
        if (m_record) {
            m_finder.setFind(findString, replaceString);
        } else {
            m_finder.setFindString(findString, false);
            m_finder.setReplaceString(replaceString);
        }
    }

private:
    Vx5TextFinder &m_finder;
    const bool m_record;
    const QString m_findString;
    const QString m_replaceString;
    QString m_findField;
    QString m_replaceField;
};
