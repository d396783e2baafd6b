#include "fileio/EncodingAdapter.h"

#include <unicode/ucnv.h>

#include <array>
#include <memory>

namespace encodings {
namespace {

struct Row
{
    quint32 cf;
    quint32 cocoa;
    const char *icuName;
    const char *iana;
    const char *name;
};

// Cocoa numbers without a named constant are 0x80000000 + the Core Foundation number.
constexpr quint32 mapped(quint32 cf)
{
    return 0x80000000u | cf;
}

const std::array rows = {
    Row{0x0100, 10, "UTF-16BE", "UTF-16", "Unicode (UTF-16)"},
    Row{0x08000100, 4, "UTF-8", "UTF-8", "Unicode (UTF-8)"},
    Row{0x10000100, 0x90000100, "UTF-16BE", "UTF-16BE", "Unicode (UTF-16BE)"},
    Row{0x14000100, 0x94000100, "UTF-16LE", "UTF-16LE", "Unicode (UTF-16LE)"},
    Row{0x0000, 30, "macos-0_2-10.2", "macintosh", "Western (Mac OS Roman)"},
    Row{0x0500, 12, "windows-1252", "windows-1252", "Western (Windows Latin 1)"},
    Row{0x0201, 5, "ISO-8859-1", "ISO-8859-1", "Western (ISO Latin 1)"},
    Row{0x0600, 1, "US-ASCII", "US-ASCII", "Western (ASCII)"},
    Row{0x0001, mapped(0x0001), "ibm-943_P15A-2003", "x-mac-japanese", "Japanese (Mac OS)"},
    Row{0x0420, 8, "ibm-943_P15A-2003", "cp932", "Japanese (Windows, DOS)"},
    Row{0x0A01, mapped(0x0A01), "ibm-943_P15A-2003", "Shift_JIS", "Japanese (Shift JIS)"},
    Row{0x0820, 21, "ISO-2022-JP", "ISO-2022-JP", "Japanese (ISO 2022-JP)"},
    Row{0x0920, 3, "EUC-JP", "EUC-JP", "Japanese (EUC)"},
    Row{0x0002, mapped(0x0002), "Big5", "x-mac-trad-chinese", "Traditional Chinese (Mac OS)"},
    Row{0x0423, mapped(0x0423), "windows-950", "cp950", "Traditional Chinese (Windows, DOS)"},
    Row{0x0931, mapped(0x0931), "EUC-TW", "EUC-TW", "Traditional Chinese (EUC)"},
    Row{0x0A03, mapped(0x0A03), "Big5", "Big5", "Traditional Chinese (Big 5)"},
    Row{0x0A06, mapped(0x0A06), "ibm-1375_P100-2008", "Big5-HKSCS", "Traditional Chinese (Big 5 HKSCS)"},
    Row{0x0003, mapped(0x0003), "EUC-KR", "x-mac-korean", "Korean (Mac OS)"},
    Row{0x0422, mapped(0x0422), "windows-949", "cp949", "Korean (Windows, DOS)"},
    Row{0x0840, mapped(0x0840), "ISO-2022-KR", "ISO-2022-KR", "Korean (ISO 2022-KR)"},
    Row{0x0940, mapped(0x0940), "EUC-KR", "EUC-KR", "Korean (EUC)"},
    Row{0x0019, mapped(0x0019), "GB2312", "x-mac-chinesesimp", "Simplified Chinese (Mac OS)"},
    Row{0x0421, mapped(0x0421), "windows-936", "cp936", "Simplified Chinese (Windows, DOS)"},
    Row{0x0930, mapped(0x0930), "GB2312", "EUC-CN", "Simplified Chinese (EUC)"},
};

const Row *rowForCocoa(quint32 cocoa)
{
    for (const Row &row : rows) {
        if (row.cocoa == cocoa)
            return &row;
    }
    return nullptr;
}

struct ConverterCloser
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter(const char *name, bool allowLossy)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    if (!allowLossy) {
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr,
                              nullptr, &status);
    }
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

// The ICU table and the bytes without a leading byte-order mark for the Unicode encodings.
const char *icuNameForDecoding(quint32 cocoa, QByteArray &bytes)
{
    const auto starts = [&bytes](const char *mark, int size) {
        return bytes.size() >= size && memcmp(bytes.constData(), mark, size) == 0;
    };
    if (cocoa == Unicode) {
        if (starts("\xFF\xFE", 2)) {
            bytes.remove(0, 2);
            return "UTF-16LE";
        }
        if (starts("\xFE\xFF", 2))
            bytes.remove(0, 2);
        return "UTF-16BE";
    }
    if (cocoa == UTF8 && starts("\xEF\xBB\xBF", 3))
        bytes.remove(0, 3);
    if ((cocoa == UTF16LittleEndian && starts("\xFF\xFE", 2))
        || (cocoa == UTF16BigEndian && starts("\xFE\xFF", 2)))
        bytes.remove(0, 2);
    const Row *row = rowForCocoa(cocoa);
    return row ? row->icuName : nullptr;
}

} // namespace

quint32 cfFromCocoa(quint32 cocoa)
{
    if (const Row *row = rowForCocoa(cocoa))
        return row->cf;
    return (cocoa & 0x80000000u) ? cocoa & 0x7FFFFFFFu : invalidEncoding;
}

quint32 cocoaFromCF(quint32 cf)
{
    for (const Row &row : rows) {
        if (row.cf == cf)
            return row.cocoa;
    }
    return cf == invalidEncoding ? invalidEncoding : mapped(cf);
}

QString ianaName(quint32 cocoa)
{
    const Row *row = rowForCocoa(cocoa);
    return row ? QString::fromLatin1(row->iana) : QString();
}

quint32 encodingFromIANAName(const QString &name)
{
    for (const Row &row : rows) {
        if (name.compare(QLatin1String(row.iana), Qt::CaseInsensitive) == 0)
            return row.cocoa;
    }
    return invalidEncoding;
}

QString displayName(quint32 cocoa)
{
    const Row *row = rowForCocoa(cocoa);
    return row ? QString::fromLatin1(row->name) : QString();
}

QString nonLocalizedName(quint32 cocoa)
{
    return displayName(cocoa);
}

bool isKnown(quint32 cocoa)
{
    return rowForCocoa(cocoa) != nullptr;
}

QList<quint32> availableCFEncodings()
{
    QList<quint32> list;
    for (const Row &row : rows)
        list.append(row.cf);
    return list;
}

std::optional<QString> decode(const QByteArray &input, quint32 cocoa)
{
    QByteArray bytes = input;
    const char *icuName = icuNameForDecoding(cocoa, bytes);
    if (!icuName)
        return std::nullopt;
    Converter converter = openConverter(icuName, false);
    if (!converter)
        return std::nullopt;
    QString text(bytes.size() * 2 + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()), text.size(),
                      bytes.constData(), bytes.size(), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(length);
    return text;
}

Encoded encode(const QString &text, quint32 cocoa, bool allowLossy)
{
    const Row *row = rowForCocoa(cocoa);
    Converter converter = row ? openConverter(row->icuName, allowLossy) : nullptr;
    if (!converter)
        return {QByteArray(), false};
    QByteArray bytes(text.size() * 4 + 16, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), bytes.size(),
                                           reinterpret_cast<const UChar *>(text.constData()),
                                           text.size(), &status);
    if (U_FAILURE(status))
        return {QByteArray(), false};
    bytes.truncate(length);
    // A lossy run reports no error, so compare with a strict run to tell whether it lost.
    const bool lossless = !allowLossy || encode(text, cocoa, false).lossless;
    return {bytes, lossless};
}

} // namespace encodings
