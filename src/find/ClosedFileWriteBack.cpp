#include "find/ClosedFileWriteBack.h"

#include "app/Vx5DocumentController.h"
#include "fileio/JapaneseFixUps.h"
#include "fileio/ResourceForkAttributes.h"
#include "platform/UserDefaults.h"

SaveResult writeClosedFileBack(const QString &path, const ReadResult &read, QString text,
                               bool saveBackup)
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    const auto fixUps = JapaneseFixUpSwitches::fromUserDefaults(defaults);
    SaveRequest request;
    request.path = path;
    request.documentType = read.documentTypeCode;
    request.encoding = read.format.encodingNumber();
    replaceBackSlashToYen(text, request.encoding, fixUps);
    replaceTildeToOverline(text, request.encoding, fixUps);
    request.text = std::move(text);
    request.lineEndings = read.format.lineEndings;
    request.byteOrderMark = read.format.byteOrderMark;
    request.keepBackup = saveBackup;
    request.documentName = path;
    request.recordedModificationDate = read.fileModificationDate;
    const ResourceForkAttributes::Records records = ResourceForkAttributes::loadRecords(path);
    request.attachResource = records.document || records.other;
    request.documentAttributes = records.document;
    request.otherAttributes = records.other;
    request.chooseEncoding = [](const QString &name, const QString &string, quint32 encoding) {
        return Vx5DocumentController::sharedDocumentController()->chooseEncodingAlert(
            name, string, encoding);
    };
    return DocumentFileWriter().saveToPath(request);
}
