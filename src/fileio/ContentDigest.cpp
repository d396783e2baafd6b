#include "fileio/ContentDigest.h"

#include "fileio/PathHelpers.h"

namespace {
// Below this a thread costs more than the digest it would hide (a thread starts in about a
// tenth of a millisecond; MD5 takes that for some 40 KB).
constexpr qsizetype kWorthAThread = 256 * 1024;
} // namespace

ContentDigest::ContentDigest(const QByteArray &bytes, std::shared_ptr<const void> keepReadable)
{
    if (bytes.size() < kWorthAThread) {
        m_value = digestMD5For(bytes);
        return;
    }
    auto work = [bytes, keepReadable = std::move(keepReadable)]() mutable {
        QString digest = digestMD5For(bytes);
        keepReadable.reset(); // the mapping goes with the last of its readers, not the digest
        return digest;
    };
    m_pending = std::async(std::launch::async, std::move(work)).share();
}

ContentDigest ContentDigest::known(const QString &digest)
{
    ContentDigest known;
    known.m_value = digest;
    return known;
}

QString ContentDigest::value() const
{
    if (m_value)
        return *m_value;
    return m_pending.valid() ? m_pending.get() : QString();
}
