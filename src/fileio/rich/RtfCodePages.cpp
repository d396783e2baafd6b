#include "fileio/rich/RtfCodePages.h"

#include <QHash>

#include <algorithm>

using platform::Encodings;

namespace rtf {

platform::StringEncoding encodingOfCodePage(int codePage)
{
    // Windows and Mac code pages as Core Foundation encodings.
    static const QHash<int, quint32> cfEncodings = {
        {437, 0x0400},  {850, 0x0410},   {874, 0x041D},   {932, 0x0420},      {936, 0x0421},
        {949, 0x0422},  {950, 0x0423},   {1250, 0x0501},  {1251, 0x0502},     {1252, 0x0500},
        {1253, 0x0503}, {1254, 0x0504},  {1255, 0x0505},  {1256, 0x0506},     {1257, 0x0507},
        {1258, 0x0508}, {10000, 0x0000}, {10001, 0x0001}, {65001, 0x08000100}};
    const platform::CFStringEncoding cf =
        platform::cfStringEncodingFromNumber(cfEncodings.value(codePage, 0x0500));
    const platform::StringEncoding encoding = Encodings::stringEncoding(cf);
    return Encodings::isAvailable(encoding) ? encoding : platform::StringEncodings::WindowsCP1252;
}

int codePageOfCharset(int charset)
{
    static const QHash<int, int> codePages = {{77, 10000}, {78, 10001}, {128, 932},  {129, 949},
                                              {134, 936},  {136, 950},  {161, 1253}, {162, 1254},
                                              {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
                                              {204, 1251}, {222, 874},  {238, 1250}, {255, 437}};
    return codePages.value(charset, 0);
}

namespace {

// What the bytes at a position decode to: one character of one or two bytes, or none (a bad
// byte). In code pages whose characters are at most two bytes long that depends on those two
// bytes alone, so each pair is asked of the codec once per process.
struct Character
{
    int length = 0; // 0: the first byte is bad
    QString text;
};

Character characterAt(QByteArrayView bytes, platform::StringEncoding encoding)
{
    const QByteArrayView two = bytes.first(std::min<qsizetype>(2, bytes.size()));
    const quint64 key = quint64(encoding) << 17 | quint64(two.size() == 2) << 16 |
                        quint64(uchar(two[0])) << 8 | (two.size() == 2 ? uchar(two[1]) : 0);
    static thread_local QHash<quint64, Character> known;
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    Character character;
    const platform::DecodeResult pair = Encodings::decode(two, encoding);
    if (pair.ok && two.size() == 2) {
        const platform::DecodeResult first = Encodings::decode(two.first(1), encoding);
        character = first.ok ? Character{1, first.text} : Character{2, pair.text};
    } else if (pair.ok) {
        character = Character{1, pair.text};
    } else if (pair.errorOffset > 0) {
        character = Character{1, Encodings::decode(two.first(1), encoding).text};
    }
    known.insert(key, character);
    return character;
}

// From a bad byte on, a character at a time until the bytes read well again; answers the rest.
QByteArrayView decodeAroundBadBytes(QByteArrayView bytes, platform::StringEncoding encoding,
                                    QString &text)
{
    constexpr int calm = 64; // characters in a row that send decoding back to whole windows
    int good = 0;
    while (!bytes.isEmpty() && good < calm) {
        const Character character = characterAt(bytes, encoding);
        if (character.length == 0) {
            text += QChar(QChar::ReplacementCharacter);
            bytes = bytes.sliced(1);
            good = 0;
        } else {
            text += character.text;
            bytes = bytes.sliced(character.length);
            ++good;
        }
    }
    return bytes;
}

} // namespace

// Decoded a window at a time: a failed decode costs what lies before its bad byte. A character
// cut by a window's end reads as a bad byte near that end; the next window starts at it
// instead. Every code page here is stateless; bad bytes close together are read a character at
// a time, so a run full of them costs a lookup per byte.
QString decodeBytes(QByteArrayView bytes, platform::StringEncoding encoding)
{
    // Every code page read here is ASCII below 0x80; most runs need no converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // A window shrinks after a bad byte and grows back with good ones: a decode that fails
    // may have read its whole window first.
    constexpr qsizetype widest = 16 * 1024;
    constexpr qsizetype narrowest = 64;
    constexpr qsizetype longestCharacter = 4;
    qsizetype window = widest;
    // UTF-8 characters run to four bytes; every other code page here to two.
    const bool twoBytesAtMost = encoding != encodingOfCodePage(65001);
    QString text;
    text.reserve(bytes.size());
    QByteArrayView rest = bytes;
    while (!rest.isEmpty()) {
        const QByteArrayView part = rest.first(std::min(window, rest.size()));
        const platform::DecodeResult decoded = Encodings::decode(part, encoding);
        if (decoded.ok) {
            text += decoded.text;
            rest = rest.sliced(part.size());
            window = std::min(widest, window * 2);
            continue;
        }
        window = narrowest;
        const qsizetype bad = qBound<qsizetype>(0, decoded.errorOffset, part.size() - 1);
        if (bad > 0)
            text += Encodings::decode(part.first(bad), encoding).text;
        if (part.size() < rest.size() && bad > 0 && bad > part.size() - longestCharacter) {
            rest = rest.sliced(bad);
            continue;
        }
        if (twoBytesAtMost) {
            rest = decodeAroundBadBytes(rest.sliced(bad), encoding, text);
            continue;
        }
        text += QChar(QChar::ReplacementCharacter);
        rest = rest.sliced(bad + 1);
    }
    return text;
}

} // namespace rtf
