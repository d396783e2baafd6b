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
    static const QHash<int, int> codePages = {
        {77, 10000}, {78, 10001}, {128, 932},  {129, 949},  {134, 936},
        {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
        {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
        {255, 437}};
    return codePages.value(charset, 0);
}

QString decodeBytes(QByteArrayView bytes, platform::StringEncoding encoding)
{
    // Every code page read here is ASCII below 0x80; most runs need no converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QString text;
    QByteArrayView rest = bytes;
    while (!rest.isEmpty()) {
        const platform::DecodeResult decoded = Encodings::decode(rest, encoding);
        if (decoded.ok) {
            text += decoded.text;
            break;
        }
        const qsizetype bad = qBound<qsizetype>(0, decoded.errorOffset, rest.size() - 1);
        text += Encodings::decode(rest.first(bad), encoding).text;
        text += QChar(QChar::ReplacementCharacter);
        rest = rest.sliced(bad + 1);
    }
    return text;
}

} // namespace rtf
