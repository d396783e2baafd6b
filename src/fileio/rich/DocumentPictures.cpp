/*
 * Hands out a document's picture attachments while keeping running totals of their bytes and
 * pixels. A package entry goes through attachment, which remembers the outcome by key and sends
 * newly loaded bytes to admit; inline data enters at admit directly. What does not fit becomes a
 * counted placeholder, and reportInto passes that count on after the read.
 */
#include "fileio/rich/DocumentPictures.h"

#include <QBuffer>
#include <QImageReader>

#include <atomic>

namespace rich {

namespace {
std::atomic<qint64> boundOfBytes{DocumentPictures::Bounds{}.bytes};
std::atomic<qint64> boundOfPixels{DocumentPictures::Bounds{}.pixels};

// From the picture's header alone: nothing is decoded here. 0 for what is no picture Qt knows.
qint64 pixelsOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // Widened before multiplying: 50,000 by 50,000 is 2,500,000,000, more than a 32-bit int holds.
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}
} // namespace

DocumentPictures::Bounds DocumentPictures::bounds()
{
    return {boundOfBytes.load(), boundOfPixels.load()};
}

void DocumentPictures::setBounds(const Bounds &bounds)
{
    // An object copies the bounds when it is created, so a change here reaches only documents
    // begun later.
    boundOfBytes = bounds.bytes;
    boundOfPixels = bounds.pixels;
}

std::optional<platform::TextAttachment> DocumentPictures::attachment(const QString &key,
                                                                     const QString &fileName,
                                                                     qint64 size,
                                                                     const Loader &load)
{
    // An unreadable entry is remembered too, as an empty value, so it is not loaded again.
    if (const auto known = m_entries.constFind(key); known != m_entries.cend())
        return *known;
    std::optional<platform::TextAttachment> result;
    if (size >= 0 && !fits(size, 0)) {
        result = placeholder(fileName);
    } else if (const std::optional<QByteArray> bytes = load()) {
        result = admit(fileName, *bytes);
    }
    m_entries.insert(key, result);
    return result;
}

platform::TextAttachment DocumentPictures::admit(const QString &fileName, const QByteArray &bytes)
{
    const qint64 pixels = pixelsOf(bytes);
    if (!fits(bytes.size(), pixels))
        return placeholder(fileName);
    // Only admitted pictures use up the bounds; after a placeholder, a smaller picture may still
    // fit.
    m_bytes += bytes.size();
    m_pixels += pixels;
    return platform::TextAttachment(fileName, bytes);
}

void DocumentPictures::reportInto(RichReadOutcome &outcome) const
{
    if (m_leftOut == 0)
        return;
    outcome.picturesLeftOut += m_leftOut;
    outcome.document.documentAttributes.insert(QStringLiteral("Converted"), -1);
}

bool DocumentPictures::fits(qint64 bytes, qint64 pixels) const
{
    // The total is subtracted from the bound instead of being added to the new size, which could
    // overflow. With 100 allowed and 60 used, 40 fits and 41 does not.
    return bytes <= m_bounds.bytes - m_bytes && pixels <= m_bounds.pixels - m_pixels;
}

platform::TextAttachment DocumentPictures::placeholder(const QString &fileName)
{
    ++m_leftOut;
    return platform::TextAttachment(fileName, QByteArray());
}

} // namespace rich
