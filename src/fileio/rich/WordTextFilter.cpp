/*
 * Walks the raw characters once, copying ordinary stretches in bulk and translating control
 * characters one at a time. Field marks push and pop entries on m_fields, while m_openCodes counts
 * the entries still in their code part; text is put out only while that count is zero. Each raw
 * position gets its place in the output as it is passed, so formatting known by raw position can
 * be carried over. The leads have to be filled in before run().
 */
#include "fileio/rich/WordTextFilter.h"

#include "platform/text/RichTextAttributes.h"

#include <QRegularExpression>

namespace rich::word {

namespace {
constexpr qsizetype MaximumCodeLength = 4096;
}

void WordTextFilter::run()
{
    const qsizetype size = m_raw.size();
    outputIndex.resize(size_t(size) + 1);
    qint32 *index = outputIndex.data();
    const auto *raw = reinterpret_cast<const char16_t *>(m_raw.constData());
    auto lead = leads.cbegin();
    text.reserve(size);
    for (qsizetype cp = 0; cp < size;) {
        while (lead != leads.cend() && lead->first < cp)
            ++lead;
        const bool leadHere = lead != leads.cend() && lead->first == cp;
        // Ordinary characters outside fields go over a stretch at a time.
        if (m_openCodes == 0 && !leadHere && raw[cp] >= 0x20) {
            // The stretch ends before the next lead, whose text must go in front of its own
            // character.
            const qsizetype limit = lead == leads.cend() ? size : std::min(size, lead->first);
            qsizetype end = cp + 1;
            while (end < limit && raw[end] >= 0x20)
                ++end;
            const qint32 start = qint32(text.size());
            for (qsizetype at = cp; at < end; ++at)
                index[at] = start + qint32(at - cp);
            text.append(QStringView(raw + cp, end - cp));
            cp = end;
            continue;
        }
        // Taken before the lead is added, so the position maps to the start of the marker. A
        // dropped character maps to where the next kept one will land.
        index[cp] = qint32(text.size());
        if (leadHere && m_openCodes == 0)
            text += lead->second;
        const char16_t c = raw[cp];
        if (c == 0x13) {
            m_fields.push_back({});
            ++m_openCodes;
        } else if (c == 0x14 && !m_fields.empty()) {
            separate();
        } else if (c == 0x15 && !m_fields.empty()) {
            end();
        } else if (m_openCodes == 0) {
            // A separator or end mark without an open field also comes here and is dropped as a
            // control character.
            append(c, cp);
        } else if (m_fields.back().inCode && m_fields.back().code.size() < MaximumCodeLength) {
            // An open code means m_fields is not empty. If the innermost field is already in its
            // result, that result belongs to an outer field's code and is dropped.
            m_fields.back().code.append(QChar(c));
        }
        ++cp;
    }
    index[size] = qint32(text.size());
    lossy |= !m_fields.empty();
}

void WordTextFilter::separate()
{
    Field &field = m_fields.back();
    // A second separator in one field is ignored; counting it would take m_openCodes down twice.
    if (!field.inCode)
        return;
    field.inCode = false;
    --m_openCodes;
    field.resultStart = text.size();
}

void WordTextFilter::end()
{
    // A copy, because pop_back() would leave a reference dangling.
    const Field field = m_fields.back();
    m_fields.pop_back();
    if (field.inCode) {
        --m_openCodes;
        lossy = true; // a field without a result (page numbers, dates): its code is dropped
        return;
    }
    const QUrl url = hyperlinkTarget(field.code);
    if (url.isEmpty() || text.size() == field.resultStart)
        lossy = true;
    else
        links.append({field.resultStart, text.size(), url});
}

QUrl WordTextFilter::hyperlinkTarget(const QString &code)
{
    static const QRegularExpression hyperlink(
        QString::fromLatin1("^\\s*HYPERLINK\\s+(?:\"([^\"]*)\"|([^\\s\\\\\"]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = hyperlink.match(code);
    if (!match.hasMatch() || code.contains(QStringLiteral("\\l")))
        return {};
    // The first group holds a quoted address, the second a bare one. Code with the \l switch was
    // turned away above.
    const QUrl url(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
    return url.isValid() ? url : QUrl();
}

void WordTextFilter::append(char16_t c, qsizetype cp)
{
    switch (c) {
    case 0x0D:
        text.append(u'\n');
        return;
    case 0x0B:
        text.append(QChar(0x2028));
        return;
    case 0x0C:
        text.append(u'\f');
        return;
    case 0x09:
        text.append(u'\t');
        return;
    case 0x07: // a cell mark, or a row mark right after the last cell
        // Two cells and their row mark, A 07 B 07 07, come out as A, tab, B, tab, line feed.
        text.append(cp > 0 && m_raw.at(cp - 1) == QChar(0x07) ? u'\n' : u'\t');
        lossy = true;
        return;
    case 0x1E:
        text.append(QChar(0x2011));
        return;
    case 0x1F:
        text.append(QChar(0x00AD));
        return;
    case 0x01:
        if (m_keepsPicture && m_keepsPicture(cp)) {
            text.append(QChar(platform::AttachmentCharacter));
            return;
        }
        lossy = true;
        return;
    default:
        if (c < 0x20) { // drawn objects, note and comment references
            lossy = true;
            return;
        }
        text.append(QChar(c));
    }
}

} // namespace rich::word
