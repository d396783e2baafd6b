// The find model's option word and conditions word, and what follows from them alone: the
// effective regular-expression settings, the panel's titles and the shared options dictionary.
#pragma once

#include "platform/Regex.h"

#include <QString>
#include <QVariantMap>

// Bits of the option word (defaults key Vx5FindOptions); scripts pass words of this layout.
namespace FindOption {
enum : unsigned {
    IgnoreCase = 0x1,
    WrapAround = 0x2,
    Backward = 0x4,
    RegularExpression = 0x8,
    WordStart = 0x10, // a match must begin where a word begins
    WholeWord = 0x20, // a match must be exactly a whole word
    WholeText = 0x40, // find all and replace all work on the whole text
};
}

// Bits of the conditions word (defaults key Vx5FindConditions), read afresh at each use.
namespace FindCondition {
enum : unsigned {
    BringWindowFront = 0x1,
    ClearMarkListOnFindAll = 0x2,
    SelectionAlsoReplaceString = 0x4,
};
}

// The settings a regular-expression search hands to the engine.
struct Vx5RegExpSettings
{
    platform::Regex::Options options = platform::Regex::NegateSingleLine;
    platform::Regex::Syntax syntax = platform::Regex::Ruby;
    QChar escapeCharacter = u'\\';
};

// Stored syntax number → the engine's: 0 and numbers the engine lacks become Ruby (8).
platform::Regex::Syntax effectiveSyntax(qint64 storedSyntax);
// Stored escape code → character: 0 (and codes that are no character) become the backslash.
QChar effectiveEscapeCharacter(quint32 storedCode);

// The panel's titles for an option word.
struct Vx5FindTitles
{
    QString findNext;   // "Find Next" / "Find Previous"
    QString findAll;    // "Find All in Document" / "Find All in Selection" / "Multi-File Find"
    QString replaceAll; // "Replace All in Document" / ... / "Multi-File Replace"
};
Vx5FindTitles findTitlesForOptionWord(unsigned word, bool multiFile);

// The three-key options dictionary shared with the find string.
inline const QString kSharedCaseInsensitiveKey = QStringLiteral("NSFindPanelCaseInsensitiveSearch");
inline const QString kSharedSubstringMatchKey = QStringLiteral("NSFindPanelSubstringMatch");
inline const QString kSharedSyntaxKey = QStringLiteral("NSFindPanelRegularExpressionSyntax");
inline const QString kSharedSyntaxSimple =
    QStringLiteral("NSFindPanelRegularExpressionSyntaxSimple");
inline const QString kSharedSyntaxNone = QStringLiteral("NSFindPanelRegularExpressionSyntaxNone");
QVariantMap sharedOptionsForOptionWord(unsigned word);

// What every find command shows when the engine gave up on a regular expression (it
// backtracked far beyond what the text's length warrants), as against "Not found.".
QString regExpTooComplexMessage();
