// Save Selection: the selected part of a document written to a new file of the user's choice,
// in the document's format and with its per-file records, the document left as it is.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "fileio/DocumentFileWriter.h"
#include "fileio/DocumentTypes.h"
#include "fileio/RtfWriter.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Encodings.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

using platform::defaults;
using platform::filledIn;
using platform::localized;

using Info = std::shared_ptr<DocumentSaveInfo>;

namespace {

QString selectionEncodingName(platform::StringEncoding encoding)
{
    return platform::localizedString(platform::Encodings::name(encoding));
}

// The record a selection carries: the document's, without what belongs to its window, its
// selection and its bookmarks, and with the encoding the selection is written in.
void reduceToSelectionRecord(OtherAttributeRecord &record, platform::StringEncoding encoding)
{
    record.encoding = qint64(encoding);
    record.windowOrigin.reset();
    record.selectedRange.reset();
    record.scrollPosition.reset();
    record.bookmarkDrawerState.reset();
    record.drawerState.reset();
    record.rootBookMark.reset();
    record.linkMarks.reset();
}

} // namespace

// An empty selection is ignored without a message.
void Vx5Document::saveSelection(QAction *)
{
    const platform::Range range = selectedRange();
    if (range.length > 0)
        saveDocumentWithRange(range);
}

void Vx5Document::saveDocumentWithRange(platform::Range range)
{
    if (hasSheet() || range.length <= 0)
        return;
    // No whenDone is set here, so the steps that end a save have nobody to tell and simply stop.
    auto info = std::make_shared<DocumentSaveInfo>();
    // Setting targetString is what marks a selection save. The shared steps then write this copy
    // and leave the document's format alone. The copy also keeps the range fixed while sheets are
    // open.
    info->targetString = m_textStorage->attributedString().substring(range);
    info->savePath = m_documentName;
    info->sourcePath = m_revertFileName;
    // The panel always comes up, since savePath starts as the document's own file and must not be
    // written over unasked.
    info->askForName = true;
    info->rememberName = false;
    info->shouldClose = false;
    info->attachResource = defaults().boolForKey(settingskey::attachResourceFork);
    QString extension;
    if (isRichText()) {
        // U+FFFC is the character that stands for an attachment in the text. Only the selection is
        // searched, so a document with pictures can still give a plain RTF part.
        const bool attachments = info->targetString->string().contains(QChar(0xFFFC));
        info->saveType = attachments ? DocumentTypeRTFD : DocumentTypeRTF;
        info->accessoryKind =
            attachments ? DocumentSaveInfo::AccessoryPackage : DocumentSaveInfo::AccessoryRichText;
        extension = attachments ? QStringLiteral("rtfd") : QStringLiteral("rtf");
    } else {
        info->saveType = DocumentTypePlainText;
        info->accessoryKind = DocumentSaveInfo::AccessoryPlainText;
        // The encoding and line endings of the next save are copied, so changes in the panel stay
        // with this selection.
        info->format.encoding = m_saveFormat.encoding;
        info->format.lineEndings = m_saveFormat.lineEndings;
        extension = QStringLiteral("txt");
    }
    // A selection from "Letter.rtf" is proposed as "Part of Letter.rtf", or as "Part of
    // Letter.rtfd" when it holds an attachment. The suffix follows the selection's kind, not the
    // document's name.
    info->proposedName = filledIn(localized("Part of %@.%@"),
                                  {QFileInfo(displayName()).completeBaseName(), extension});
    if (isRichText()) {
        getDocumentNameAndSave(info);
        return;
    }
    // Only the selection has to fit the encoding. Characters elsewhere in the document that do not
    // fit raise no question.
    const QString text = info->targetString->string();
    if (info->format.encodingNumber() != platform::NoEncoding &&
        canHoldText(info->format.encodingNumber(), text)) {
        getDocumentNameAndSave(info);
        return;
    }
    // Noted before the next line overwrites the encoding with the suggestion.
    const bool known = info->format.encodingNumber() != platform::NoEncoding;
    info->format.setEncodingNumber(suggestedEncoding(text));
    if (!known) {
        getDocumentNameAndSave(info); // nothing to keep: the suggestion without a question
        return;
    }
    // Marks the encoding as unsettled. It stays set if the user goes on with the suggestion, and
    // is cleared if the document's encoding is kept.
    info->hasUnsupportedCharacters = true;
    askSelectionEncoding(info);
}

// Two encodings are named: the document's from m_saveFormat, and the suggestion already stored in
// info. Calling this before the suggestion is set would name the wrong one.
void Vx5Document::askSelectionEncoding(const Info &info)
{
    platform::AlertSpec spec;
    spec.window = windowWidget();
    spec.title = filledIn(
        localized("Document contains some characters not supported in its original %@ "
                  "encoding. If you dare to save with original encoding, these characters will "
                  "be replaced with '?'."),
        {selectionEncodingName(m_saveFormat.encodingNumber())});
    spec.message =
        filledIn(localized("You are encouraged to choose another encoding (such as %@)."),
                 {selectionEncodingName(info->format.encodingNumber())});
    // The order fixes the answers: 0 takes the suggestion and 1 keeps the document's encoding, as
    // didEndEncodingSheet expects.
    spec.buttons = {localized("Choose Another Encoding"),
                    filledIn(localized("Save with %@ Encoding"),
                             {selectionEncodingName(m_saveFormat.encodingNumber())})};
    beginSaveAlert(info, spec, [this, info](int answer) { didEndEncodingSheet(info, answer); });
}

void Vx5Document::didEndEncodingSheet(const Info &info, int answer)
{
    if (answer == 1) { // keep the document's encoding; what it cannot hold becomes '?'
        info->hasUnsupportedCharacters = false;
        // Overwrites the suggestion, so the panel opens with the document's encoding. Picking
        // another one there withdraws the permission for loss again.
        info->format.encoding = m_saveFormat.encoding;
        info->allowLossyConversion = true;
    }
    getDocumentNameAndSave(info); // the panel shows the suggestion or the document's encoding
}

// Last step for a selection, reached from didEndSaveSheet. It never calls didSave, so the
// document's name, edited state and undo steps are untouched.
void Vx5Document::doSaveTargetString(const Info &info)
{
    SaveRequest request =
        saveRequestFor(*info, defaults().boolForKey(settingskey::overwriteReadOnly));
    // The record is reduced in the request only. The document keeps its window, selection and
    // bookmark data.
    if (request.otherAttributes)
        reduceToSelectionRecord(*request.otherAttributes, info->format.encodingNumber());
    // The writer gets a bare pointer, so this owner has to live until saveToPath returns.
    const std::unique_ptr<RichTextWriter> writer = richTextWriterFor(*info, request);
    const SaveResult result = DocumentFileWriter(writer.get()).saveToPath(request);
    if (result.code == SaveResultSaved)
        return;
    platform::AlertSpec spec;
    spec.title = localized("Couldn't Save");
    spec.message = filledIn(localized("Couldn't save document as %@."), {info->savePath});
    if (!result.message.isEmpty())
        spec.message += QStringLiteral("\n\n") + result.message;
    spec.buttons = {localized("OK")};
    platform::Alert::runModal(spec);
}
