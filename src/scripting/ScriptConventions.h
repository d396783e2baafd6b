// What every scripted command shares, whether it arrives over D-Bus or from a script: its
// answer (a value, nothing, or an error whose message begins "VelloxX:AppleScript Error:"),
// range records with a 1-based "loc", four-character codes such as the line endings, and the
// hexadecimal width-conversion flag. Pure functions, no editor state.
#pragma once

#include "fileio/LineEndings.h"
#include "platform/FourCharCode.h"
#include "platform/Range.h"
#include "platform/WidthFlag.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantMap>

#include <optional>

enum class ScriptErrorKind {
    Range,
    InvalidArgument,
    InternalInconsistency,
    Failed, // something this editor lacks, or a file that did not open
};

struct ScriptError
{
    ScriptErrorKind kind = ScriptErrorKind::Failed;
    QString message;
};

// The answer of one handler: a value (invalid for "nothing") or an error.
struct ScriptAnswer
{
    QVariant value;
    std::optional<ScriptError> error;

    ScriptAnswer() = default;
    ScriptAnswer(const QVariant &answer) : value(answer) {}
    ScriptAnswer(const ScriptError &failure) : error(failure) {}
    bool isError() const { return error.has_value(); }
};

namespace scriptconventions {

inline constexpr platform::FourCharCode kCR = platform::fourCharCode("CR  ");
inline constexpr platform::FourCharCode kCRLF = platform::fourCharCode("CRLF");
inline constexpr platform::FourCharCode kLF = platform::fourCharCode("LF  ");
inline constexpr platform::FourCharCode kChar = platform::fourCharCode("char");
inline constexpr platform::FourCharCode kWord = platform::fourCharCode("word");
inline constexpr platform::FourCharCode kYes = platform::fourCharCode("yes ");
inline constexpr platform::FourCharCode kNo = platform::fourCharCode("no  ");
inline constexpr platform::FourCharCode kAsk = platform::fourCharCode("ask ");

// "VelloxX:AppleScript Error:" followed by the reason.
QString errorMessage(const QString &reason);
ScriptError error(ScriptErrorKind kind, const QString &reason);
ScriptError invalidRangeError();
// Something this editor does not have (yet): names it.
ScriptError missingError(const QString &what);

// A four-character code given as its number or as text of up to four ASCII characters
// (trailing blanks optional): "LF" and 0x4C462020 are the same code.
std::optional<platform::FourCharCode> fourCharCodeOf(const QVariant &value);
// The text of a code without its trailing blanks ("LF"), as scripts read it.
QString fourCharCodeText(platform::FourCharCode code);

// Line-ending codes of the document (1 CR, 2 CRLF, 3 LF) and their script codes.
std::optional<LineEnding> lineEndingsOfCode(const QVariant &value);
platform::FourCharCode codeOfLineEndings(LineEnding lineEndings); // 'LF  ' for anything else

struct RangeRecord
{
    qint64 loc = 0;
    qint64 len = 0;
};
// The record's "loc" and "len", or nullopt when one of them is missing (the record is then
// ignored).
std::optional<RangeRecord> readRangeRecord(const QVariant &value);
// loc ≥ 1, len ≥ 0, and the range ends inside a text of that many units.
bool isValidRangeRecord(const RangeRecord &record, qint64 textLength);
platform::Range rangeOfRecord(const RangeRecord &record);
QVariantMap recordOfRange(platform::Range range);
QVariantMap recordOf(qint64 loc, qint64 len);
// A list of range records as find all answers it (each exactly "loc" and "len", 64-bit
// numbers): location and length by turns, for answers too long to hand over record by record;
// nullopt for any other list.
std::optional<QList<qlonglong>> rangeRecordPairs(const QVariantList &list);
// Find all's answer kept as those numbers: the bus and the script bridge hand it on without a
// map per match.
struct RangeRecordPairs
{
    QList<qlonglong> pairs;
};
// The answer of a find all: its pairs, or an empty list when nothing was found.
QVariant rangeRecordsAnswer(const QList<platform::Range> &ranges);

// A boolean argument: absent is the given default.
bool flag(const QVariantMap &arguments, const QString &key, bool absent = false);

// The width-conversion flag written as hexadecimal digits (shared with the width action).
using platform::ConvertHexadecimalStringToUInt64;

// A menu title as scripts name it: the mnemonic marker removed ("&&" stays "&").
QString titleWithoutMnemonic(const QString &title);

} // namespace scriptconventions

Q_DECLARE_METATYPE(scriptconventions::RangeRecordPairs)
