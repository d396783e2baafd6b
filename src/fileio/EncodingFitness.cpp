/*
 * Tests how well a text fits an encoding by actually encoding it through EncodingAdapter. The
 * yes-or-no test uses a strict encode, while the list of misfits comes from a lossy encode, a
 * decode and a comparison of the two texts cluster by cluster. The URL form also encodes lossily
 * and then escapes the result byte by byte. The functions share no state, and each takes the
 * encoding as a Cocoa number.
 */
#include "fileio/EncodingFitness.h"

#include "fileio/EncodingAdapter.h"
#include "fileio/LineEndings.h"

#include <QTextBoundaryFinder>

using namespace encodings;

namespace {

bool needsURLEscape(unsigned char byte)
{
    static const QByteArray escaped(" \"<>[]^`|{}");
    return byte <= 0x0F || byte > 0x7E || escaped.contains(char(byte));
}

void appendEscaped(QByteArray &out, unsigned char byte)
{
    static const char hex[] = "0123456789ABCDEF";
    out.append('%');
    out.append(hex[byte >> 4]);
    out.append(hex[byte & 0x0F]);
}

// Returns the cluster edges including 0 and the text size, so n clusters give n + 1 entries: "ab"
// gives 0, 1, 2. An empty text gives just 0 and therefore no cluster.
QList<qsizetype> graphemeBoundaries(const QString &text)
{
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0 && at <= text.size(); at = finder.toNextBoundary())
        boundaries.append(at);
    if (boundaries.isEmpty() || boundaries.last() != text.size())
        boundaries.append(text.size());
    return boundaries;
}

bool sequenceSurvives(QStringView original, QStringView back)
{
    // A length change alone is no loss: an accented letter may go out as one unit and come back as
    // letter plus combining mark. Compatibility normalization makes such forms equal before they
    // are compared.
    if (original.size() != back.size())
        return original.toString().normalized(QString::NormalizationForm_KC) ==
               back.toString().normalized(QString::NormalizationForm_KC);
    for (qsizetype i = 0; i < original.size(); ++i) {
        if (original.at(i) != back.at(i) && original.at(i) != QChar(0xFFFC))
            return false;
    }
    return true;
}

} // namespace

bool canBeConvertedToEncoding2(const QString &text, platform::StringEncoding encoding,
                               const JapaneseFixUpSwitches &fixUps)
{
    const platform::CFStringEncoding cf = cfFromCocoa(encoding);
    if (cf != platform::CFStringEncodings::ShiftJIS &&
        cf != platform::CFStringEncodings::ShiftJIS_X0213)
        return encode(text, encoding, false).lossless;
    // The fix-ups change their argument, so they run on a copy and the caller's text stays as it
    // was.
    QString written = text;
    replaceBackSlashToYen(written, encoding, fixUps);
    replaceTildeToOverline(written, encoding, fixUps);
    return encode(written, encoding, false).lossless;
}

QStringList incompatibleCharactersForTextEncoding(const QString &text,
                                                  platform::StringEncoding encoding)
{
    const Encoded encoded = encode(text, encoding, true);
    const QString back = decode(encoded.bytes, encoding).value_or(QString());
    const QList<qsizetype> ours = graphemeBoundaries(text);
    const QList<qsizetype> theirs = graphemeBoundaries(back);
    QStringList incompatible;
    // Clusters are paired by index, not by position in the text, so a cluster that returns with
    // another length does not shift the later pairs. The loop ends with the shorter list.
    for (qsizetype i = 0; i + 1 < ours.size() && i + 1 < theirs.size(); ++i) {
        const QStringView original = QStringView(text).mid(ours[i], ours[i + 1] - ours[i]);
        const QStringView returned = QStringView(back).mid(theirs[i], theirs[i + 1] - theirs[i]);
        if (!sequenceSurvives(original, returned))
            incompatible.append(original.toString());
    }
    return incompatible;
}

QByteArray URLStringInEncoding(const QString &text, platform::StringEncoding encoding,
                               LineEnding lineEndings)
{
    const QByteArray bytes = encode(text, encoding, true).bytes;
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and let them slip
        // past the "> 0x7E" test.
        const auto byte = static_cast<unsigned char>(c);
        // With LineEndingLF the newline falls through to the escape test and becomes %0A, since
        // 0x0A is within the escaped range.
        if (byte == '\n' && lineEndings != LineEndingLF) {
            out.append("%0D");
            if (lineEndings == LineEndingCRLF)
                out.append("%0A");
        } else if (needsURLEscape(byte)) {
            appendEscaped(out, byte);
        } else {
            out.append(c);
        }
    }
    return out;
}

QString nonelocalizedNameOfStringEncoding(platform::StringEncoding encoding)
{
    return nonLocalizedName(encoding);
}

qint64 encodingFromName(const QString &name)
{
    // The first encoding in table order wins if two share a name.
    for (platform::CFStringEncoding cf : availableCFEncodings()) {
        const platform::StringEncoding cocoa = cocoaFromCF(cf);
        if (nonLocalizedName(cocoa) == name)
            return platform::numberOf(cocoa);
    }
    return -1;
}
