// The MD5 digest of a file's bytes as read. A large file's digest is worked out on a thread of
// its own, beside the decoding and on after the file has opened: nothing waits for it until
// value() is asked for. Copies share the one digest; the last of them waits for a pending one.
#pragma once

#include <QByteArray>
#include <QString>

#include <future>
#include <memory>
#include <optional>

class ContentDigest
{
public:
    ContentDigest() = default; // no digest: value() is empty
    // The digest of bytes that keepReadable keeps readable (the mapping they lie in) until the
    // digest is made.
    ContentDigest(const QByteArray &bytes, std::shared_ptr<const void> keepReadable);
    static ContentDigest known(const QString &digest);

    QString value() const;

private:
    std::shared_future<QString> m_pending;
    std::optional<QString> m_value;
};
