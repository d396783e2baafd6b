// One entry of a find or replace history, or one saved pattern: a name for menus, the find and
// replace strings and the option words in force when it was made. A null replace string means
// that applying the entry leaves the replace field alone.
#pragma once

#include "platform/Archive.h"

#include <QString>

#include <optional>

class Vx5FindItem
{
public:
    static inline const QString archiveClassName = QStringLiteral("Vx5FindItem");
    static constexpr int archiveVersion = 1;

    Vx5FindItem() = default;
    Vx5FindItem(const QString &name, const QString &findString, const QString &replaceString,
                unsigned findOptions);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name.isNull() ? QStringLiteral("") : name; }
    QString findString() const { return m_findString; }
    void setFindString(const QString &string) { m_findString = string; }
    QString replaceString() const { return m_replaceString; }
    void setReplaceString(const QString &string) { m_replaceString = string; }
    unsigned findOptions() const { return m_findOptions; }
    void setFindOptions(unsigned options) { m_findOptions = options; }
    unsigned regExpOptions() const { return m_regExpOptions; }
    void setRegExpOptions(unsigned options) { m_regExpOptions = options; }
    unsigned regExpSyntax() const { return m_regExpSyntax; }
    void setRegExpSyntax(unsigned syntax) { m_regExpSyntax = syntax; }
    unsigned regEscapeChar() const { return m_regEscapeChar; }
    void setRegEscapeChar(unsigned character) { m_regEscapeChar = character; }

    // Plain, case-sensitive order of the names.
    bool operator<(const Vx5FindItem &other) const { return m_name < other.m_name; }
    bool operator==(const Vx5FindItem &other) const = default;

    // The stored (positional) form: name, find string, replace string, then the four words.
    // A null string is stored as empty data, which no string can be.
    platform::ArchiveRecord nonKeyedArchiveRecord() const;
    platform::ArchiveRecord keyedArchiveRecord() const;
    static std::optional<Vx5FindItem> fromArchiveRecord(const platform::ArchiveRecord &record);

    // A list as one archive, and back; nothing for data that is not such a list.
    static QByteArray archiveList(const QList<Vx5FindItem> &items);
    static std::optional<QList<Vx5FindItem>> unarchiveList(const QByteArray &data);

private:
    QString m_name = QStringLiteral("");
    QString m_findString;
    QString m_replaceString;
    unsigned m_findOptions = 0;
    unsigned m_regExpOptions = 0;
    unsigned m_regExpSyntax = 0;
    unsigned m_regEscapeChar = 0;
};
