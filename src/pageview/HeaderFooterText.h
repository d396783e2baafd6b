// The variables of a page header or footer ("%page", "%total", "%name", …) replaced by their
// values for one page.
#pragma once

#include <QDateTime>
#include <QString>

namespace pageview {

// What the variables stand for, gathered once per drawing.
struct HeaderFooterValues
{
    int pageCount = 0;
    QString displayName;
    QString path;
    QString userFullName;
    QDateTime now;      // in the zone the dates are shown in
    QDateTime modified; // invalid for a document without a file
    QString author, company, copyright, title, subject, keywords, comment;
};

class HeaderFooterText
{
public:
    // Expansion stops growing a text beyond this many characters: a value holding later
    // variables (a document property from a file) could otherwise multiply itself.
    static constexpr qsizetype MaximumLength = 4096;

    // The text with every variable expanded for the page (counted from 0), variables in the
    // order of kHeaderVariables, names matched without regard to case.
    static QString expand(const QString &text, const HeaderFooterValues &values, int pageIndex);
    // The full name of the logged-in user (the first entry of the account's comment field),
    // else the login name.
    static QString currentUserFullName();
};

} // namespace pageview
