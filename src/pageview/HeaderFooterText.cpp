/*
 * Fills in a header or footer template for one page, and finds the user's full name in the account
 * database. expand makes one pass over the text per entry of kHeaderVariables, in that order,
 * replacing matches in place; the first two entries are numbers that may carry an offset, the rest
 * come from valueOf. The passes share one text, so a value put in by an earlier pass is searched
 * by the later ones.
 */
#include "pageview/HeaderFooterText.h"

#include "pageview/HeaderVariables.h"

#include <QLocale>
#include <QLoggingCategory>

#include <climits>
#include <pwd.h>
#include <unistd.h>

namespace pageview {

namespace {

Q_LOGGING_CATEGORY(lcHeaderFooter, "vx.pageview.headerfooter")

const QString kDateFormat = QStringLiteral("yy.MM.dd");
const QString kTimeFormat = QStringLiteral("hh:mm AP");

// "+N" or "-N" right after "%page" or "%total" (N possibly empty): its length and signed value.
// Large N saturates rather than overflowing.
struct Offset
{
    qsizetype length = 0;
    qint64 value = 0;
};

Offset offsetAt(const QString &text, qsizetype at)
{
    Offset offset;
    if (at >= text.size() || (text[at] != u'+' && text[at] != u'-'))
        return offset;
    const bool minus = text[at] == u'-';
    qsizetype end = at + 1;
    qint64 n = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
        // Capping at each digit keeps n * 10 well inside 64 bits however many digits follow.
        n = std::min<qint64>(n * 10 + (text[end].unicode() - u'0'), INT_MAX);
        ++end;
    }
    // A sign without digits still counts: "%page-" gives length 1 and value 0, so the sign
    // disappears with the name.
    offset.length = end - at;
    offset.value = minus ? -n : n;
    return offset;
}

QString number(qint64 base, qint64 offset)
{
    return QString::number(std::clamp<qint64>(base + offset, INT_MIN, INT_MAX));
}

QString dateOrEmpty(const QDateTime &when, const QString &format)
{
    // The C locale keeps the AM or PM marker the same whatever the user's locale.
    return when.isValid() ? QLocale::c().toString(when, format) : QString();
}

QString valueOf(int variable, const HeaderFooterValues &v)
{
    // The case numbers are positions in kHeaderVariables, so reordering that table means changing
    // them too; expand handles 0 and 1 itself.
    switch (variable) {
    case 2:
        return dateOrEmpty(v.now, kDateFormat);
    case 3:
        return dateOrEmpty(v.now, kTimeFormat);
    case 4:
        return v.displayName;
    case 5:
        return v.path;
    case 6:
        return v.userFullName;
    case 7:
        return dateOrEmpty(v.modified, kDateFormat);
    case 8:
        return dateOrEmpty(v.modified, kTimeFormat);
    case 9:
        return v.author;
    case 10:
        return v.company;
    case 11:
        return v.copyright;
    case 12:
        return v.title;
    case 13:
        return v.subject;
    case 14:
        return v.keywords;
    case 15:
        return v.comment;
    default:
        return QString();
    }
}

} // namespace

QString HeaderFooterText::expand(const QString &source, const HeaderFooterValues &values,
                                 int pageIndex)
{
    QString text = source;
    for (int variable = 0; variable < int(kHeaderVariables.size()); ++variable) {
        const QString name = QString::fromLatin1(kHeaderVariables[variable]);
        const bool counted = variable <= 1;
        qsizetype from = 0;
        for (qsizetype at; (at = text.indexOf(name, from, Qt::CaseInsensitive)) >= 0;) {
            qsizetype length = name.size();
            QString value;
            if (counted) {
                const Offset offset = offsetAt(text, at + length);
                length += offset.length;
                value =
                    number(variable == 0 ? qint64(pageIndex) + 1 : values.pageCount, offset.value);
            } else {
                value = valueOf(variable, values);
            }
            // Measured before replacing, so no replacement takes the text past the limit; this
            // match and the variables not yet reached stay as written.
            if (text.size() - length + value.size() > MaximumLength) {
                qCWarning(lcHeaderFooter)
                    << "header or footer stops growing at" << MaximumLength << "characters";
                return text;
            }
            text.replace(at, length, value);
            // The search resumes after the inserted value, so a value containing its own
            // variable's name can't loop forever.
            from = at + value.size();
        }
    }
    return text;
}

QString HeaderFooterText::currentUserFullName()
{
    const passwd *account = getpwuid(getuid());
    if (!account)
        return QString();
    const QString comment = QString::fromLocal8Bit(account->pw_gecos ? account->pw_gecos : "");
    // The name is the part before the first comma: "Full Name,Room 5" gives "Full Name". A blank
    // one falls back to the login name.
    const QString fullName = comment.section(u',', 0, 0).trimmed();
    return fullName.isEmpty() ? QString::fromLocal8Bit(account->pw_name) : fullName;
}

} // namespace pageview
