// Writes a document's text to a file: contents in the chosen format, encoding and line endings,
// the per-file records, the encoding attribute and the type and creator codes all go into a
// temporary file beside the target, which then takes the target's place (SafeFileReplace).
// Either everything is saved or the target is left as it was and the reason comes back.
#pragma once

#include "fileio/DocumentAttributeRecord.h"
#include "fileio/DocumentTypes.h"
#include "fileio/FileFormat.h"
#include "fileio/OtherAttributeRecord.h"
#include "platform/FileError.h"
#include "platform/FinderInfo.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class RichTextWriter;
namespace platform {
class SafeFileReplace;
}

enum SaveResultCode : int {
    SaveResultSaved = 1,
    SaveResultReadOnly = 2,           // the target is not writable and overwriting was not allowed
    SaveResultEncodingCannotHold = 3, // the text has characters the encoding cannot hold
    SaveResultFolderNotWritable = 4,  // no file can be created in the target's folder
    SaveResultChangedExternally = 5,  // the document's file changed since it was read or saved
    SaveResultFailed = 1000,          // anything else; the message says what
};

struct SaveRequest
{
    QString path;                             // as the user chose it; symbolic links are followed
    int documentType = DocumentTypePlainText; // plain text for every code without a rich format
    QString text; // LF line endings, the Japanese character fix-ups already applied
    // Plain text: the encoding and line endings written (1 CR, 2 CR LF, anything else LF).
    // format.byteOrderMark is the mark of the file read or last saved in this encoding when
    // keepsByteOrderMark is set: such a file keeps or lacks its mark whatever the two settings
    // below (which decide for new files and a change of encoding) say.
    FileFormat format{.isRichText = false,
                      .encoding = platform::StringEncodings::UTF8,
                      .lineEndings = LineEndingLF};
    bool keepsByteOrderMark = false;
    bool allowLossyConversion = false; // the user chose to save what the encoding cannot hold
    // Plain text the encoding cannot hold: asked (file name, text, encoding) for an encoding
    // that holds it; -1 fails the save with SaveResultFailed. Unset: the save fails with
    // SaveResultEncodingCannotHold.
    std::function<qint64(const QString &, const QString &, platform::StringEncoding)>
        chooseEncoding;
    bool overwriteOK = false;             // may replace a read-only target, skips the change test
    bool attachResource = true;           // plain text: write the records (Vx5AttachResourceFork)
    bool keepBackup = false;              // NOT Vx5DeleteBackupFile
    bool saveAsWritable = false;          // Vx5SaveAsWritable
    bool saveAsVLQ5Creator = false;       // Vx5SaveAsVLQ5Creator
    bool utf8WithBOM = false;             // Vx5SaveUTF8WithBOM
    bool utf16WithBOM = false;            // Vx5SaveUTF16LEBEWithBOM
    int labelColor = 0;                   // Finder label bits given to a new file
    bool compressTiffAttachments = false; // RTFD: Vx6SaveTiffWithCompressed

    // For the changed-on-disk test: the document's own file and its date as last read or saved.
    QString documentName;
    std::optional<QDateTime> recordedModificationDate;

    // The records to attach; the writer fills in the digest, the save date and the encoding.
    std::optional<DocumentAttributeRecord> documentAttributes;
    std::optional<OtherAttributeRecord> otherAttributes;
};

struct SaveResult
{
    int code = SaveResultFailed;
    QString message;     // why it failed, for the alert; empty when saved
    QString writtenPath; // the target with links resolved
    QString digest;      // MD5 of the bytes written (plain text, RTF, HTML); set only when saved
    bool byteOrderMark = false; // the plain text written begins with its encoding's mark
    QDateTime modificationDate; // of the saved file, for the next changed-on-disk test
    // Plain text: the encoding written (the chosen one when asked).
    platform::StringEncoding encoding{};
};

class DocumentFileWriter
{
public:
    // `richWriter` produces the rich formats; without one they fail as unsupported.
    explicit DocumentFileWriter(RichTextWriter *richWriter = nullptr) : m_richWriter(richWriter) {}

    SaveResult saveToPath(const SaveRequest &request) const;

    // The bytes plain text is saved as: line endings converted, encoded, byte-order mark as
    // asked. nullopt when the encoding cannot hold the text and no loss is allowed.
    static std::optional<QByteArray> plainTextBytes(const SaveRequest &request);
    static bool isPlainTextType(int documentType);

    static bool isRichType(int documentType);
    // Whether the saved bytes are digested and carry the other-attributes record.
    static bool carriesDigest(int documentType);

    // A failed save's result: the code and the message for the alert.
    static SaveResult failed(int code, const QString &message);
    static SaveResult failed(const platform::FileError &error);

private:
    static platform::FinderInfo finderInfoForSave(const std::optional<platform::FinderInfo> &old,
                                                  int type, bool existed,
                                                  const SaveRequest &request);
    // RTFD: the package's files into a folder beside the target, then swapped in.
    SaveResult savePackage(const SaveRequest &request, const QString &target) const;
    static void attachPackageAttributes(const SaveRequest &request, const QString &folder,
                                        bool existed);
    static std::optional<QString> attachAttributes(const SaveRequest &request,
                                                   const platform::SafeFileReplace &replace,
                                                   const QString &digest);
    static std::optional<QString>
    dropCarriedResources(const SaveRequest &request, const QString &temporary, bool recordsWritten);

    RichTextWriter *m_richWriter;
};
