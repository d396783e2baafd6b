// A failed file operation as a value: what went wrong, the system's error number and the path.
#pragma once

#include <QString>

namespace platform {

struct FileError
{
    enum class Kind {
        IsFolder,          // the target names an existing folder
        FolderMissing,     // the folder that is to hold the file does not exist
        FolderNotWritable, // no file can be created beside the target
        NotWritable,       // the target itself cannot be written or replaced
        NoSpace,           // the disk or the quota is full, or the file size limit is reached
        WriteFailed,       // any other failure while writing or syncing the new contents
        ReplaceFailed,     // the new contents could not be put in place; the original is intact
        AttributesFailed,  // the contents were saved but their attributes could not be written
    };

    Kind kind = Kind::WriteFailed;
    int errorNumber = 0; // errno of the failing call, 0 when none
    QString path;

    // A sentence for the user, naming the file and the system's reason.
    QString message() const;
    static FileError fromErrno(Kind kind, int errorNumber, const QString &path);
};

} // namespace platform
