#include "fileio/ContentDigest.h"

#include "fileio/PathHelpers.h"

namespace {
// Below this a thread costs more than the digest it would hide (a thread starts in about a
// tenth of a millisecond; MD5 takes that for some 40 KB).
constexpr qsizetype kWorthAThread = 256 * 1024;
} // namespace

ContentDigest::ContentDigest(const QByteArray &bytes)
{
    if (bytes.size() < kWorthAThread) {
        m_value = digestMD5For(bytes);
        return;
    }
    m_pending = std::async(std::launch::async, [bytes] { return digestMD5For(bytes); });
}

QString ContentDigest::value()
{
    if (!m_value && m_pending.valid())
        m_value = m_pending.get();
    return m_value.value_or(QString());
}
