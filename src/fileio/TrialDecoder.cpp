#include "fileio/TrialDecoder.h"

#include "fileio/EncodingAdapter.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <memory>

namespace {

enum class Script { Japanese, Korean, Chinese };

Script scriptOfSniffer(quint32 sniffer)
{
    switch (sniffer) {
    case 0x0003:
    case 0x0840:
    case 0x0940:
        return Script::Korean;
    case 0x0002:
    case 0x0019:
    case 0x0930:
    case 0x0931:
    case 0x0A03:
        return Script::Chinese;
    default:
        return Script::Japanese;
    }
}

// The encodings that stand for one sniffer in a trial, tried in this order.
QList<quint32> trialEncodings(quint32 sniffer)
{
    switch (sniffer) {
    case numberOf(platform::CFStringEncodings::MacJapanese):
        return {numberOf(platform::CFStringEncodings::DOSJapanese),
                numberOf(platform::CFStringEncodings::MacJapanese)};
    case 0x0002:
        return {0x0A03, 0x0002};
    case 0x0003:
        return {0x0422, 0x0003};
    case 0x0019:
        return {0x0421, 0x0019};
    default:
        return {sniffer};
    }
}

bool inRange(char16_t unit, char16_t first, char16_t last)
{
    return unit >= first && unit <= last;
}

bool isHangulSyllable(char16_t unit)
{
    return inRange(unit, 0xAC00, 0xD7A3);
}

bool isHalfWidthKana(char16_t unit)
{
    return inRange(unit, 0xFF61, 0xFF9F);
}

// Half-width letters that take the voiced or semi-voiced mark after them (ｳ, ｶ to ﾄ, ﾊ to ﾎ).
bool takesVoicedMark(char16_t unit)
{
    return unit == 0xFF73 || inRange(unit, 0xFF76, 0xFF84) || inRange(unit, 0xFF8A, 0xFF8E);
}

// Weights of characters, in eighths of an ideograph. Ideographs weigh the same in every language
// (ties go to the outside guesser, then to table order). Kana weigh double for Japanese, so that
// Japanese misread as a neighbour's ideographs scores lower than read right; Korean gains for
// hangul that end a word, since Korean, unlike its neighbours, puts spaces between words. The
// bytes of two half-width kana are also one EUC-JP or Big5 ideograph, so a half-width kana
// weighs a little less than half an ideograph; a voiced mark after a letter that takes one is
// what real half-width text holds and misread ideographs seldom do, so it weighs more than an
// ideograph. Characters that text in the language hardly ever holds (private use, C1 controls)
// count against it.
constexpr int ideographWeight = 8;
constexpr int kanaWeight = 16;
constexpr int halfWidthKanaWeight = 3;
constexpr int voicedMarkWeight = 12;
constexpr int unlikelyWeight = -16;

int characterWeight(char16_t previous, char16_t unit, char16_t next, Script script)
{
    if (unit < 0x80)
        return 0;
    const bool ideograph = inRange(unit, 0x4E00, 0x9FFF) || inRange(unit, 0x3400, 0x4DBF);
    const bool punctuation = inRange(unit, 0x3000, 0x303F) || inRange(unit, 0xFF01, 0xFF5E);
    if (inRange(unit, 0x80, 0x9F) || inRange(unit, 0xE000, 0xF8FF) || unit == 0xFFFD)
        return unlikelyWeight;
    switch (script) {
    case Script::Japanese:
        if (inRange(unit, 0x3041, 0x30FF))
            return kanaWeight;
        if ((unit == 0xFF9E || unit == 0xFF9F) && takesVoicedMark(previous))
            return voicedMarkWeight;
        if (isHalfWidthKana(unit))
            return halfWidthKanaWeight;
        break;
    case Script::Korean:
        if (isHangulSyllable(unit)) {
            const bool endsWord = next == u' ' || next == u'\n' || next == u'\r' || next == u'.';
            return endsWord ? kanaWeight : ideographWeight;
        }
        break;
    case Script::Chinese:
        break;
    }
    return ideograph || punctuation ? ideographWeight : 0;
}

int featureCount(const QString &text, Script script)
{
    int weight = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t previous = i > 0 ? text.at(i - 1).unicode() : u'\n';
        const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : u'\n';
        weight += characterWeight(previous, text.at(i).unicode(), next, script);
    }
    return std::max(weight, 0);
}

TrialCount trial(const QByteArray &bytes, quint32 sniffer)
{
    TrialCount count{sniffer, 1, 0};
    for (quint32 cf : trialEncodings(sniffer)) {
        const auto text = encodings::decode(
            bytes, encodings::cocoaFromCF(platform::cfStringEncodingFromNumber(cf)));
        if (text) {
            count.errors = 0;
            count.features = featureCount(*text, scriptOfSniffer(sniffer));
            break;
        }
    }
    return count;
}

// The sniffers a guessed name stands for, the narrowest first: bytes that decode both as EUC-KR
// and as its superset code page 949 are EUC-KR.
QList<quint32> sniffersOfGuessedName(const QByteArray &name)
{
    static const QList<std::pair<QByteArray, QList<quint32>>> names = {
        {"SHIFT_JIS", {0x0001}},    {"EUC-JP", {0x0920}},      {"ISO-2022-JP", {0x0820}},
        {"BIG5", {0x0A03, 0x0002}}, {"EUC-TW", {0x0931}},      {"EUC-KR", {0x0940, 0x0003}},
        {"UHC", {0x0940, 0x0003}},  {"ISO-2022-KR", {0x0840}}, {"GB18030", {0x0930, 0x0019}},
    };
    for (const auto &[guessed, sniffers] : names) {
        if (name.compare(guessed, Qt::CaseInsensitive) == 0)
            return sniffers;
    }
    return {};
}

} // namespace

QList<TrialCount> sniffTextEncoding(const char *bytes, qsizetype length,
                                    const QList<quint32> &sniffers)
{
    const QByteArray data = QByteArray::fromRawData(bytes, length);
    QList<TrialCount> counts;
    for (quint32 sniffer : sniffers)
        counts.append(trial(data, sniffer));
    std::stable_sort(counts.begin(), counts.end(), [](const TrialCount &a, const TrialCount &b) {
        if ((a.errors == 0) != (b.errors == 0))
            return a.errors == 0;
        return a.features > b.features;
    });
    return counts;
}

QList<quint32> guessedSniffersOfLongText(const char *bytes, qsizetype length)
{
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> guesser(uchardet_new(), uchardet_delete);
    if (!guesser || uchardet_handle_data(guesser.get(), bytes, size_t(length)) != 0)
        return {};
    uchardet_data_end(guesser.get());
    return sniffersOfGuessedName(QByteArray(uchardet_get_charset(guesser.get())));
}
