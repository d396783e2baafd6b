// The view and editing settings each document carries, copied from the user defaults when the
// document is made; opened files and menu commands then change them for that document only.
#pragma once

#include "fileio/LineEndings.h"
#include "platform/EncodingNumbers.h"

#include <QColor>
#include <QString>
#include <QVariant>

namespace platform {
class UserDefaults;
}

struct Vx5DocumentSettings
{
    bool autoIndent = true;
    int docWindowType = 0;    // 0 window view, 1 page view
    float scaleFactor = 1.0f; // text points per screen point: shown at 100/f per cent
    float printScaleFactor = 1.0f;
    int docWidthSyncFlag = 1; // 0 fixed width, 1 follows the window, 2 the paper, 3 no wrapping
    bool allowsNonContiguousLayout = false;
    int wordWrappingMode = 0; // 0 word wrap, 1 line-breaking rules, 2 any character
    float docWidth = 0;       // points, padding on both sides included
    bool plainTextFlag = true;
    bool verticalLayoutFlag = false;
    LineEnding lineEndings = LineEnding::LF; // of new files
    platform::StringEncoding defaultEncoding = platform::StringEncodings::UTF8;
    int lineNumberWidth = 40;
    int rulerUnit = 0; // 0 points, 1 centimetres, 2 inches, 3 characters
    bool rulerVisible = false;
    bool lineNumberVisible = false;
    int lineNumberUnit = 0; // 0 visual lines, 1 paragraphs
    bool showsControlCharacters = false;
    int showsInvisibles = 0; // bits 0-7: classes of invisible characters drawn
    QVariant headerString;
    QVariant footerString;
    float tabWidth = 28;
    bool spacesForTab = false;
    float lineSpace = 0;
    bool smartSeparateJpAndEngFlag = false;
    bool editable = true;
    float hyphenationFactor = 0;
    QColor foreColor, backColor, numberColor, markColor, insertPointColor, selectionColor;
    bool wrappedLineIndentFlag = false;
    qint8 wrappedLineIndentValue = 0;
    QVariant ruledPaper;
    QString author, copyright, company, title, subject, comment, keywords;

    // Reads every setting from the defaults. paperWidth is the paper's usable width, used
    // when the width follows the paper; textPadding the line-fragment padding of a container.
    static Vx5DocumentSettings fromDefaults(const platform::UserDefaults &defaults,
                                            float textPadding, float paperWidth);
};

// A colour kept in the defaults or in a file's attributes.
QColor colorFromDefaultsValue(const QVariant &value, const QColor &fallback = Qt::black);
