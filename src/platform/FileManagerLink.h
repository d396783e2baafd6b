// Reveals files in the desktop's file manager and opens their information windows, through
// its D-Bus interface (org.freedesktop.FileManager1) with file URIs, never blocking the
// editor. When no file manager answers, the folder holding the first file opens through the
// safe opener instead.
#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

class FileManagerLink
{
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.FileManager1");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/FileManager1");

    static void showItems(const QStringList &paths, QWidget *window = nullptr);
    static void showItemProperties(const QStringList &paths, QWidget *window = nullptr);
    static QStringList urisForPaths(const QStringList &paths);

    // Tests learn when an answer (or its failure) has come back: true when the manager took it.
    static void setAnswerObserver(std::function<void(bool)> observer);
    // Tests talk to a bus of their own through a named connection; empty: the session bus.
    static void setConnectionName(const QString &name);

private:
    static QString &connectionName();
    static void call(const QString &method, const QStringList &paths, QWidget *window);
};

} // namespace platform
