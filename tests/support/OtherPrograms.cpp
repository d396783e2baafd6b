#include "support/OtherPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace otherprograms {

namespace {

constexpr int ConversionTimeout = 60000; // a first start builds the profile

bool run(const QString &program, const QStringList &arguments, const QString &folder,
         QString *error)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // A group of its own, so that a conversion that hangs is ended with every process it began.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(program, arguments);
    if (!process.waitForFinished(ConversionTimeout) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2 %3")
                     .arg(program, QString::fromLocal8Bit(process.readAllStandardError()),
                          process.errorString());
        if (process.processId() > 0)
            ::kill(-pid_t(process.processId()), SIGKILL);
        process.waitForFinished();
        return false;
    }
    return true;
}

} // namespace

QString officePath()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QString pandocPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("pandoc"));
}

QString convertWithOffice(const QString &source, const QString &format, const QString &outputFolder,
                          QString *error)
{
    static QTemporaryDir profile; // one per test program
    const QString program = officePath();
    if (program.isEmpty()) {
        *error = QStringLiteral("LibreOffice is not installed");
        return {};
    }
    const QStringList arguments = {
        QStringLiteral("-env:UserInstallation=") +
            QString::fromLatin1(
                QUrl::fromLocalFile(profile.path() + QStringLiteral("/office")).toEncoded()),
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--convert-to"),
        format,
        QStringLiteral("--outdir"),
        outputFolder,
        source};
    if (!run(program, arguments, outputFolder, error))
        return {};
    const QString extension = format.section(u':', 0, 0);
    const QString made =
        QDir(outputFolder)
            .filePath(QFileInfo(source).completeBaseName() + QLatin1Char('.') + extension);
    if (!QFileInfo::exists(made)) {
        *error = QStringLiteral("LibreOffice made no %1").arg(made);
        return {};
    }
    return made;
}

bool runPandoc(const QStringList &arguments, const QString &folder, QString *error)
{
    const QString program = pandocPath();
    if (program.isEmpty()) {
        *error = QStringLiteral("pandoc is not installed");
        return false;
    }
    return run(program, arguments, folder, error);
}

QByteArray convertedWithIconv(const QString &text, const char *encoding)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), QString::fromLatin1(encoding)});
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.readAllStandardOutput();
}

} // namespace otherprograms
