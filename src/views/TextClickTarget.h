// What a Ctrl+click on a line of text points at: a saved find result ("/path {loc:11,len:3}"
// or the same with a URL), a web address, a mail address or, in a style sheet, the address
// inside `url(…)`. Needs no widget: it reads the clicked line only.
#pragma once

#include "platform/Range.h"

#include <QString>
#include <QStringView>

struct TextClickTarget
{
    enum class Kind {
        None,        // nothing on the line; the click is an ordinary one
        NothingHere, // the line holds a link, but not under the click: nothing happens
        SavedResultPath,
        SavedResultUrl,
        Address, // a web or mail address under the click
        CssUrl,  // the address of a style sheet's url(…) (relative: the plug-in's)
    };
    Kind kind = Kind::None;
    platform::Range selection; // what the click selects, in text indexes
    QString target;            // the path, URL or address text
    platform::Range found;     // the saved result's range in the target ({loc − 1, len})
    bool isMailAddress = false;

    // `line` is the text of the clicked line, starting at text index lineStart; `index` is
    // the clicked character. `css` looks for url(…) first.
    static TextClickTarget find(QStringView line, qsizetype lineStart, qsizetype index, bool css);

    // The URL-or-mail pattern, also used to tell whether a dropped text is one address.
    static QString addressPattern();
    static bool isWholeAddress(QStringView text);
    // The URL to open for an address: escaped as UTF-8; a mail address without a scheme gets
    // "mailto:".
    static QString escapedAddress(QStringView address);
};
