// Whether a text survives an encoding, which of its characters do not, its percent-escaped
// form, and encoding names.
#pragma once

#include "fileio/JapaneseFixUps.h"
#include "fileio/LineEndings.h"
#include "platform/EncodingNumbers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether the text can be written in the encoding, after the fix-ups the writer makes for
// Shift_JIS (backslash to yen, tilde to overline).
bool canBeConvertedToEncoding2(const QString &text, platform::StringEncoding encoding,
                               const JapaneseFixUpSwitches &fixUps);

// The characters (composed sequences, in text order, every occurrence) that do not come back
// unchanged after encoding and decoding again; empty when the text fits. U+FFFC never counts.
QStringList incompatibleCharactersForTextEncoding(const QString &text,
                                                  platform::StringEncoding encoding);

// The text's bytes in the encoding with 0x00-0x0F, bytes above 0x7E and ' "<>[]^`|{}' escaped as
// %XX; LF becomes %0D, or %0D%0A for CRLF (line-ending code 2), unless the code is 3 (LF).
QByteArray URLStringInEncoding(const QString &text, platform::StringEncoding encoding,
                               LineEnding lineEndings);

// The non-localized name of an encoding, and the encoding that has a given name (-1 for none).
QString nonelocalizedNameOfStringEncoding(platform::StringEncoding encoding);
qint64 encodingFromName(const QString &name);
