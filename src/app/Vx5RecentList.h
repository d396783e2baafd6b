// One list of recently opened items (local files or remote URLs): most recent first, never the
// same URL twice, at most a limit long, stored in the user defaults as a typed archive.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace platform {
class UserDefaults;
}

class Vx5RecentList
{
public:
    // key: where the list is stored; limitKey: the defaults key of its maximum length.
    Vx5RecentList(const QString &key, const QString &limitKey);

    const QList<QUrl> &urls() const { return m_urls; }
    bool isEmpty() const { return m_urls.isEmpty(); }

    // A missing or unreadable stored list reads as empty.
    void load(const platform::UserDefaults &defaults);
    void store(platform::UserDefaults &defaults) const;

    // Puts the URL in front (taking out an equal one) and drops the oldest past the limit.
    void note(const QUrl &url, const platform::UserDefaults &defaults);
    // False when the URL was not listed.
    bool remove(const QUrl &url);
    void clear() { m_urls.clear(); }
    // Drops every file URL whose file no longer exists; false when none was dropped.
    bool removeMissingFiles();

    static QByteArray archive(const QList<QUrl> &urls);
    static std::optional<QList<QUrl>> unarchive(const QByteArray &data);

private:
    QString m_key;
    QString m_limitKey;
    QList<QUrl> m_urls;
};

// The titles of the local items: each file's name, or "name  —  folder" where two files of the
// list share a name.
QStringList makeTitleArrayFromURLS(const QList<QUrl> &urls);
