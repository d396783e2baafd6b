// A desktop entry file (".desktop") as far as starting a program needs it: the keys of its
// "[Desktop Entry]" group (never those of its action groups) and its Exec line split into an
// argument list by the Desktop Entry rules, so nothing ever goes through a shell.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

class DesktopEntry
{
public:
    // nullopt when the file cannot be read or has no "[Desktop Entry]" group.
    static std::optional<DesktopEntry> read(const QString &path);
    static std::optional<DesktopEntry> fromText(const QString &text, const QString &path);

    // Name in the user's language where the entry has it ("Name[de_DE]", "Name[de]").
    QString name() const { return m_name; }
    QString icon() const { return m_icon; }
    QString exec() const { return m_exec; }
    QString path() const { return m_path; }

    // The program and its arguments for opening one file: %u and %U become the URL, %f and %F
    // the path, %i the icon option, %c the name, %k the entry's own path, %% a percent sign;
    // other codes are dropped. Without any file or URL code the URL is appended. Empty when
    // the line has no program or its quoting is broken.
    QStringList argumentsForFile(const QString &filePath) const;
    // The Exec value split into arguments, quotes and escapes resolved; nullopt when broken.
    static std::optional<QStringList> splitExec(const QString &exec);

private:
    QString m_name;
    QString m_icon;
    QString m_exec;
    QString m_path;
};

} // namespace platform
