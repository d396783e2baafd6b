/*
 * Puts fileio's encoding questions to the platform codecs and keeps no state of its own. Name and
 * number lookups pass straight through, while decoding and encoding turn results that carry an ok
 * flag into std::optional or Encoded. Callers work in Cocoa numbers; cfFromCocoa and cocoaFromCF
 * are the bridge to Core Foundation numbers.
 */
#include "fileio/EncodingAdapter.h"

#include "platform/Utf8Codec.h"

#include "platform/Encodings.h"

using platform::Encodings;

namespace encodings {

platform::CFStringEncoding cfFromCocoa(platform::StringEncoding cocoa)
{
    return Encodings::cfEncoding(cocoa);
}

platform::StringEncoding cocoaFromCF(platform::CFStringEncoding cf)
{
    return Encodings::stringEncoding(cf);
}

QString ianaName(platform::StringEncoding cocoa)
{
    return Encodings::ianaName(cocoa);
}

platform::StringEncoding encodingFromIANAName(const QString &name)
{
    return Encodings::encodingForIanaName(name);
}

QString displayName(platform::StringEncoding cocoa)
{
    return Encodings::name(cocoa);
}

QString nonLocalizedName(platform::StringEncoding cocoa)
{
    return Encodings::name(cocoa);
}

bool isKnown(platform::StringEncoding cocoa)
{
    return Encodings::isAvailable(cocoa);
}

QList<platform::CFStringEncoding> availableCFEncodings()
{
    QList<platform::CFStringEncoding> list;
    for (const platform::EncodingInfo &info : Encodings::available())
        list.append(info.cfEncoding);
    return list;
}

std::optional<QString> decode(const QByteArray &bytes, platform::StringEncoding cocoa)
{
    platform::DecodeResult result = Encodings::decode(bytes, cocoa);
    if (!result.ok)
        return std::nullopt;
    return std::move(result.text);
}

std::optional<Utf8Text> decodeValidUTF8(const QByteArray &bytes)
{
    std::optional<QString> text = platform::Utf8Codec::decodeIfValid(bytes);
    if (!text)
        return std::nullopt;
    // Every sequence of more than one byte makes fewer UTF-16 units than it has bytes.
    const bool multiByte = text->size() < bytes.size();
    // The mark is removed only after multiByte is computed, so that it still counts: for the bytes
    // EF BB BF 41, multiByte is true although the text left is just "A".
    if (text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    return Utf8Text{std::move(*text), multiByte};
}

bool startsWithByteOrderMark(const QByteArray &bytes, platform::StringEncoding cocoa)
{
    switch (cocoa) {
    case platform::StringEncodings::UTF8:
        return bytes.startsWith("\xEF\xBB\xBF");
    case platform::StringEncodings::Unicode:
        return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    case platform::StringEncodings::UTF16LittleEndian:
        return bytes.startsWith("\xFF\xFE");
    case platform::StringEncodings::UTF16BigEndian:
        return bytes.startsWith("\xFE\xFF");
    default:
        return false;
    }
}

Encoded encode(const QString &text, platform::StringEncoding cocoa, bool allowLossy)
{
    if (!allowLossy) {
        platform::EncodeResult strict =
            Encodings::encode(text, cocoa, platform::EncodeMode::Strict);
        // On failure the bytes are replaced by an empty array, so a partly encoded text never
        // reaches the caller.
        return {strict.ok ? std::move(strict.bytes) : QByteArray(), strict.ok};
    }
    platform::EncodeResult lossy = Encodings::encode(text, cocoa, platform::EncodeMode::Lossy);
    // Lossy bytes are returned even when characters were substituted, so a separate canEncode test
    // of the same text supplies the lossless flag.
    return {std::move(lossy.bytes), Encodings::canEncode(text, cocoa)};
}

} // namespace encodings
