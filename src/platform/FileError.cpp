/*
 * Turns a failed file operation into a sentence for the user: a text chosen by kind, then the
 * system's reason if there is an error number.
 */
#include "platform/FileError.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

QString summary(FileError::Kind kind)
{
    switch (kind) {
    case FileError::Kind::IsFolder:
        return QStringLiteral("A folder with the name “%1” already exists.");
    case FileError::Kind::FolderMissing:
        return QStringLiteral("The folder of “%1” does not exist.");
    case FileError::Kind::FolderNotWritable:
        return QStringLiteral("The folder of “%1” is not writable.");
    case FileError::Kind::NotWritable:
        return QStringLiteral("The file “%1” cannot be written.");
    case FileError::Kind::NoSpace:
        return QStringLiteral("There is not enough space to save “%1”.");
    case FileError::Kind::WriteFailed:
        return QStringLiteral("Writing “%1” failed.");
    case FileError::Kind::ReplaceFailed:
        return QStringLiteral("The new contents could not replace “%1”.");
    case FileError::Kind::AttributesFailed:
        return QStringLiteral("“%1” was saved, but its attributes could not be written.");
    }
    // The switch has no default, so compilers can warn about an unhandled kind; this line catches
    // values outside the enumeration.
    return QStringLiteral("“%1” could not be saved.");
}

} // namespace

QString FileError::message() const
{
    // The path goes in with a single arg call, so a "%1" inside a file name stays as it is.
    QString text = summary(kind).arg(path);
    if (errorNumber != 0)
        text += QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(errorNumber)) + '.';
    return text;
}

FileError FileError::fromErrno(Kind kind, int errorNumber, const QString &path)
{
    // A full disk, an exhausted quota or the file size limit overrides the kind the caller passed,
    // so ENOSPC with WriteFailed becomes NoSpace.
    if (errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG)
        kind = Kind::NoSpace;
    return FileError{kind, errorNumber, path};
}

} // namespace platform
