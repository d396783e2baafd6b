/*
 * Converts between bytes and text in a chosen encoding, and between the numbers and names by which
 * encodings are known. The first lookup builds a Registry, which sorts the fixed table, creates a
 * codec for each row and keeps those that can be opened. After that it is only read: decode and
 * encode find the Slot for a Cocoa number and pass the work to its codec, with a byte-order mark
 * removed after decoding and equivalent characters swapped before encoding. The number conversions
 * use no registry, which matters because its constructor calls one of them.
 */
#include "platform/Encodings.h"

#include "platform/EncodingRegistry.h"
#include "platform/IcuCodec.h"
#include "platform/Iso2022JpCodec.h"
#include "platform/MappingTableCodec.h"
#include "platform/Utf16Codec.h"
#include "platform/Utf8Codec.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {

// Cocoa numbers with a constant of their own; every other one is 0x80000000 + CF number.
struct NamedEncoding
{
    StringEncoding encoding;
    quint32 cfNumber;
};
constexpr NamedEncoding namedEncodings[] = {
    {StringEncodings::ASCII, 0x0600},         {StringEncodings::NEXTSTEP, 0x0B01},
    {StringEncodings::JapaneseEUC, 0x0920},   {StringEncodings::UTF8, 0x08000100},
    {StringEncodings::ISOLatin1, 0x0201},     {StringEncodings::Symbol, 0x0021},
    {StringEncodings::NonLossyASCII, 0x0BFF}, {StringEncodings::ShiftJIS, 0x0420},
    {StringEncodings::ISOLatin2, 0x0202},     {StringEncodings::Unicode, 0x0100},
    {StringEncodings::WindowsCP1251, 0x0502}, {StringEncodings::WindowsCP1252, 0x0500},
    {StringEncodings::WindowsCP1253, 0x0503}, {StringEncodings::WindowsCP1254, 0x0504},
    {StringEncodings::WindowsCP1250, 0x0501}, {StringEncodings::ISO2022JP, 0x0820},
    {StringEncodings::MacOSRoman, 0x0000},
};

// Pairs of characters that legacy Japanese tables disagree on; an encoding that holds one
// member writes the other with the same bytes.
constexpr std::array<std::pair<char16_t, char16_t>, 6> equivalentPairs = {{
    {0x301C, 0xFF5E},
    {0x2016, 0x2225},
    {0x2212, 0xFF0D},
    {0x00A2, 0xFFE0},
    {0x00A3, 0xFFE1},
    {0x00AC, 0xFFE2},
}};

// The low 16 bits name the family and the high ones the form: 0x08000100 (UTF-8) and 0x14000100
// (UTF-16LE) both leave 0x0100.
bool isUnicodeFamily(CFStringEncoding cf)
{
    return (numberOf(cf) & 0xFFFF) == 0x0100;
}

// Names with "@" select a codec of our own and must match exactly; whatever is not recognised is
// tried as an ICU converter. Null means ICU could not open it, and the registry then omits the
// encoding.
std::unique_ptr<TextCodec> makeCodec(const char *name)
{
    const std::string codec = name;
    if (codec == "@unicode")
        return std::make_unique<Utf16Codec>();
    if (codec == "@utf-8")
        return std::make_unique<Utf8Codec>();
    if (codec == "@iso-2022-jp")
        return std::make_unique<Iso2022JpCodec>();
    if (codec == "@mac-japanese")
        return std::make_unique<MappingTableCodec>(macJapaneseMapping);
    if (codec == "@mac-korean")
        return std::make_unique<MappingTableCodec>(macKoreanMapping);
    if (codec == "@mac-chinese-traditional")
        return std::make_unique<MappingTableCodec>(macChineseTraditionalMapping);
    if (codec == "@mac-chinese-simplified")
        return std::make_unique<MappingTableCodec>(macChineseSimplifiedMapping);
    auto icu = std::make_unique<IcuCodec>(name, IcuCodec::Decoding::ByteTables);
    return icu->opens() ? std::move(icu) : nullptr;
}

struct Slot
{
    EncodingInfo info;
    std::unique_ptr<TextCodec> codec;
    // Filled once by foldsFor; empty for the Unicode family and for codecs that hold both or
    // neither member of each pair.
    std::vector<std::pair<char16_t, char16_t>> folds; // character -> the member it holds
};

bool encodesAlone(const TextCodec &codec, char16_t unit)
{
    const QChar character(unit);
    return codec.encode(QStringView(&character, 1), EncodeMode::Strict).ok;
}

// Asks the codec itself which member of each pair it can write. If it takes U+FF5E but not U+301C,
// the result holds (U+301C, U+FF5E), and encode replaces the former by the latter. With both
// members present a swap would lose a distinction, and with neither it would not help, so no fold
// is made.
std::vector<std::pair<char16_t, char16_t>> foldsFor(const TextCodec &codec)
{
    std::vector<std::pair<char16_t, char16_t>> folds;
    for (const auto &[first, second] : equivalentPairs) {
        const bool holdsFirst = encodesAlone(codec, first);
        const bool holdsSecond = encodesAlone(codec, second);
        if (holdsFirst && !holdsSecond)
            folds.emplace_back(second, first);
        else if (holdsSecond && !holdsFirst)
            folds.emplace_back(first, second);
    }
    return folds;
}

// Sort order of the list: the Unicode family first (by number), then by most compatible Mac
// encoding, ties by Core Foundation number.
bool comesBefore(const RegisteredEncoding &a, const RegisteredEncoding &b)
{
    // Tested apart from the comparison below, where 0x0100 would sort behind every other key.
    const bool aUnicode = a.macNumber == 0x0100;
    const bool bUnicode = b.macNumber == 0x0100;
    if (aUnicode != bUnicode)
        return aUnicode;
    if (a.macNumber != b.macNumber)
        return a.macNumber < b.macNumber;
    return a.cfNumber < b.cfNumber;
}

class Registry
{
public:
    Registry()
    {
        std::vector<RegisteredEncoding> sorted(registeredEncodings().begin(),
                                               registeredEncodings().end());
        std::stable_sort(sorted.begin(), sorted.end(), comesBefore);
        for (const RegisteredEncoding &entry : sorted) {
            auto codec = makeCodec(entry.codecName);
            if (!codec)
                continue;
            const CFStringEncoding cf = cfStringEncodingFromNumber(entry.cfNumber);
            // stringEncoding reads only namedEncodings. If it went through registry(), it would
            // enter the static object again while that is still being constructed.
            const EncodingInfo info{Encodings::stringEncoding(cf), cf, entry.ianaName, entry.name,
                                    entry.codecName};
            // Unicode encodings can write both members of every pair, so the probing is skipped.
            auto folds = isUnicodeFamily(cf) ? decltype(foldsFor(*codec))() : foldsFor(*codec);
            // The index is taken before the slot is appended and so is the one the slot will have.
            // A skipped row uses up no index.
            m_slotOf[info.encoding] = m_slots.size();
            m_available.push_back(info);
            m_slots.push_back(std::make_unique<Slot>(Slot{info, std::move(codec), folds}));
        }
    }

    const std::vector<EncodingInfo> &available() const { return m_available; }

    const Slot *slot(StringEncoding encoding) const
    {
        auto it = m_slotOf.find(encoding);
        return it == m_slotOf.end() ? nullptr : m_slots[it->second].get();
    }

private:
    std::vector<EncodingInfo> m_available;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::unordered_map<StringEncoding, std::size_t> m_slotOf;
};

// Built on first use, and by one thread only even if several ask at once. It is never changed
// afterwards, so pointers to its entries stay valid until the program ends.
const Registry &registry()
{
    static const Registry instance;
    return instance;
}

// Swaps one UTF-16 unit for one other, so the length stays the same and positions in the result
// match the caller's text. The pairs share no characters, hence a swapped one is not swapped again
// by a later fold.
QString folded(QStringView text, const std::vector<std::pair<char16_t, char16_t>> &folds)
{
    QString result = text.toString();
    for (QChar &character : result) {
        for (const auto &[from, to] : folds) {
            if (character.unicode() == from)
                character = QChar(to);
        }
    }
    return result;
}

// Spares the copy that folded makes when the text has nothing to swap.
bool needsFolding(QStringView text, const std::vector<std::pair<char16_t, char16_t>> &folds)
{
    return !folds.empty() && std::any_of(text.begin(), text.end(), [&](QChar c) {
        return std::any_of(folds.begin(), folds.end(),
                           [c](const auto &fold) { return fold.first == c.unicode(); });
    });
}

} // namespace

const std::vector<EncodingInfo> &Encodings::available()
{
    return registry().available();
}

// Points into the slot, while the searches by name point into the list from available(). These are
// separate copies, so compare encodings, not addresses.
const EncodingInfo *Encodings::info(StringEncoding encoding)
{
    const Slot *slot = registry().slot(encoding);
    return slot ? &slot->info : nullptr;
}

const EncodingInfo *Encodings::infoForCFEncoding(CFStringEncoding cfEncoding)
{
    return cfEncoding == NoEncoding ? nullptr : info(stringEncoding(cfEncoding));
}

const EncodingInfo *Encodings::infoForIanaName(QStringView ianaName)
{
    const QString wanted = ianaName.trimmed().toString();
    for (const EncodingInfo &entry : available()) {
        if (wanted.compare(QLatin1StringView(entry.ianaName), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    for (const EncodingAlias &alias : encodingAliases()) {
        // Starts over with the IANA name, which finds the entry in the first loop if that encoding
        // is available.
        if (wanted.compare(QLatin1StringView(alias.alias), Qt::CaseInsensitive) == 0)
            return infoForIanaName(QString::fromLatin1(alias.ianaName));
    }
    return nullptr;
}

const EncodingInfo *Encodings::infoForName(QStringView name)
{
    for (const EncodingInfo &entry : available()) {
        if (name == QLatin1StringView(entry.name))
            return &entry;
    }
    return nullptr;
}

// The named numbers go first, as they follow no formula: ShiftJIS, 8, gives 0x0420. For the rest
// the top bit is removed, so 0x90000100 gives 0x10000100. A small number without a name, such as
// 16, has no counterpart.
CFStringEncoding Encodings::cfEncoding(StringEncoding encoding)
{
    for (const NamedEncoding &named : namedEncodings) {
        if (named.encoding == encoding)
            return cfStringEncodingFromNumber(named.cfNumber);
    }
    // NoEncoding has the top bit set too and would otherwise come out as 0x7FFFFFFF.
    if (encoding == NoEncoding || !(numberOf(encoding) & 0x80000000))
        return NoEncoding;
    return cfStringEncodingFromNumber(numberOf(encoding) & 0x7FFFFFFF);
}

// Named encodings must be matched first here as well, so that 0x0420 becomes 8 and not 0x80000420,
// a number under which the registry has no slot. An unnamed one gets the top bit: 0x0A01 becomes
// 0x80000A01. A number that already has that bit cannot be expressed and gives NoEncoding.
StringEncoding Encodings::stringEncoding(CFStringEncoding cfEncoding)
{
    for (const NamedEncoding &named : namedEncodings) {
        if (named.cfNumber == numberOf(cfEncoding))
            return named.encoding;
    }
    if (cfEncoding == NoEncoding || (numberOf(cfEncoding) & 0x80000000))
        return NoEncoding;
    return stringEncodingFromNumber(0x80000000 | numberOf(cfEncoding));
}

bool Encodings::isAvailable(StringEncoding encoding)
{
    return info(encoding) != nullptr;
}

QString Encodings::ianaName(StringEncoding encoding)
{
    const EncodingInfo *entry = info(encoding);
    return entry ? QString::fromLatin1(entry->ianaName) : QString();
}

StringEncoding Encodings::encodingForIanaName(QStringView name)
{
    const EncodingInfo *entry = infoForIanaName(name);
    return entry ? entry->encoding : NoEncoding;
}

QString Encodings::name(StringEncoding encoding)
{
    const EncodingInfo *entry = info(encoding);
    return entry ? QString::fromLatin1(entry->name) : QString();
}

DecodeResult Encodings::decode(QByteArrayView bytes, StringEncoding encoding)
{
    const Slot *slot = registry().slot(encoding);
    if (!slot)
        return {{}, false, 0};
    DecodeResult result = slot->codec->decode(bytes);
    // Takes away a single U+FEFF at the very start, so a second one remains as text. A failed
    // result is returned just as the codec gave it.
    if (result.ok && isUnicodeFamily(slot->info.cfEncoding) &&
        result.text.startsWith(QChar(0xFEFF)))
        result.text.remove(0, 1);
    return result;
}

EncodeResult Encodings::encode(QStringView text, StringEncoding encoding, EncodeMode mode)
{
    const Slot *slot = registry().slot(encoding);
    if (!slot)
        return {{}, false, 0};
    // Folding comes before the codec in either mode, so canEncode also accepts a character whose
    // equivalent the encoding holds.
    if (needsFolding(text, slot->folds))
        return slot->codec->encode(folded(text, slot->folds), mode);
    return slot->codec->encode(text, mode);
}

bool Encodings::canEncode(QStringView text, StringEncoding encoding)
{
    return encode(text, encoding, EncodeMode::Strict).ok;
}

} // namespace platform
