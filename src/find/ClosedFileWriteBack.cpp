/*
 * Turns a changed text and the result of the earlier read into one save request, and lets the
 * document writer carry it out.
 */
#include "find/ClosedFileWriteBack.h"

#include "fileio/JapaneseFixUps.h"
#include "fileio/ResourceForkAttributes.h"
#include "host/EditorServices.h"
#include "platform/UserDefaults.h"

SaveResult writeClosedFileBack(const QString &path, const ReadResult &read, QString text,
                               bool saveBackup)
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    const auto fixUps = JapaneseFixUpSwitches::fromUserDefaults(defaults);
    SaveRequest request;
    request.path = path;
    request.documentType = read.documentTypeCode;
    // Written back as it was read, its byte-order mark included.
    request.format = read.format;
    request.keepsByteOrderMark = true;
    // Both fix-ups change the text in place according to the file's encoding and the user's
    // settings, so they must run before it is moved into the request.
    replaceBackSlashToYen(text, read.format.encodingNumber(), fixUps);
    replaceTildeToOverline(text, read.format.encodingNumber(), fixUps);
    request.text = std::move(text);
    request.keepBackup = saveBackup;
    request.documentName = path;
    request.recordedModificationDate = read.fileModificationDate;
    // Loaded from the file on disk before the save puts a new one in its place. Resources are
    // attached when at least one of the two records exists.
    const ResourceForkAttributes::Records records = ResourceForkAttributes::loadRecords(path);
    request.attachResource = records.document || records.other;
    request.documentAttributes = records.document;
    request.otherAttributes = records.other;
    request.chooseEncoding = [](const QString &name, const QString &string,
                                platform::StringEncoding encoding) {
        return editorServices().chooseEncodingAlert(name, string, encoding);
    };
    return DocumentFileWriter().saveToPath(request);
}
