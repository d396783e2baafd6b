// Undoing a wrong decoding: the text goes back to the bytes the wrong encoding gives for it
// and those bytes are decoded with the right one.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace garbledrepair {

// The text's bytes in the encoding; characters it lacks become its substitute bytes.
QByteArray lossyBytes(QStringView text, platform::StringEncoding encoding);
// The bytes decoded, or "???" when they are not valid in the encoding.
QString decodedOrMarks(const QByteArray &bytes, platform::StringEncoding encoding);
// Both steps: what the text was before it was decoded with the wrong encoding.
QString redecoded(QStringView text, platform::StringEncoding wrong, platform::StringEncoding right);

} // namespace garbledrepair
