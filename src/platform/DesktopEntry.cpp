/*
 * Parses a desktop entry and builds the argument list that opens a file with its program.
 * DesktopEntry::read loads the file and hands it to fromText, which collects the main group's keys
 * and resolves the general escapes; argumentsForFile later splits the stored Exec value with
 * splitExec and expands the field codes word by word. Splitting has to come before expansion, so
 * that spaces or quotes in a path cannot break up an argument.
 */
#include "platform/DesktopEntry.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QUrl>

namespace platform {

namespace {

// The general escapes of a string value: \s \n \t \r \\.
QString unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out.append(u' ');
            break;
        case 'n':
            out.append(u'\n');
            break;
        case 't':
            out.append(u'\t');
            break;
        case 'r':
            out.append(u'\r');
            break;
        case '\\':
            out.append(u'\\');
            break;
        default:
            // Both characters stay, so that \" and \$ reach splitExec whole; without the
            // backslash, an escaped quote would end its argument early.
            out.append(u'\\').append(next);
            break; // left for the Exec quoting rules
        }
    }
    return out;
}

// The keys of the "[Desktop Entry]" group only.
QHash<QString, QString> mainGroupKeys(const QString &text, bool *found)
{
    QHash<QString, QString> keys;
    bool inMain = false;
    *found = false;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMain = line == u"[Desktop Entry]";
            *found = *found || inMain;
            continue;
        }
        // Only the first '=' separates, so a value may hold more of them, as in Exec=app --url=%u.
        // Position 0 would be an empty key, -1 a line without any.
        const qsizetype equals = line.indexOf(u'=');
        if (!inMain || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key)) // the first of a repeated key counts
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

// Tries the most specific key first: for de_DE that is "Name[de_DE]", then "Name[de]", then
// "Name". A key that is present with an empty value still ends the search.
QString localizedValue(const QHash<QString, QString> &keys, const QString &key)
{
    const QString locale = QLocale().name(); // "de_DE"
    const QString language = locale.section(u'_', 0, 0);
    for (const QString &candidate :
         {key + u'[' + locale + u']', key + u'[' + language + u']', key}) {
        if (keys.contains(candidate))
            return unescapeValue(keys.value(candidate));
    }
    return {};
}

bool isFileCode(QChar code)
{
    return code == u'f' || code == u'F' || code == u'u' || code == u'U';
}

} // namespace

// Reads at most 1 MiB, which bounds the memory used; text beyond that is not parsed.
std::optional<DesktopEntry> DesktopEntry::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromText(QString::fromUtf8(file.read(1024 * 1024)), path);
}

std::optional<DesktopEntry> DesktopEntry::fromText(const QString &text, const QString &path)
{
    bool found = false;
    const QHash<QString, QString> keys = mainGroupKeys(text, &found);
    if (!found)
        return std::nullopt;
    DesktopEntry entry;
    entry.m_path = path;
    entry.m_name = localizedValue(keys, QStringLiteral("Name"));
    entry.m_icon = unescapeValue(keys.value(QStringLiteral("Icon")));
    entry.m_exec = unescapeValue(keys.value(QStringLiteral("Exec")));
    return entry;
}

// inArgument tells an open argument from the gap between two, so runs of blanks yield no empty
// arguments. Quotes may start in the middle of a word: --name="a b" becomes the single argument
// --name=a b.
std::optional<QStringList> DesktopEntry::splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() &&
                       QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                current.append(exec.at(++i));
            } else {
                current.append(c);
            }
        } else if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            quoted = true;
            // Set at the quote itself, so that "" counts as an empty argument.
            inArgument = true;
        } else {
            current.append(c);
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QStringList DesktopEntry::argumentsForFile(const QString &filePath) const
{
    const std::optional<QStringList> words = splitExec(m_exec);
    if (!words || words->isEmpty())
        return {};
    const QString url = QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded);
    QStringList arguments;
    bool tookFile = false;
    for (const QString &word : *words) {
        // This code turns into two arguments, so it is honoured only as a whole word; without an
        // icon the word vanishes.
        if (word == u"%i") {
            if (!m_icon.isEmpty())
                arguments << QStringLiteral("--icon") << m_icon;
            continue;
        }
        QString expanded;
        // Inside a longer word an unknown code disappears alone: "x%dy" becomes "xy".
        bool dropped = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word.at(i) != u'%' || i + 1 == word.size()) {
                expanded.append(word.at(i));
                continue;
            }
            const QChar code = word.at(++i);
            if (isFileCode(code)) {
                tookFile = true;
                expanded.append(code == u'u' || code == u'U' ? url : filePath);
            } else if (code == u'%') {
                expanded.append(u'%');
            } else if (code == u'c') {
                expanded.append(m_name);
            } else if (code == u'k') {
                expanded.append(m_path);
            } else if (word.size() == 2) {
                dropped = true; // a deprecated or unknown code standing alone
            }
        }
        if (!dropped)
            arguments.append(expanded);
    }
    // Checked before the URL is appended; otherwise an Exec of nothing but dropped codes would put
    // the URL in the program's place.
    if (arguments.isEmpty())
        return {};
    if (!tookFile)
        arguments.append(url);
    return arguments;
}

} // namespace platform
