/*
 * Keeps a list of URLs in memory, newest first, and moves it to and from the user defaults as an
 * archive of string records. load replaces the whole list; note, remove and removeMissingFiles
 * change only the copy in memory, so a change lasts only if store is called afterwards. The length
 * limit is read from the defaults at each note, not at load. A separate function turns such a list
 * into titles.
 */
#include "app/Vx5RecentList.h"

#include "fileio/PathHelpers.h"
#include "platform/Archive.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QHash>

namespace {
const QString kRecentArrayClass = QStringLiteral("NSArray");
const QString kURLClass = QStringLiteral("NSURL");
const QString kStringKey = QStringLiteral("NS.relative");
constexpr int kRecentListVersion = 0;

QString lastPathComponent(const QUrl &url)
{
    return url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.fileName();
}
} // namespace

Vx5RecentList::Vx5RecentList(const QString &key, const QString &limitKey)
    : m_key(key), m_limitKey(limitKey)
{
}

void Vx5RecentList::load(const platform::UserDefaults &defaults)
{
    m_urls = unarchive(defaults.dataForKey(m_key)).value_or(QList<QUrl>());
}

void Vx5RecentList::store(platform::UserDefaults &defaults) const
{
    defaults.setData(m_key, archive(m_urls));
}

void Vx5RecentList::note(const QUrl &url, const platform::UserDefaults &defaults)
{
    m_urls.removeAll(url);
    m_urls.prepend(url);
    // A negative limit counts as 0; unclamped, the loop would go on removing from an empty list.
    // With a limit of 3, noting d on a, b, c leaves d, a, b.
    const qint64 limit = std::max<qint64>(0, defaults.integerForKey(m_limitKey));
    while (m_urls.size() > limit)
        m_urls.removeLast();
}

bool Vx5RecentList::remove(const QUrl &url)
{
    return m_urls.removeAll(url) > 0;
}

bool Vx5RecentList::removeMissingFiles()
{
    const qsizetype before = m_urls.size();
    m_urls.removeIf(
        [](const QUrl &url) { return url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()); });
    return m_urls.size() != before;
}

QByteArray Vx5RecentList::archive(const QList<QUrl> &urls)
{
    QList<platform::ArchiveRecord> records;
    for (const QUrl &url : urls) {
        platform::ArchiveRecord record(kURLClass, kRecentListVersion);
        // The fully encoded form is what the strict parsing in unarchive can read back.
        record.setString(kStringKey, url.toString(QUrl::FullyEncoded));
        records.append(record);
    }
    return platform::Archive::writeList(kRecentArrayClass, records, kRecentListVersion);
}

std::optional<QList<QUrl>> Vx5RecentList::unarchive(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    const platform::ArchiveListResult read =
        platform::Archive::readList(data, kRecentArrayClass, kURLClass, kRecentListVersion);
    if (!read)
        return std::nullopt;
    QList<QUrl> urls;
    for (const platform::ArchiveRecord &record : *read.records) {
        const QUrl url(record.string(kStringKey).value_or(QString()), QUrl::StrictMode);
        // A list holding anything but absolute URLs was not written by us: none of it is used.
        if (!url.isValid() || url.isRelative())
            return std::nullopt;
        // Of equal URLs the first is kept, which is the most recent one.
        if (!urls.contains(url))
            urls.append(url);
    }
    return urls;
}

QStringList makeTitleArrayFromURLS(const QList<QUrl> &urls)
{
    QStringList titles;
    QHash<QString, int> counts;
    for (const QUrl &url : urls) {
        titles.append(lastPathComponent(url));
        ++counts[titles.last()];
    }
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (counts.value(titles.at(i)) > 1)
            titles[i] = displayFileName(urls.at(i).toLocalFile());
    }
    return titles;
}
