/*
 * Settles a file's encoding by asking sources in a fixed order and stopping at the first answer.
 * sniffEncodingData tries the recorded encoding and the file attribute, then hands the bytes to
 * sniffEncodingFromNSData, which runs an EncodingSniffer over a limited stretch. askOrDecide turns
 * the sniffer's result into an encoding, through a question if the flags and settings permit.
 * Inside a SameBytesScope the UTF-8 check is remembered in mutable members, so that the const
 * methods can share one decoding.
 */
#include "fileio/Vx5EncodingDetector.h"

#include "fileio/ByteTests.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/EncodingSniffer.h"
#include "fileio/LineEndings.h"
#include "fileio/TextEncodingAttribute.h"
#include "fileio/Vx5EncodingQuestions.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

#include <utility>

using namespace encodings;

namespace {

// How much of a long file to analyse: the first analysedLength bytes, cut after their last LF so
// that no character is split (ASCII LF is never part of a multi-byte character).
qsizetype analysedPrefixLength(const QByteArray &data, qsizetype from, qsizetype limit)
{
    // With 600000 bytes, a limit of 500000 and the last LF at 499990, the length is 499991. An LF
    // in the first half of the stretch is passed over, since cutting there would drop most of it;
    // the cut then falls at the limit.
    const qsizetype end = std::min(data.size(), from + limit);
    if (end == data.size())
        return end - from;
    const qsizetype lastLineFeed = data.lastIndexOf('\n', end - 1);
    return lastLineFeed > from + limit / 2 ? lastLineFeed + 1 - from : end - from;
}

// The Cocoa encoding the questions' answer (a Core Foundation number) names; none when cancelled.
std::optional<platform::StringEncoding> cocoaOfAnswer(qint64 answer)
{
    // Tested before the narrowing to quint32, which would turn -1 into 4294967295.
    if (answer < 0)
        return std::nullopt;
    return cocoaFromCF(platform::cfStringEncodingFromNumber(quint32(answer)));
}

// The Cocoa encoding a hit row stands for; UTF-16 without a mark keeps its byte order.
platform::StringEncoding cocoaOfHit(quint32 cf, const EncodingSniffer &sniffer)
{
    if (cf == numberOf(platform::CFStringEncodings::Unicode)) {
        switch (sniffer.utf16ByteOrder()) {
        case Utf16ByteOrder::LittleEndian:
            return platform::StringEncodings::UTF16LittleEndian;
        case Utf16ByteOrder::BigEndian:
            return platform::StringEncodings::UTF16BigEndian;
        case Utf16ByteOrder::None:
            break;
        }
    }
    return cocoaFromCF(platform::cfStringEncodingFromNumber(cf));
}

} // namespace

DetectionSettings DetectionSettings::fromUserDefaults(const platform::UserDefaults &defaults)
{
    DetectionSettings settings;
    settings.enabledSniffers.clear();
    for (const QVariant &value : defaults.arrayForKey(settingskey::enabledSniffers))
        settings.enabledSniffers.append(
            platform::stringEncodingFromNumber(quint32(value.toULongLong())));
    settings.defaultEncoding = platform::stringEncodingFromNumber(
        quint32(defaults.unsignedIntegerForKey(settingskey::defaultEncodingValue)));
    settings.alertNonDefaultEncoding = defaults.boolForKey(settingskey::alertNonDefaultEncoding);
    return settings;
}

// The detector never deletes questions, so the object must outlive it. With a null pointer no
// question is asked, whatever the flags say.
Vx5EncodingDetector::Vx5EncodingDetector(DetectionSettings settings,
                                         Vx5EncodingQuestions *questions)
    : m_settings(std::move(settings)), m_questions(questions)
{
}

std::optional<platform::StringEncoding>
Vx5EncodingDetector::sniffEncodingData(const QString &path, const QByteArray &contents,
                                       int flags) const
{
    // An empty answer from the record is not a verdict; the search goes on with the attribute.
    if (m_recordedEncoding) {
        if (const auto recorded = m_recordedEncoding(path, contents))
            return recorded;
    }
    const qint64 attributed = encodingAtPath(path, true); // negative: no attribute
    if (attributed >= 0)
        return platform::StringEncoding(attributed);
    return sniffEncodingFromNSData(contents, flags, QFileInfo(path).fileName());
}

std::optional<platform::StringEncoding>
Vx5EncodingDetector::sniffEncodingFromNSData(const QByteArray &data, int flags,
                                             const QString &fileName) const
{
    if (data.isEmpty())
        return m_settings.defaultEncoding;
    // Every legacy trial also fits strictly valid UTF-8 now and then; the default fitting the
    // whole file settles it.
    if (m_settings.defaultEncoding == platform::StringEncodings::UTF8 && isWholeMultiByteUTF8(data))
        return platform::StringEncodings::UTF8;
    EncodingSniffer sniffer;
    sniffer.enableRows(m_settings.enabledSniffers);
    const qsizetype length = analysedPrefixLength(data, 0, analysedLength);
    int result = sniffer.sniffWithEnabledEncodings(data.constData(), length, true);
    // For example, in a file of 2000000 bytes with a prefix of 500000 and the first high byte at
    // 1200000, high is 700000 and the second stretch starts at 1200000. If there is no high byte
    // at all, the result stays SniffOnlyASCII.
    if (result == SniffOnlyASCII && length < data.size()) {
        // The prefix says nothing: judge the first stretch that holds more than ASCII, with the
        // line endings counted at the start of the file.
        const qsizetype high = firstHighASCIIIndex(data.constData() + length, data.size() - length);
        if (high >= 0) {
            const qsizetype from = length + high;
            sniffer.enableRows(m_settings.enabledSniffers);
            sniffer.setLineEndingForFilter(SniffLineBreakType(data.constData(), length));
            result = sniffer.sniffWithEnabledEncodings(
                data.constData() + from, analysedPrefixLength(data, from, analysedLength), true);
        }
    }
    return askOrDecide(sniffer, result, data, flags, fileName);
}

bool Vx5EncodingDetector::holdsVerdictFor(const QByteArray &data) const
{
    // Compares address and length, not contents, so the bytes must not change while a verdict is
    // kept.
    return m_utf8Verdict && m_utf8Verdict->bytes == data.constData() &&
           m_utf8Verdict->length == data.size();
}

bool Vx5EncodingDetector::isWholeMultiByteUTF8(const QByteArray &data) const
{
    // Outside a scope nothing is kept, because nobody vouches that the buffer stays alive.
    if (!m_keepsVerdict)
        return isMultiByteUTF8(data.constData(), data.size());
    if (!holdsVerdictFor(data)) {
        // Decoding checks as strictly as the scan, and the text is what the file opens to.
        std::optional<Utf8Text> decoded = decodeValidUTF8(data);
        // A failed decoding is stored too, as false without text, so the same bytes are not
        // decoded again. Braced initialisers run left to right: multiByte is read before text is
        // moved out.
        m_utf8Verdict =
            Utf8Verdict{data.constData(), data.size(), decoded && decoded->multiByte,
                        decoded ? std::optional(std::move(decoded->text)) : std::nullopt};
    }
    return m_utf8Verdict->multiByte;
}

std::optional<QString> Vx5EncodingDetector::takeDecodedUTF8(const QByteArray &data) const
{
    if (!holdsVerdictFor(data))
        return std::nullopt;
    // Only the text leaves; the verdict itself stays and still answers isWholeMultiByteUTF8.
    return std::exchange(m_utf8Verdict->text, std::nullopt);
}

Vx5EncodingDetector::SameBytesScope::SameBytesScope(const Vx5EncodingDetector &detector)
    : m_detector(detector)
{
    // Use one scope at a time per detector: the flag is a plain bool, so the first scope to end
    // switches keeping off.
    m_detector.m_keepsVerdict = true;
}

Vx5EncodingDetector::SameBytesScope::~SameBytesScope()
{
    m_detector.m_keepsVerdict = false;
    // The verdict holds a bare pointer. Left in place, it could match a later buffer that happens
    // to get the same address and length.
    m_detector.m_utf8Verdict.reset();
}

std::optional<platform::StringEncoding>
Vx5EncodingDetector::askOrDecide(const EncodingSniffer &sniffer, int result, const QByteArray &data,
                                 int flags, const QString &fileName) const
{
    const platform::CFStringEncoding defaultCF = cfFromCocoa(m_settings.defaultEncoding);
    if (result == SniffOnlyASCII) // UTF-8 holds ASCII: such a default keeps what is typed later
        return m_settings.defaultEncoding == platform::StringEncodings::UTF8
                   ? platform::StringEncodings::UTF8
                   : platform::StringEncodings::ASCII;
    // The user is asked only if the caller set the flag; otherwise the default encoding stands in.
    if (result == SniffNothingFound) {
        if ((flags & SniffAskWhenNothingFound) && m_questions) {
            return cocoaOfAnswer(m_questions->showFailedToSniff(fileName, data));
        }
        return m_settings.defaultEncoding;
    }
    const QList<quint32> hits = sniffer.hitEncodings();
    if (hits.isEmpty())
        return m_settings.defaultEncoding;
    if (hits.size() == 1) {
        const platform::StringEncoding found = cocoaOfHit(hits.first(), sniffer);
        // Both sides are compared as Core Foundation numbers. The setting and the flag must both
        // agree to a question: flags of 3 lack the bit 4, so a single hit is then returned
        // unasked.
        const bool ask = cfFromCocoa(found) != defaultCF && m_settings.alertNonDefaultEncoding &&
                         (flags & SniffConfirmNonDefault) && m_questions;
        if (!ask)
            return found;
        return cocoaOfAnswer(m_questions->showSniffConfirm(fileName, cfFromCocoa(found), data));
    }
    // All hits are offered in the sniffer's order; without a question the first of them wins.
    if ((flags & SniffAskWhenSeveralFound) && m_questions) {
        QList<platform::StringEncoding> offered;
        for (quint32 cf : hits)
            offered.append(cocoaOfHit(cf, sniffer));
        return cocoaOfAnswer(m_questions->showSniffSelect(fileName, offered, data));
    }
    return cocoaOfHit(hits.first(), sniffer);
}
