// The attachments of one document being read. Each package entry is read once and shared by
// every use (a picture shown 5,000 times is one set of bytes and one decoded image), and the
// pictures of one document together stay within a bound of bytes and of pixels: past it, an
// entry becomes a placeholder (its name, no bytes; the view shows a file icon) and the read is
// lossy.
#pragma once

#include "fileio/rich/RichFormatCodec.h"
#include "platform/text/RichTextAttributes.h"

#include <QHash>

#include <functional>
#include <optional>

namespace rich {

class DocumentPictures
{
public:
    struct Bounds
    {
        qint64 bytes = 512LL << 20; // the entries' bytes together
        qint64 pixels = 1LL << 28;  // the pictures' pixels together (1 GB decoded)
    };
    // The bounds every read keeps; tests lower them.
    static Bounds bounds();
    static void setBounds(const Bounds &bounds);

    using Loader = std::function<std::optional<QByteArray>()>;
    // The attachment of the entry named key: read by load the first time it is asked for, the
    // same attachment every later time. size is the entry's size when known beforehand (-1:
    // unknown), so an entry past the bounds is never read. Empty when the entry is unreadable.
    std::optional<platform::TextAttachment> attachment(const QString &key, const QString &fileName,
                                                       qint64 size, const Loader &load);
    // A picture whose bytes are already in memory (inline data), counted against the bounds.
    platform::TextAttachment admit(const QString &fileName, const QByteArray &bytes);

    // How many entries became placeholders.
    int leftOut() const { return m_leftOut; }
    // Marks the outcome's read lossy and counts the placeholders in it.
    void reportInto(RichReadOutcome &outcome) const;

private:
    bool fits(qint64 bytes, qint64 pixels) const;
    platform::TextAttachment placeholder(const QString &fileName);

    Bounds m_bounds = bounds();
    qint64 m_bytes = 0;
    qint64 m_pixels = 0;
    int m_leftOut = 0;
    QHash<QString, std::optional<platform::TextAttachment>> m_entries;
};

} // namespace rich
