// The MD5 digest of a file's bytes as read, worked out beside the decoding when the file is
// large: the digest and the decoder read the same bytes, each on its own core. value() waits
// for it. The bytes must outlive this object (the owner of a mapping declares it first).
#pragma once

#include <QByteArray>
#include <QString>

#include <future>
#include <optional>

class ContentDigest
{
public:
    ContentDigest() = default;
    explicit ContentDigest(const QByteArray &bytes);
    ContentDigest(ContentDigest &&other) noexcept = default;
    ContentDigest &operator=(ContentDigest &&other) = delete;
    ~ContentDigest() = default; // a pending digest's future waits for it

    QString value();

private:
    std::future<QString> m_pending;
    std::optional<QString> m_value;
};
