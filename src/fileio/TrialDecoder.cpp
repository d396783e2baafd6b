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
    case encodings::cfMacJapanese:
        return {encodings::cfDOSJapanese, encodings::cfMacJapanese};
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

// Kana weigh double for Japanese and hangul for Korean, so that text misread as a neighbour's
// ideographs scores lower than the same text read right. Characters that text in the language
// hardly ever holds (half-width kana, private use, C1 controls) count against it.
int characterWeight(char16_t unit, Script script)
{
    if (unit < 0x80)
        return 0;
    const bool ideograph = inRange(unit, 0x4E00, 0x9FFF) || inRange(unit, 0x3400, 0x4DBF);
    const bool punctuation = inRange(unit, 0x3000, 0x303F) || inRange(unit, 0xFF01, 0xFF5E);
    if (inRange(unit, 0x80, 0x9F) || inRange(unit, 0xE000, 0xF8FF) || unit == 0xFFFD)
        return -2;
    switch (script) {
    case Script::Japanese:
        if (inRange(unit, 0x3041, 0x30FF))
            return 2;
        if (inRange(unit, 0xFF61, 0xFF9F))
            return -1;
        return ideograph || punctuation ? 1 : 0;
    case Script::Korean:
        if (inRange(unit, 0xAC00, 0xD7A3))
            return 2;
        return ideograph || punctuation ? 1 : 0;
    case Script::Chinese:
        if (ideograph)
            return 2;
        return punctuation ? 1 : 0;
    }
    return 0;
}

int featureCount(const QString &text, Script script)
{
    int weight = 0;
    for (QChar unit : text)
        weight += characterWeight(unit.unicode(), script);
    return std::max(weight, 0);
}

TrialCount trial(const QByteArray &bytes, quint32 sniffer)
{
    TrialCount count{sniffer, 1, 0};
    for (quint32 cf : trialEncodings(sniffer)) {
        const auto text = encodings::decode(bytes, encodings::cocoaFromCF(cf));
        if (text) {
            count.errors = 0;
            count.features = featureCount(*text, scriptOfSniffer(sniffer));
            break;
        }
    }
    return count;
}

quint32 snifferOfGuessedName(const QByteArray &name)
{
    static const QList<std::pair<QByteArray, quint32>> names = {
        {"SHIFT_JIS", 0x0001}, {"EUC-JP", 0x0920},  {"ISO-2022-JP", 0x0820},
        {"BIG5", 0x0A03},      {"EUC-TW", 0x0931},  {"EUC-KR", 0x0940},
        {"UHC", 0x0003},       {"ISO-2022-KR", 0x0840}, {"GB18030", 0x0930},
    };
    for (const auto &[guessed, sniffer] : names) {
        if (name.compare(guessed, Qt::CaseInsensitive) == 0)
            return sniffer;
    }
    return 0;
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

quint32 guessedSnifferOfLongText(const char *bytes, qsizetype length)
{
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> guesser(uchardet_new(),
                                                                   uchardet_delete);
    if (!guesser || uchardet_handle_data(guesser.get(), bytes, size_t(length)) != 0)
        return 0;
    uchardet_data_end(guesser.get());
    return snifferOfGuessedName(QByteArray(uchardet_get_charset(guesser.get())));
}
