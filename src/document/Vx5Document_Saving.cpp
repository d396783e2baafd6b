// The save road of a document: from a save command through the questions about the format and
// the encoding, the save panel and the writer's alerts to what a saved document becomes. One
// DocumentSaveInfo travels through all steps; the step that ends the road calls whenDone once.
#include "document/Vx5Document.h"

#include "document/SaveFormatTags.h"
#include "document/Vx5DocumentCallers.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5SavePanel.h"
#include "document/Vx5TextStorage.h"
#include "document/Vx5UnsupportedCharSheet.h"
#include "fileio/DocumentFileWriter.h"
#include "fileio/EncodingFitness.h"
#include "fileio/JapaneseFixUps.h"
#include "fileio/PathHelpers.h"
#include "fileio/RtfWriter.h"
#include "fileio/Vx5EncodingManager.h"
#include "fileio/rich/HtmlExportOptions.h"
#include "fileio/rich/RichDocumentWriter.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Encodings.h"
#include "platform/FinderInfo.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextViewBase.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>

using platform::defaults;
using platform::filledIn;
using platform::localized;

using Info = std::shared_ptr<DocumentSaveInfo>;

namespace {

// Question numbers for askFormatQuestion. Q4Lossy is handled by the default branch there, so a new
// question needs its own case.
enum FormatQuestion { Q1NewFormat = 1, Q2Converted, Q3RTFD, Q4Lossy };

// HTML and web archives are written in the HTML export encoding, which a revert then reads.
bool savesHtmlEncoding(int type)
{
    return type == DocumentTypeHTMLRich || type == DocumentTypeWebArchive;
}

QString encodingName(platform::StringEncoding encoding)
{
    return platform::localizedString(platform::Encodings::name(encoding));
}

// One responder for all documents, made on first use. While it is empty the real save panel is
// shown.
Vx5Document::SavePanelResponder &savePanelResponder()
{
    static Vx5Document::SavePanelResponder responder;
    return responder;
}

// Ends the road: whenDone is called once, whatever calls this afterwards.
void finishSave(const Info &info, SaveOutcome outcome)
{
    // The callback is taken out before it is called, so even a call back into this function from
    // inside it finds nothing to run.
    if (auto whenDone = std::exchange(info->whenDone, nullptr))
        whenDone(outcome);
}

} // namespace

// Passing an empty function brings the real panel back.
void Vx5Document::setSavePanelResponder(SavePanelResponder responder)
{
    savePanelResponder() = std::move(responder);
}

// --- step S and P: the entry and the preparation

void Vx5Document::saveDocument(bool askForName, bool rememberName, bool shouldClose,
                               Vx5Continuation whenDone)
{
    // Narrows the outcome to a yes or no: only Saved gives true, so this caller cannot tell a
    // cancelled save from a failed one.
    saveDocumentWithOutcome(askForName, rememberName, shouldClose,
                            [whenDone = std::move(whenDone)](SaveOutcome outcome) {
                                if (whenDone)
                                    whenDone(outcome == SaveOutcome::Saved);
                            });
}

void Vx5Document::saveDocumentWithOutcome(bool askForName, bool rememberName, bool shouldClose,
                                          std::function<void(SaveOutcome)> whenDone)
{
    if (hasSheet()) {
        // One save at a time. The caller hears of it, or a chain of saves would wait for ever.
        if (whenDone)
            whenDone(SaveOutcome::Failed);
        return;
    }
    // Shared, because the closures of the sheets keep it after this function has returned.
    auto info = std::make_shared<DocumentSaveInfo>();
    info->savePath = m_documentName;
    info->proposedName = displayNameWithExtension();
    info->sourcePath = m_revertFileName;
    // A document whose file must stay unwritten always goes to the panel, even for a plain Save.
    info->askForName = askForName || keepsFileUnwritten();
    info->rememberName = rememberName;
    info->shouldClose = shouldClose;
    info->whenDone = std::move(whenDone);
    info->attachResource = defaults().boolForKey(settingskey::attachResourceFork);
    if (!isUntitled()) {
        // The Finder label of the present file is carried along, so that rewriting the file can
        // keep its colour.
        if (const auto finderInfo = platform::FinderInfo::read(m_documentName))
            info->labelColor = finderInfo->flags() & platform::FinderInfo::LabelColorMask;
    }
    if (isRichText())
        prepareRichTextSave(info);
    else
        preparePlainTextSave(info);
}

// A U+FFFC in a plain text is an ordinary character and does not count as an attachment.
bool Vx5Document::hasAttachments() const
{
    return isRichText() && string().contains(QChar(0xFFFC));
}

// The type is settled first, from the file name, then the pictures, then the type last read or
// saved. Only afterwards is it decided whether a question has to come before the name.
void Vx5Document::prepareRichTextSave(const Info &info)
{
    const bool rtfdName = QFileInfo(info->savePath).suffix() == QLatin1String("rtfd");
    // A document already named as an RTFD package stays one, and none of the format questions
    // apply.
    if (rtfdName) {
        info->saveType = DocumentTypeRTFD;
        info->accessoryKind = DocumentSaveInfo::AccessoryPackage;
        getDocumentNameAndSave(info);
        return;
    }
    const int revertType = m_revertDocumentType;
    // Pictures in a type that cannot hold them force a package. A web archive stays a web archive
    // and the rest become RTFD.
    if (hasAttachments() && !documentTypeHoldsPictures(revertType)) {
        info->saveType =
            revertType == DocumentTypeWebArchive ? DocumentTypeWebArchive : DocumentTypeRTFD;
        info->accessoryKind = DocumentSaveInfo::AccessoryPackage;
    } else if (revertType == DocumentTypeRTFD || revertType == DocumentTypeWebArchive) {
        info->saveType = revertType;
        info->accessoryKind = DocumentSaveInfo::AccessoryPackage;
    } else {
        const QList<int> keptTypes = {DocumentTypeWord, DocumentTypeWordXML, DocumentTypeHTMLRich,
                                      DocumentTypeOfficeOpenXML, DocumentTypeOpenDocument};
        // Five rich types are written back as they are. Whatever else arrives here, the old
        // formats included, becomes RTF.
        info->saveType = keptTypes.contains(revertType) ? revertType : int(DocumentTypeRTF);
        info->accessoryKind = DocumentSaveInfo::AccessoryRichText;
    }

    const bool oldFormat = m_openFileDocumentType == DocumentTypeOldOwnFormat ||
                           m_openFileDocumentType == DocumentTypeSimpleText;
    const QString newFormat = info->saveType == DocumentTypeRTFD
                                  ? localized("rich text with graphics (RTFD)")
                                  : localized("rich text (RTF)");
    // Asking for a name comes first: the panel already lets the user avoid the old file, so no
    // question is needed before it.
    if (info->askForName)
        getDocumentNameAndSave(info);
    else if (m_convertedDocument || oldFormat)
        askFormatQuestion(info, oldFormat ? Q1NewFormat : Q2Converted, newFormat);
    else if (info->saveType == DocumentTypeRTFD && !info->savePath.isEmpty()) {
        // Names ending in rtfd have returned above, so this path has another suffix. The flag lets
        // the answer "Save" change "Letter.rtf" to "Letter.rtfd".
        info->convertToRTFD = true;
        askFormatQuestion(info, Q3RTFD, QString());
    } else if (m_lossy)
        askFormatQuestion(info, Q4Lossy, QString());
    else
        getDocumentNameAndSave(info);
}

// Goes straight on if the document's encoding holds the text. Otherwise a fitting encoding is
// suggested, with a question only when there was a known encoding to give up.
void Vx5Document::preparePlainTextSave(const Info &info)
{
    info->accessoryKind = DocumentSaveInfo::AccessoryPlainText;
    info->format.encoding = m_saveFormat.encoding;
    info->format.lineEndings = m_saveFormat.lineEndings;
    info->saveType = m_revertDocumentType;
    if (m_openFileDocumentType == DocumentTypeTextClipping) {
        // A clipping is saved as plain text, always under a name the user gives.
        info->saveType = DocumentTypePlainText;
        // Set here without testing any character: the flag makes getDocumentNameAndSave open the
        // panel even though a path is present.
        info->hasUnsupportedCharacters = true;
        if (info->askForName)
            getDocumentNameAndSave(info);
        else
            askFormatQuestion(info, Q2Converted, QStringLiteral("plain text"));
        return;
    }
    if (info->format.encodingNumber() != platform::NoEncoding) {
        if (canHoldText(info->format.encodingNumber())) {
            getDocumentNameAndSave(info);
            return;
        }
        // Serves twice: it leads to the sheet below, and later it forces the panel if the user
        // takes another encoding.
        info->hasUnsupportedCharacters = true;
    }
    // Only info gets the suggestion. m_saveFormat keeps the document's encoding, which the sheet
    // names and may return to.
    info->format.setEncodingNumber(suggestedEncoding(string()));
    if (info->hasUnsupportedCharacters)
        showUnsupportedCharSheet(info);
    else
        getDocumentNameAndSave(info);
}

// The default encoding, else the first offered one that holds the text, else Unicode.
platform::StringEncoding Vx5Document::suggestedEncoding(const QString &text) const
{
    const platform::StringEncoding defaultEncoding = platform::stringEncodingFromNumber(
        quint32(defaults().integerForKey(settingskey::defaultEncodingValue)));
    // A default of UTF-8 or Unicode can be returned here, although the loop below passes over
    // both.
    if (defaultEncoding != platform::NoEncoding && canHoldText(defaultEncoding, text))
        return defaultEncoding;
    for (platform::StringEncoding encoding :
         Vx5EncodingManager::sharedInstance().enabledEncodings()) {
        // The two Unicode encodings are skipped so that a narrower encoding that fits is found
        // first. The default was tried above and need not be tested again.
        if (encoding != defaultEncoding && encoding != platform::StringEncodings::Unicode &&
            encoding != platform::StringEncodings::UTF8 && canHoldText(encoding, text))
            return encoding;
    }
    return platform::StringEncodings::Unicode;
}

// --- questions Q1 to Q4

void Vx5Document::askFormatQuestion(const Info &info, int question, const QString &formatName)
{
    // Buttons are answered by position, and didEndFormatWarningSheet relies on it: 0 asks for a
    // name, 1 cancels, 2 keeps the name. A reordered list would change what the buttons do.
    platform::AlertSpec spec;
    spec.window = windowWidget();
    switch (question) {
    case Q1NewFormat:
        spec.title = localized("Please supply a new name.");
        spec.message =
            filledIn(localized("Vellox X does not save %@ format; document will be saved as %@ "
                               "instead, with a new name."),
                     {m_openFileDocumentType == DocumentTypeOldOwnFormat ? localized("Old Vellox4")
                                                                         : localized("SimpleText"),
                      formatName});
        // There is no third button, so the old file's name cannot be kept: OK leads to the panel.
        spec.buttons = {localized("OK"), localized("Cancel")};
        break;
    case Q2Converted:
        spec.title = localized("Please supply a new name.");
        spec.message =
            filledIn(localized("Document was converted from a format which Vellox X cannot save. "
                               "It will be saved as %@ instead, with a new name."),
                     {formatName});
        spec.buttons = {localized("OK"), localized("Cancel")};
        break;
    case Q3RTFD:
        spec.title = localized("Are you sure you want to save using RTFD format?");
        spec.message =
            localized("This document contains graphics and will be saved using RTFD (RTF with "
                      "graphics) format. RTFD documents are not compatible with some "
                      "applications. Save anyway?");
        // With the RTFD name taken, the only way on is the panel.
        if (QFileInfo::exists(pathWithExtension(info->savePath, QStringLiteral("rtfd"))))
            spec.buttons = {localized("Save"), localized("Cancel")};
        else
            spec.buttons = {localized("Save with new name"), localized("Cancel"),
                            localized("Save")};
        break;
    default:
        spec.title = localized("Are you sure you want to overwrite the document?");
        spec.message =
            localized("Overwriting this document might cause you to lose some of the original "
                      "formatting.  Would you like to save the document using a new name?");
        // The new name comes first, and overwriting takes the third place that stands for keeping
        // the name.
        spec.buttons = {localized("Save with new name"), localized("Cancel"),
                        localized("Overwrite")};
        break;
    }
    beginSaveAlert(info, spec,
                   [this, info](int answer) { didEndFormatWarningSheet(info, answer); });
}

void Vx5Document::didEndFormatWarningSheet(const Info &info, int answer)
{
    switch (answer) {
    case 0: // ask for a name
        info->convertToRTFD = false;
        // An empty path is what makes getDocumentNameAndSave open the panel. The RTFD renaming is
        // dropped as well, since the panel will supply the path.
        info->savePath.clear();
        getDocumentNameAndSave(info);
        break;
    case 2: // keep the name ("Save", "Overwrite")
        // The old path is remembered before the suffix changes, "Letter.rtf" to "Letter.rtfd".
        // didSave moves the old file to the trash only after the new one has been written.
        if (info->convertToRTFD) {
            info->replacedFileName = info->savePath;
            info->savePath = pathWithExtension(info->savePath, QStringLiteral("rtfd"));
        }
        getDocumentNameAndSave(info);
        break;
    default: // Cancel
        finishSave(info, SaveOutcome::Cancelled);
        break;
    }
}

// --- Q5: characters the encoding cannot hold

void Vx5Document::showUnsupportedCharSheet(const Info &info)
{
    auto *sheet = new Vx5UnsupportedCharSheet(windowWidget());
    sheet->setTitle(
        filledIn(localized("Document contains some characters not supported in its original %@ "
                           "encoding. If you dare to save with original encoding, these "
                           "characters will be replaced with '?'."),
                 {encodingName(m_saveFormat.encodingNumber())}));
    // By now info holds the suggested encoding, while the title above names the document's own.
    sheet->setComment(
        filledIn(localized("You are encouraged to choose another encoding (such as %@)."),
                 {encodingName(info->format.encodingNumber())}));
    sheet->setButtonTitle(filledIn(localized("Save with %@ Encoding"),
                                   {encodingName(m_saveFormat.encodingNumber())}));
    sheet->setEncodingCheckEnabled(canCheckEncodingCompatibility());
    // Set before the sheet begins, so that another save or a print started meanwhile is turned
    // away by hasSheet().
    m_hasSheet = true;
    QPointer<Vx5Document> self = this;
    sheet->begin([self, info](Vx5UnsupportedCharSheet::Action action) {
        // The document may be gone when the sheet answers. The save still has to be reported, or
        // its caller would wait without end.
        if (!self) {
            finishSave(info, SaveOutcome::Failed);
            return;
        }
        // Cleared before the action, because the next step may put up a sheet of its own.
        self->m_hasSheet = false;
        switch (action) {
        case Vx5UnsupportedCharSheet::ForceToSave:
            // Back to the document's encoding with loss allowed. With the flag cleared as well, a
            // document that has a path is written without the panel.
            info->format.encoding = self->m_saveFormat.encoding;
            info->hasUnsupportedCharacters = false;
            info->allowLossyConversion = true;
            self->getDocumentNameAndSave(info);
            break;
        case Vx5UnsupportedCharSheet::OtherEncoding:
            self->getDocumentNameAndSave(info); // the panel shows the suggestion
            break;
        case Vx5UnsupportedCharSheet::EncodingCheck:
            // The whole text is selected for the encoding compatibility list, which lists
            // and marks the characters the encoding cannot hold.
            if (platform::TextViewBase *view = self->firstTextView()) {
                if (self->m_splitView) // a selection still queued from opening must not win
                    self->m_splitView->clearSelectionChangeRequest();
                view->setSelectedRange({0, self->string().size()});
            }
            // The save ends before the list opens: looking at the characters is a separate task,
            // and the user starts a new save afterwards.
            finishSave(info, SaveOutcome::Cancelled);
            self->showEncodingCompatibilitySheet(nullptr);
            break;
        default:
            finishSave(info, SaveOutcome::Cancelled);
            break;
        }
    });
}

// --- step N and D: the name and the save panel

void Vx5Document::getDocumentNameAndSave(Info info)
{
    // The only way round the panel: a path is known, the encoding is settled and no name was asked
    // for. An earlier step opens the panel by changing one of these three.
    if (!info->savePath.isEmpty() && !info->hasUnsupportedCharacters && !info->askForName) {
        doSaveWithName(info, defaults().boolForKey(settingskey::overwriteReadOnly));
        return;
    }
    // The folder is handed over before the request is built, since savePanelRequest may ask for
    // the start folder.
    if (!m_potentialSaveDirectory.isEmpty())
        setLastOpenSavePanelDirectory(m_potentialSaveDirectory);
    const SavePanelRequest request = savePanelRequest(info);
    showWindow();
    m_hasSheet = true;
    QPointer<Vx5Document> self = this;
    auto didEnd = [self, info](const SavePanelResult &result) {
        if (!self) {
            finishSave(info, SaveOutcome::Failed);
            return;
        }
        self->m_hasSheet = false;
        self->didEndSaveSheet(info, result);
    };
    // With the document gone any name is accepted, so the panel can close and didEnd can report
    // the failure.
    auto isValid = [self](const QString &path) {
        return !self || self->panelIsValidFilename(path);
    };
    // A responder answers at once, in place of the panel, but passes through the same check and
    // the same closing step.
    if (SavePanelResponder responder = savePanelResponder()) {
        SavePanelResult result;
        do // a refused name keeps the panel up, as the real panel does
            result = responder(this, request);
        while (result.accepted && !isValid(result.path));
        didEnd(result);
        return;
    }
    Vx5SavePanel::begin(request, windowWidget(), isValid, didEnd);
}

// Takes over the panel's answers and then writes either the selection or the whole document. An
// accepted result without a path counts as cancelled.
void Vx5Document::didEndSaveSheet(const Info &info, const SavePanelResult &result)
{
    if (!result.accepted || result.path.isEmpty()) {
        finishSave(info, SaveOutcome::Cancelled);
        return;
    }
    // Cleared only after an accepted panel, so a cancelled one leaves the folder for the next try.
    m_potentialSaveDirectory.clear();
    info->savePath = result.path;
    info->hideExtension = result.hideExtension ? DocumentSaveInfo::HideExtensionYes
                                               : DocumentSaveInfo::HideExtensionNo;
    // Stored in the user defaults, where openSavePanelDirectory finds it in a later run.
    defaults().setString(settingskey::lastSavePanelFolder, QFileInfo(result.path).absolutePath());
    if (info->accessoryKind == DocumentSaveInfo::AccessoryPlainText) {
        // A lossy save was chosen for one encoding only.
        info->allowLossyConversion =
            info->allowLossyConversion && result.encoding == info->format.encodingNumber();
        // Must follow the comparison above, which needs the encoding the loss was allowed for.
        // Loss allowed for Shift JIS, for example, no longer holds once UTF-8 is picked.
        info->format.setEncodingNumber(result.encoding);
        info->format.lineEndings = result.lineEndings;
        info->attachResource = result.attachResource;
    } else if (!applyFormatChoice(info, result.formatTag)) {
        // applyFormatChoice has already reported the cancelled save, so nothing more may be done
        // here.
        return;
    }
    if (info->targetString)
        doSaveTargetString(info);
    else
        doSaveWithName(info, defaults().boolForKey(settingskey::overwriteReadOnly));
}

// Turns the panel's tag into a save type. False means the user declined the conversion to plain
// text and the save has been ended.
bool Vx5Document::applyFormatChoice(const Info &info, int formatTag)
{
    if (info->accessoryKind == DocumentSaveInfo::AccessoryPackage) {
        // A package keeps its present type as the fallback passed to the lookup, and never turns
        // into plain text by way of the question below.
        info->saveType = SaveFormatTags::typeForPackageTag(formatTag, info->saveType);
        return true;
    }
    info->saveType = SaveFormatTags::typeForRichTag(formatTag);
    if (info->saveType != DocumentTypePlainText)
        return true;
    // A rich document turned into plain text takes the encoding and line endings from the user's
    // defaults, as this panel offered neither.
    const platform::StringEncoding encoding = platform::stringEncodingFromNumber(
        quint32(defaults().integerForKey(settingskey::defaultEncodingValue)));
    const LineEnding lineEndings =
        lineEndingFromNumber(defaults().integerForKey(settingskey::defaultLineEndings));
    info->format.setEncodingNumber(encoding);
    info->format.lineEndings = lineEndings;
    // A selection saved as plain text leaves the document as it is: resetting it would let a
    // later Save write over a converted original without asking.
    if (info->targetString)
        return true;
    platform::AlertSpec spec;
    spec.title = localized("Convert document to plain text?");
    spec.message =
        localized("Converting will lose fonts, colors, and other text styles in the document.");
    spec.buttons = {localized("OK"), localized("Cancel")};
    // Answer 0 is OK. Everything else leaves the document rich and ends the save.
    if (platform::Alert::runModal(spec) != 0) {
        finishSave(info, SaveOutcome::Cancelled);
        return false;
    }
    // The document itself changes before the write, so that its views, its later saves and the
    // file agree on plain text.
    setRichText(false);
    m_convertedDocument = false;
    m_saveFormat.setEncodingNumber(encoding);
    m_saveFormat.lineEndings = lineEndings;
    return true;
}

// --- step W: writing

QString Vx5Document::textToSave(const DocumentSaveInfo &info) const
{
    // The one place that chooses between selection and document text. The panel's encoding check
    // and the request both use it, so they look at the same characters.
    return info.targetString ? info.targetString->string() : string();
}

std::unique_ptr<RichTextWriter> Vx5Document::richTextWriterFor(const DocumentSaveInfo &info,
                                                               const SaveRequest &request) const
{
    // Types that RichDocumentWriter does not write get the RTF writer. It is built from the
    // request's text, so the request has to be complete before this call.
    if (!RichDocumentWriter::writes(info.saveType))
        return std::make_unique<RtfWriter>(RtfWriter::withRichFont(request.text, defaults()));
    rich::RichDocument document;
    document.text = info.targetString ? *info.targetString : m_textStorage->attributedString();
    document.documentAttributes = m_richDocumentAttributes;
    // The mark of a conversion belongs to the file that was read, and the attributes changed here
    // are a copy. The type is then set to what is being written, not what was opened.
    document.documentAttributes.remove(QStringLiteral("Converted"));
    document.documentAttributes.insert(QStringLiteral("DocumentType"), info.saveType);
    QVariantMap options;
    // Only HTML and web archives need the export options. The other types get an empty map.
    if (savesHtmlEncoding(info.saveType))
        HtmlExportOptions::setHTMLDocumentAttributes(options, defaults());
    return std::make_unique<RichDocumentWriter>(std::move(document), std::move(options));
}

// Gathers all that the writer needs from info, the document and the user's settings. Both the
// document and the selection save start from it and then add their own details.
SaveRequest Vx5Document::saveRequestFor(const DocumentSaveInfo &info, bool overwriteOK) const
{
    SaveRequest request;
    request.path = info.savePath;
    request.documentType = info.saveType;
    request.format.isRichText = !DocumentFileWriter::isPlainTextType(info.saveType);
    request.format.encoding = info.format.encoding;
    request.format.lineEndings = info.format.lineEndings;
    request.text = textToSave(info);
    // The fix-ups change the request's copy of the text, never the text storage, and rich text is
    // left out of them.
    if (DocumentFileWriter::isPlainTextType(info.saveType)) {
        const auto fixUps = JapaneseFixUpSwitches::fromUserDefaults(defaults());
        replaceBackSlashToYen(request.text, info.format.encodingNumber(), fixUps);
        replaceTildeToOverline(request.text, info.format.encodingNumber(), fixUps);
    }
    request.allowLossyConversion = info.allowLossyConversion;
    request.overwriteOK = overwriteOK;
    request.attachResource = info.attachResource;
    // A save that is itself a backup copy must not leave a further backup behind.
    request.keepBackup =
        !info.isBackupCopy && !defaults().boolForKey(settingskey::deleteBackupFile);
    request.saveAsWritable = defaults().boolForKey(settingskey::saveAsWritable);
    request.saveAsVLQ5Creator = defaults().boolForKey(settingskey::saveWithCreatorCode);
    request.utf8WithBOM = defaults().boolForKey(settingskey::saveUtf8WithBom);
    request.utf16WithBOM = defaults().boolForKey(settingskey::saveUtf16WithBom);
    request.labelColor = info.labelColor;
    // Attachments are compressed for the whole document only. A selection is written with its
    // pictures as they are.
    request.compressTiffAttachments =
        !info.targetString && defaults().boolForKey(settingskey::saveTiffCompressed);
    attachAttributeRecords(request);
    return request;
}

// Writes at once and returns whether this attempt succeeded. After a false the save may still go
// on, because the alert can call this again with overwriting allowed.
bool Vx5Document::doSaveWithName(Info info, bool overwriteOK)
{
    saveCompletionWords();
    SaveRequest request = saveRequestFor(*info, overwriteOK);
    // A mark known from the file is kept, present or absent, in place of the settings for new
    // files.
    if (const std::optional<bool> mark = fileByteOrderMark(info->format.encodingNumber())) {
        request.format.byteOrderMark = *mark;
        request.keepsByteOrderMark = true;
    }
    request.documentName = m_documentName;
    // A document without a recorded date, such as a new one, leaves the field unset, so there is
    // nothing to compare a change with.
    if (m_fileModDate.isValid())
        request.recordedModificationDate = m_fileModDate;

    // Kept in a local owner, since DocumentFileWriter is given only the bare pointer.
    const std::unique_ptr<RichTextWriter> writer = richTextWriterFor(*info, request);
    const SaveResult result = DocumentFileWriter(writer.get()).saveToPath(request);
    if (result.code != SaveResultSaved) {
        // The alert takes over the save from here, including the duty to report its end.
        showSaveErrorAlert(info, result.code, overwriteOK, result.message);
        return false;
    }
    didSave(info, result);
    return true;
}

// Keys typed after a save must not join the typing run begun before it: that run registers no
// new change, so the document would look saved while it is not.
void Vx5Document::endTypingRuns()
{
    if (!m_splitView)
        return;
    // All panes are visited, since a split view can hold a typing run in a pane without the focus.
    for (Vx5SingleTextView *pane : m_splitView->textViewArray()) {
        if (Vx5TextView *view = pane->textView())
            view->breakUndoCoalescing();
    }
}

std::optional<bool> Vx5Document::fileByteOrderMark(platform::StringEncoding encoding) const
{
    // No answer when the text came from no file, or when the encoding changes: the mark of a UTF-8
    // file says nothing about a UTF-16 one.
    if (!m_fileMarkKnown || encoding != m_fileFormat.encodingNumber())
        return std::nullopt;
    return m_fileFormat.byteOrderMark;
}

// Shows what went wrong and offers a second attempt where overwriting can help. The same info is
// kept, so the caller hears only the final outcome.
void Vx5Document::showSaveErrorAlert(const Info &info, int code, bool overwriteOK,
                                     const QString &reason)
{
    platform::AlertSpec spec;
    spec.window = windowWidget();
    spec.title = localized("Couldn't Save");
    // Offered only on the first attempt. If overwriting was already allowed and still failed, the
    // general message below ends the save instead of asking again.
    if (code == SaveResultReadOnly && !overwriteOK) {
        spec.message =
            filledIn(localized("Couldn't save document as %@ because the file is read-only. "
                               "Attempt to overwrite?"),
                     {info->savePath});
        spec.buttons = {localized("Don't overwrite"), localized("Overwrite")};
    } else if (code == SaveResultChangedExternally && !overwriteOK) {
        spec.title =
            localized("The file has been changed by another application since you opened or "
                      "saved it.");
        spec.message = localized("Saving might cause you to lose some changes. Save anyway?");
        spec.buttons = {localized("Don't Save"), localized("Save")};
    } else if (code == SaveResultFolderNotWritable) {
        // Only the folder's own name is shown, not its whole path. Overwriting would not help
        // here, so there is just an OK.
        const QString folder = QFileInfo(info->savePath).absolutePath();
        spec.message =
            filledIn(localized("The folder %@ is not writable."), {QFileInfo(folder).fileName()});
        spec.buttons = {localized("OK")};
    } else {
        spec.message = filledIn(localized("Couldn't save document as %@."), {info->savePath});
        if (!reason.isEmpty())
            spec.message += QStringLiteral("\n\n") + reason; // what went wrong, for the user
        spec.buttons = {localized("OK")};
    }
    // Declining an offer to overwrite is the user's choice; a plain "OK" closes a failure.
    const bool offered = spec.buttons.size() > 1;
    // The number of buttons separates the outcomes: closing a two-button question without
    // overwriting is Cancelled, closing a single OK is Failed.
    beginSaveAlert(info, spec, [this, info, offered](int answer) {
        if (answer == 1) // "Overwrite" or "Save": again, overwriting allowed
            doSaveWithName(info, true);
        else // the document stays edited, its file as it was
            finishSave(info, offered ? SaveOutcome::Cancelled : SaveOutcome::Failed);
    });
}

// --- step A: after a successful write

void Vx5Document::didSave(const Info &info, const SaveResult &result)
{
    // Reached only after the new file is written, so the old one is never given up for a failed
    // save. The second test keeps the new file itself out of the trash.
    if (!info->replacedFileName.isEmpty() && info->replacedFileName != info->savePath)
        QFile::moveToTrash(info->replacedFileName); // a failure here does not undo the save
    // A save that takes over the name makes the written file the document's own: type, formats,
    // date and digest all move to it. Otherwise the document keeps its old identity and stays
    // edited.
    if (info->rememberName) {
        m_convertedDocument = false;
        m_openFileDocumentType = m_revertDocumentType = info->saveType;
        m_saveFormat.encoding = info->format.encoding;
        m_fileFormat.isRichText = isRichText();
        // HTML is written in the export encoding, which may differ from the encoding in info.
        // Recording the real one lets a revert read the file correctly.
        m_fileFormat.setEncodingNumber(
            savesHtmlEncoding(info->saveType)
                ? platform::stringEncodingFromNumber(
                      quint32(defaults().unsignedIntegerForKey(settingskey::saveHtmlEncoding)))
                : info->format.encodingNumber());
        m_saveFormat.lineEndings = info->format.lineEndings;
        m_fileFormat.lineEndings = info->format.lineEndings;
        m_fileModDate = result.modificationDate;
        // Milliseconds become seconds with a fraction: 1500 ms is kept as 1.5.
        m_dateModified = result.modificationDate.toMSecsSinceEpoch() / 1000.0;
        // Date and digest come from the write itself, so the file need not be read again to know
        // its state.
        m_md5Digest = ContentDigest::known(result.digest);
        m_fileFormat.byteOrderMark = result.byteOrderMark;
        // A byte order mark matters for plain text only, so a rich save leaves it unknown and
        // fileByteOrderMark then gives no answer.
        m_fileMarkKnown = !isRichText();
        setDocumentName(info->savePath, true);
        // Typing of the same event is in the file: its undo step must not count as a change.
        m_undoManager->closeEventGroup();
        setDocumentEdited(false);
        // Follows setDocumentName, because the URL is made from the name just set.
        noteNewRecentDocumentURL(QUrl::fromLocalFile(m_documentName));
        endTypingRuns();
        // The next panel of this run starts in the folder just saved to, unless it follows the
        // front document.
        setLastOpenSavePanelDirectory(QFileInfo(info->savePath).absolutePath());
        // Undo steps are dropped unless the user chose to keep them, in which case the text can be
        // taken back to before the save.
        if (!defaults().boolForKey(settingskey::dontClearUndoWhenSaving))
            m_undoManager->removeAllActions();
        clearBackup(); // the saved file now holds what the copy was kept for
        if (auto *callers = Vx5DocumentCallers::find(this))
            callers->noteSaved(); // the program that handed the file over hears of it
    } else if (!isUntitled() && result.writtenPath == cleanedUpPath(m_documentName)) {
        // A copy over the document's own file: the next save must not take it for a change
        // made by another application.
        m_fileModDate = result.modificationDate;
        // The digest goes with the new date. With only one of them renewed, the record would
        // describe two different states of the file.
        m_md5Digest = ContentDigest::known(result.digest);
    }
    // The hook runs for every document save that reaches this step, copies included.
    if (auto &markList = Vx5DocumentHooks::shared().markListDocumentDidSave)
        markList(this);
    // The callback below may delete the document, as when a window closes after its save. The
    // guarded pointer shows whether it is still there to be closed.
    QPointer<Vx5Document> self = this;
    finishSave(info, SaveOutcome::Saved);
    if (self && info->shouldClose)
        self->close();
}

// --- sheets of the road

void Vx5Document::beginSaveAlert(const Info &info, const platform::AlertSpec &spec,
                                 std::function<void(int)> didEnd)
{
    // Common frame of the save alerts. The flag is up from here until the answer, so hasSheet()
    // blocks a second save even before the alert is visible.
    m_hasSheet = true;
    QPointer<Vx5Document> self = this;
    platform::Alert::beginSheet(spec, [self, info, didEnd](int answer) {
        // The callers' closures hold a plain pointer to the document, so they may run only after
        // this check.
        if (!self) {
            finishSave(info, SaveOutcome::Failed);
            return;
        }
        // Cleared before the answer is handled, because that step may open the panel or another
        // alert and set the flag again.
        self->m_hasSheet = false;
        didEnd(answer);
    });
}

bool Vx5Document::hasSheet() const
{
    // The flag covers the sheets of saving, also in the moments when their dialog is not yet
    // visible or has no window.
    if (m_hasSheet)
        return true;
    QWidget *window = windowWidget();
    if (!window)
        return false;
    // Finds the sheets that do not use the flag, such as page setup. Hidden dialogs and those not
    // modal to the window do not count.
    const QList<QDialog *> dialogs = window->findChildren<QDialog *>();
    return std::any_of(dialogs.begin(), dialogs.end(), [](QDialog *dialog) {
        return dialog->isVisible() && dialog->windowModality() == Qt::WindowModal;
    });
}
