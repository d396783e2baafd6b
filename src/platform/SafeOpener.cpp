/*
 * Decides whether a link or file may be handed to the desktop, and tells the user when it may not.
 * openFile() turns a path into a file URL and goes through openUrl(), so both share the checks in
 * verdictForUrl(). A URL that passes goes to the installed opener or, if none is set, to
 * QDesktopServices.
 */
#include "platform/SafeOpener.h"

#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

namespace platform {

namespace {

// Holds the one opener that setOpener() writes and openUrl() reads. It is created empty on first
// use, and empty means the desktop's own service.
SafeOpener::Opener &installedOpener()
{
    static SafeOpener::Opener opener;
    return opener;
}

// A list of what is accepted, so an unknown or empty scheme is refused.
bool isAllowedScheme(const QString &scheme)
{
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("mailto"),
                                        QStringLiteral("file")};
    return allowed.contains(scheme.toLower());
}

// Types that a desktop's default handler runs rather than shows.
bool startsAProgram(const QMimeType &type)
{
    static const QStringList programs = {
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-ms-shortcut"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/x-java-jnlp-file"),
        QStringLiteral("application/x-appimage"),
        QStringLiteral("application/vnd.appimage"),
        QStringLiteral("application/x-perl"),
        QStringLiteral("application/x-ruby"),
        QStringLiteral("application/x-csh"),
        QStringLiteral("application/x-tcl"),
        QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),
        QStringLiteral("application/x-python-bytecode"),
    };
    for (const QString &name : programs) {
        // inherits() is true for the type itself and for types derived from it, so a more specific
        // kind of script is caught through its parent.
        if (type.inherits(name))
            return true;
    }
    return false;
}

// Both the name and the bytes are asked: a program renamed "notes.txt" is still refused when
// its bytes say so, and a script named "run.sh" when its name does.
bool isProgramFile(const QString &path)
{
    const QMimeDatabase database;
    const QFileInfo info(path);
    // For a link, the given name is checked first and then the name and bytes of the file it leads
    // to. A link called "notes.txt" that points to "run.sh" is therefore refused.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    return startsAProgram(database.mimeTypeForFile(path, QMimeDatabase::MatchExtension)) ||
           startsAProgram(database.mimeTypeForFile(target, QMimeDatabase::MatchDefault)) ||
           (!info.isDir() &&
            startsAProgram(database.mimeTypeForFile(target, QMimeDatabase::MatchContent)));
}

void tell(const QString &title, const QString &message, QWidget *window)
{
    AlertSpec spec;
    spec.title = title;
    spec.message = message;
    spec.buttons = {localized("OK")};
    spec.window = window;
    // With a window the message is shown as a sheet on it, and the answer is ignored because OK is
    // the only button.
    if (window)
        Alert::beginSheet(spec, [](int) {});
    else
        Alert::runModal(spec);
}

// The result goes into messages on screen, so a password in a web or FTP address is left out.
QString shownName(const QUrl &url)
{
    return url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName()
                             : url.toDisplayString(QUrl::RemovePassword);
}

} // namespace

// The order of checks matters: scheme, then host, then existence, and the type last, because
// isProgramFile() needs a file it can read and resolve.
SafeOpener::Verdict SafeOpener::verdictForUrl(const QUrl &url)
{
    if (!url.isValid() || !isAllowedScheme(url.scheme()))
        return Verdict::RefusedScheme;
    if (!url.isLocalFile())
        return Verdict::Open;
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return Verdict::RefusedScheme; // a file on another host
    const QString path = url.toLocalFile();
    if (!QFileInfo::exists(path))
        return Verdict::MissingFile;
    return isProgramFile(path) ? Verdict::RefusedProgram : Verdict::Open;
}

// Returns true only if the opener accepted the URL. Each other outcome shows a message and returns
// false, so callers need not report it again.
bool SafeOpener::openUrl(const QUrl &url, QWidget *window)
{
    const QString name = shownName(url);
    switch (verdictForUrl(url)) {
    case Verdict::RefusedScheme:
        tell(localized("The link can't be opened."),
             localized("Only web, FTP, mail and file links are opened; \"%1\" is none of them.")
                 .arg(name),
             window);
        return false;
    case Verdict::RefusedProgram:
        tell(localized("The file can't be opened."),
             localized("\"%1\" is a program or a script, and programs are not started from "
                       "here.")
                 .arg(name),
             window);
        return false;
    case Verdict::MissingFile:
        tell(localized("The file can't be opened."),
             localized("The file \"%1\" does not exist.").arg(url.toLocalFile()), window);
        return false;
    case Verdict::Open:
        break;
    }
    const Opener &opener = installedOpener();
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        tell(localized("The file can't be opened."),
             localized("No application could open \"%1\".").arg(name), window);
    }
    return opened;
}

bool SafeOpener::openFile(const QString &path, QWidget *window)
{
    // The path is made absolute against the current folder first, so the file URL does not depend
    // on it later.
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), window);
}

// Passing an empty function brings back QDesktopServices.
void SafeOpener::setOpener(Opener opener)
{
    installedOpener() = std::move(opener);
}

} // namespace platform
