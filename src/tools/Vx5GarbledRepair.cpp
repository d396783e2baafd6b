/*
 * Composes a lossy encode with a strict decode, so a failure in the second step yields marks
 * instead of partial text.
 */
#include "tools/Vx5GarbledRepair.h"

#include "platform/Encodings.h"

namespace garbledrepair {

QByteArray lossyBytes(QStringView text, platform::StringEncoding encoding)
{
    return platform::Encodings::encode(text, encoding, platform::EncodeMode::Lossy).bytes;
}

QString decodedOrMarks(const QByteArray &bytes, platform::StringEncoding encoding)
{
    const platform::DecodeResult result = platform::Encodings::decode(bytes, encoding);
    return result.ok ? result.text : QStringLiteral("???");
}

QString redecoded(QStringView text, platform::StringEncoding wrong, platform::StringEncoding right)
{
    if (text.isEmpty())
        return QString();
    // For example, "Ã©" read wrongly as Latin-1 gives the bytes C3 A9, which decode as UTF-8 to
    // "é".
    return decodedOrMarks(lossyBytes(text, wrong), right);
}

} // namespace garbledrepair
