// Opens files and URLs with the desktop's handlers without ever starting a program: only web,
// FTP, mail and file links are handed on, and a file the MIME database takes for a program, a
// script or a desktop entry is refused with a message. The execute bit alone decides nothing:
// FAT and NTFS mounts set it on every file.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace platform {

class SafeOpener
{
public:
    enum class Verdict {
        Open,
        RefusedScheme,  // not http, https, ftp, mailto or file
        RefusedProgram, // an executable, a script or a desktop entry
        MissingFile,
    };
    // What hands a checked URL to the desktop; answers whether it was opened.
    using Opener = std::function<bool(const QUrl &)>;

    static Verdict verdictForUrl(const QUrl &url);
    // Opens after the checks. A refusal or a failure is told to the user (as a sheet on
    // window when given) and answers false.
    static bool openUrl(const QUrl &url, QWidget *window = nullptr);
    static bool openFile(const QString &path, QWidget *window = nullptr);

    // Tests record instead of launching; nullptr goes back to QDesktopServices.
    static void setOpener(Opener opener);
};

} // namespace platform
