#include "support/OtherPrograms.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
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
    // Files stamped with a fixed date: the same input makes the same bytes, so what is made of
    // them can be kept for the next test (pandoc and LibreOffice both read this).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("0"));
    process.setProcessEnvironment(environment);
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

namespace {

// What LibreOffice made of one input, kept for the whole test run in the build folder: its
// first start (building a profile) and a conversion take seconds, and every test program and
// shard asks for the same few files.
QString officeCacheFolder()
{
    return QStringLiteral(VX_TEST_CACHE_DIR "/office");
}

QString cacheKey(const QString &source, const QString &format)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(format.toUtf8() + '\0' + QFileInfo(source).fileName().toUtf8() + '\0');
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

bool convertInto(const QString &source, const QString &format, const QString &folder,
                 QString *error)
{
    const QString program = officePath();
    const QString profile = officeCacheFolder() + QStringLiteral("/profile");
    const QStringList arguments = {
        QStringLiteral("-env:UserInstallation=") +
            QString::fromLatin1(QUrl::fromLocalFile(profile).toEncoded()),
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--convert-to"),
        format,
        QStringLiteral("--outdir"),
        folder,
        source};
    return run(program, arguments, folder, error);
}

bool copyFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QStringList names = QDir(from).entryList(QDir::Files);
    return std::all_of(names.begin(), names.end(), [&](const QString &name) {
        const QString target = QDir(to).filePath(name);
        QFile::remove(target);
        return QFile::copy(QDir(from).filePath(name), target);
    });
}

} // namespace

QString convertWithOffice(const QString &source, const QString &format, const QString &outputFolder,
                          QString *error)
{
    if (officePath().isEmpty()) {
        *error = QStringLiteral("LibreOffice is not installed");
        return {};
    }
    const QString key = cacheKey(source, format);
    if (key.isEmpty()) {
        *error = QStringLiteral("cannot read %1").arg(source);
        return {};
    }
    QDir().mkpath(officeCacheFolder());
    // One conversion at a time across the run's processes: they share the profile.
    QLockFile lock(officeCacheFolder() + QStringLiteral("/office.lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock()) {
        *error = QStringLiteral("the LibreOffice cache is locked");
        return {};
    }
    const QString cached = officeCacheFolder() + u'/' + key;
    if (!QFileInfo::exists(cached)) {
        QTemporaryDir making(officeCacheFolder() + QStringLiteral("/making-XXXXXX"));
        QDir().mkpath(making.path() + QStringLiteral("/out"));
        const QString input = making.filePath(QFileInfo(source).fileName());
        if (!QFile::copy(source, input) ||
            !convertInto(input, format, making.path() + QStringLiteral("/out"), error))
            return {};
        if (!QDir().rename(making.path() + QStringLiteral("/out"), cached)) {
            *error = QStringLiteral("cannot keep LibreOffice's files in %1").arg(cached);
            return {};
        }
    }
    const QString extension = format.section(u':', 0, 0);
    const QString made =
        QDir(outputFolder)
            .filePath(QFileInfo(source).completeBaseName() + QLatin1Char('.') + extension);
    if (!copyFiles(cached, outputFolder) || !QFileInfo::exists(made)) {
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
