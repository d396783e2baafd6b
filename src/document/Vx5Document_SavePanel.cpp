// What the save panel shows and accepts, and the small services around saving: the folder the
// panels start in, the name proposed for a document and whether it can be saved silently.
#include "document/Vx5Document.h"

#include "document/SaveFormatTags.h"
#include "document/Vx5SavePanel.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentFileWriter.h"
#include "fileio/EncodingFitness.h"
#include "fileio/PathHelpers.h"
#include "fileio/TextHelpers.h"
#include "fileio/Vx5EncodingManager.h"
#include "fileio/rich/RichFormatCapacity.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/EncodingNumbers.h"
#include "platform/FileFlags.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

using platform::defaults;
using platform::localized;

namespace {

QString gLastOpenSavePanelDirectory; // the folder the last open or save panel used in this run

} // namespace

// --- the folder the panels start in

QString Vx5Document::openSavePanelDirectory()
{
    // Following the front document, its own folder comes first, and an untitled one gives the
    // folder last used in this run. Not following, the last used folder is taken at once.
    // Following with no document in front leaves the candidate empty.
    QString candidate;
    const bool followsMainWindow = defaults().boolForKey(settingskey::openPanelFollowsMainWindow);
    Vx5Document *mainDocument = followsMainWindow ? editorServices().frontDocument() : nullptr;
    if (mainDocument && !mainDocument->isUntitled())
        candidate = QFileInfo(mainDocument->documentName()).absolutePath();
    else if (!followsMainWindow || mainDocument)
        candidate = gLastOpenSavePanelDirectory;
    // The stored setting outlives the run, so it serves a first panel after launch.
    if (candidate.isEmpty())
        candidate = defaults().stringForKey(settingskey::lastSavePanelFolder);
    // A remembered folder may have been deleted or unmounted since, so it is checked before use.
    if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
        return candidate;
    return QDir::homePath() + QStringLiteral("/Documents");
}

void Vx5Document::setLastOpenSavePanelDirectory(const QString &path)
{
    gLastOpenSavePanelDirectory = path;
}

// --- the proposed name

QString Vx5Document::displayNameWithExtension() const
{
    const QString name = displayName();
    // A titled document's suffix comes from its path, because the display name may not show it.
    const QString extension = QFileInfo(isUntitled() ? name : m_documentName).suffix();
    if (isRichText()) {
        // Pictures need a format that holds them. Where the present type does not, the name moves
        // to a package: "Letter.rtf" with a picture is proposed as "Letter.rtfd".
        if (hasAttachments() && !documentTypeHoldsPictures(m_revertDocumentType)) {
            if (extension == QLatin1String("rtfd"))
                return name;
            return pathWithExtension(name, m_revertDocumentType == DocumentTypeWebArchive
                                               ? QStringLiteral("webarchive")
                                               : QStringLiteral("rtfd"));
        }
        return pathWithExtension(name, richTextExtension(m_revertDocumentType));
    }
    // Plain text gets ".txt" only where there is no suffix at all, so "notes.md" keeps its name.
    if (extension.isEmpty() && defaults().boolForKey(settingskey::appendTxtExtension))
        return name + QStringLiteral(".txt");
    return name;
}

// --- saving without any sheet

bool Vx5Document::canSaveWithoutSheet() const
{
    // Answers whether a save could run without asking anything. It must follow the questions in
    // prepareRichTextSave and preparePlainTextSave: a new question there needs a matching
    // condition here.
    if (isUntitled() || keepsFileUnwritten())
        return false;
    const QFileInfo file(m_documentName);
    // The mode's write bits, whoever the user is: root may write anything.
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // One write bit for owner, group or others is enough. The immutable flag refuses whatever the
    // mode says.
    if (platform::isImmutable(m_documentName) || !(file.permissions() & writeBits))
        return false;
    if (isRichText()) {
        // A converted document and the two old formats lead to the question about a new name.
        if (m_convertedDocument || m_openFileDocumentType == DocumentTypeOldOwnFormat ||
            m_openFileDocumentType == DocumentTypeSimpleText)
            return false;
        const bool package =
            (hasAttachments() && !documentTypeHoldsPictures(m_revertDocumentType)) ||
            m_revertDocumentType == DocumentTypeWebArchive ||
            m_revertDocumentType == DocumentTypeRTFD;
        // Writing a package where the file lacks the rtfd suffix would need another name, so it
        // cannot be silent.
        if (package && file.suffix() != QLatin1String("rtfd"))
            return false;
        // A lossy document brings up the overwrite question.
        return !m_lossy;
    }
    // A text clipping always needs a name. Other plain text needs a known encoding that holds
    // every character, or the encoding question comes up.
    return m_openFileDocumentType != DocumentTypeTextClipping &&
           m_saveFormat.encodingNumber() != platform::NoEncoding &&
           canHoldText(m_saveFormat.encodingNumber());
}

bool Vx5Document::canHoldText(platform::StringEncoding encoding) const
{
    return canHoldText(encoding, string());
}

bool Vx5Document::canHoldText(platform::StringEncoding encoding, const QString &text) const
{
    // The user's Japanese fix-up switches take part in the test, as they do when the text is
    // written, so that check and save agree.
    return canBeConvertedToEncoding2(text, encoding,
                                     JapaneseFixUpSwitches::fromUserDefaults(defaults()));
}

// --- the save panel

SavePanelRequest Vx5Document::savePanelRequest(const std::shared_ptr<DocumentSaveInfo> &info)
{
    // Besides building the request, this sets accessoryKind in the shared info. didEndSaveSheet
    // reads it later to decide which of the panel's answers apply.
    SavePanelRequest request;
    const int type = info->saveType;
    if (!DocumentFileWriter::isPlainTextType(type)) {
        const bool package = type == DocumentTypeRTFD || type == DocumentTypeWebArchive;
        request.title = package ? localized("Save RTFD") : localized("Save RTF");
        request.requiredExtension = richTextExtension(type);
        // Only rich HTML lets the user type another extension than the required one.
        request.allowsOtherExtensions = type == DocumentTypeHTMLRich;
        info->accessoryKind =
            package ? DocumentSaveInfo::AccessoryPackage : DocumentSaveInfo::AccessoryRichText;
        // A package has no list of rich formats, so the tags stay empty for it.
        if (!package)
            request.formatTags = richFormatTagsHolding(*info);
    } else {
        request.title = localized("Save Plain Text");
        QString extension = QFileInfo(info->savePath).suffix();
        // An untitled document has no path, so the suffix is taken from the proposed name instead.
        if (extension.isEmpty())
            extension = QFileInfo(info->proposedName).suffix();
        if (defaults().boolForKey(settingskey::useOriginalExtension))
            request.requiredExtension = extension;
        request.originalExtension = extension;
        info->accessoryKind = DocumentSaveInfo::AccessoryPlainText;
        const QList<platform::StringEncoding> offered =
            Vx5EncodingManager::sharedInstance().enabledEncodings();
        // With no encoding known the first enabled one is preselected, and UTF-8 if none is
        // enabled.
        request.encoding = info->format.encodingNumber() == platform::NoEncoding
                               ? offered.value(0, platform::StringEncodings::UTF8)
                               : info->format.encodingNumber();
        request.encodings = offered;
        // Checked against the text that will really be written, which for Save Selection is the
        // selection alone. An encoding that fails only elsewhere in the document stays available.
        request.disabledEncodings = encodingsThatCannotHold(
            encodingPopUpItems(offered, request.encoding), textToSave(*info),
            JapaneseFixUpSwitches::fromUserDefaults(defaults()));
        request.lineEndings = info->format.lineEndings;
        request.attachResource = info->attachResource;
    }
    request.accessoryKind = info->accessoryKind;
    request.documentType = type;
    // The panel opens beside the source file if there is one, and otherwise in the folder chosen
    // by openSavePanelDirectory.
    request.directory = info->sourcePath.isEmpty() ? openSavePanelDirectory()
                                                   : QFileInfo(info->sourcePath).absolutePath();
    request.fileName = proposedFileName(info->proposedName);
    return request;
}

// A format that would refuse the text at the end of the save is not offered.
QList<int> Vx5Document::richFormatTagsHolding(const DocumentSaveInfo &info) const
{
    // The selection is tested when there is one, otherwise the whole document.
    const platform::AttributedString text =
        info.targetString ? *info.targetString : m_textStorage->attributedString();
    QList<int> tags;
    for (int tag : SaveFormatTags::richTags()) {
        if (rich::documentTypeHoldsText(SaveFormatTags::typeForRichTag(tag), text))
            tags.append(tag);
    }
    return tags;
}

QString Vx5Document::proposedFileName(const QString &proposedName) const
{
    // Must be the same localized word that untitled documents are named with, since the test below
    // compares against it.
    const QString untitled =
        platform::localizedString(QStringLiteral("LaunchTime"), QStringLiteral("Untitled"));
    const QString extension = QFileInfo(proposedName).suffix();
    // The placeholder gives way to the text's head line: "Untitled 2.txt" with the head line
    // "Notes" becomes "Notes.txt". Plain text with an extension other than txt keeps its name.
    if (proposedName.startsWith(untitled) && (isRichText() || extension == QLatin1String("txt"))) {
        const QString head = headLine(string());
        // An empty head line gives no usable name, so the proposed name stays.
        if (!head.isEmpty())
            return extension.isEmpty() ? head : head + QLatin1Char('.') + extension;
    }
    // A name made from a URL is cut to its last component, so no slash reaches the panel.
    if (m_remoteURL.isValid())
        return QFileInfo(proposedName).fileName();
    return proposedName;
}

// Called by the panel before it accepts a name. A false answer, given after an alert, keeps the
// panel open.
bool Vx5Document::panelIsValidFilename(const QString &path)
{
    platform::AlertSpec spec;
    spec.buttons = {localized("OK")};
    // The path is cleaned up first, so another spelling of the same file is also recognised.
    if (keepsFileUnwritten() && cleanedUpPath(path) == m_documentName) {
        spec.title = localized("This file can't be replaced.");
        spec.message = localized("Please choose another name or folder.");
        platform::Alert::runModal(spec);
        return false;
    }
    // An existing folder is never replaced by a document: it would lose the folder's contents.
    // An RTFD package is the document itself.
    if (!QFileInfo(path).isDir() || Vx5SavePanel::isPackageFolder(path))
        return true;
    spec.title = localized("A folder with the same name already exists.");
    spec.message = localized("A document cannot replace a folder. Please choose another name.");
    platform::Alert::runModal(spec);
    return false;
}
