// Previewing HTML source in web browsers: the document is written to a preview file beside its
// own (or saved, when the user wants no extra file) and the file is handed to one browser or to
// every listed browser. An untitled document is saved through the save panel first.
#include "document/Vx5Document.h"

#include "document/DocumentSaveInfo.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentTypes.h"
#include "fileio/rich/HtmlExportOptions.h"
#include "fileio/rich/RichDocumentWriter.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/BrowserLaunch.h"
#include "platform/DefaultBrowser.h"
#include "platform/EncodingNumbers.h"
#include "platform/Encodings.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "tools/Vx5HTMLBrowserList.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

platform::UserDefaults &previewDefaults()
{
    return platform::UserDefaults::standard();
}

bool activatesBrowser()
{
    return !previewDefaults().boolForKey(settingskey::backgroundBrowsing);
}

} // namespace

QString Vx5Document::htmlPreviewFilePath() const
{
    return isUntitled() ? QString() : Vx5HTMLBrowserList::previewFilePathFor(m_documentName);
}

// A Browse menu item previews in its row's browser; the HTML menu's item in the current one.
void Vx5Document::browseHTMLFromMenu(QAction *sender)
{
    const int tag = sender ? sender->data().toInt() : 0;
    if (tag < menutag::view::firstBrowser || tag > menutag::view::lastBrowser) {
        previewWithBrowser(Vx5HTMLBrowserList::currentBrowser());
        return;
    }
    const QVector<Vx5HTMLBrowserRow> rows = Vx5HTMLBrowserList::rows();
    const int row = tag - menutag::view::firstBrowser;
    if (row < rows.size())
        previewWithBrowser(rows.at(row).applicationPath);
}

void Vx5Document::viewWithBrowser(QAction *sender)
{
    const QString path = sender ? sender->property("applicationPath").toString() : QString();
    previewWithBrowser(path.isEmpty() ? Vx5HTMLBrowserList::currentBrowser() : path);
}

void Vx5Document::browseWithAllBrowsers(QAction *)
{
    previewWithAllBrowsers();
}

// The request is kept by the save's completion; a document closed behind the save panel
// previews nothing.
void Vx5Document::previewWithBrowser(const QString &applicationPath)
{
    if (applicationPath.isEmpty())
        return;
    if (!isUntitled()) {
        browseHTMLWith(applicationPath);
        return;
    }
    QPointer<Vx5Document> self = this;
    saveDocument(true, true, false, [self, applicationPath](bool saved) {
        if (saved && self)
            self->browseHTMLWith(applicationPath);
    });
}

void Vx5Document::previewWithAllBrowsers()
{
    QPointer<Vx5Document> self = this;
    auto browseAll = [self](bool saved) {
        if (!saved || !self)
            return;
        self->withFileForBrowsing([self](const QString &file) {
            QStringList browsers;
            for (const Vx5HTMLBrowserRow &row : Vx5HTMLBrowserList::rows())
                browsers.append(row.applicationPath);
            self->startBrowsers(file, browsers);
            self->makeFirstResponder();
        });
    };
    if (isUntitled())
        saveDocument(true, true, false, browseAll);
    else
        browseAll(true);
}

void Vx5Document::browseHTMLWith(const QString &applicationPath)
{
    QPointer<Vx5Document> self = this;
    withFileForBrowsing([self, applicationPath](const QString &file) {
        if (!self)
            return;
        const bool started = self->startBrowsers(file, {applicationPath});
        if (!started || activatesBrowser())
            return;
        // The browser takes the front as it starts; the editor takes it back.
        QTimer::singleShot(1000, self, [self] {
            if (QWidget *window = self ? self->windowWidget() : nullptr) {
                window->raise();
                window->activateWindow();
            }
        });
    });
}

// The browsers given that are installed get the file; when none of them is, the desktop's
// default browser does. What could not be started is told, with every browser tried.
bool Vx5Document::startBrowsers(const QString &file, const QStringList &applicationPaths)
{
    QStringList tried;
    bool anyInstalled = false;
    bool started = false;
    for (const QString &path : applicationPaths) {
        tried.append(platform::BrowserLaunch::displayName(path));
        if (!platform::BrowserLaunch::isBrowserApplication(path))
            continue;
        anyInstalled = true;
        started = platform::BrowserLaunch::openFile(file, path) || started;
    }
    if (started)
        return true;
    if (!anyInstalled) {
        const QString fallback = platform::DefaultBrowser::desktopEntryPath();
        if (!fallback.isEmpty() && platform::BrowserLaunch::openFile(file, fallback))
            return true;
        tried.append(fallback.isEmpty()
                         ? localizedString(
                               QStringLiteral("the desktop's default browser (none is set)"), true)
                         : platform::BrowserLaunch::displayName(fallback));
    }
    platform::AlertSpec spec;
    spec.title = localizedString(QStringLiteral("No browser could show the preview."), true);
    spec.message = localizedString(QStringLiteral("Tried: %@."), true)
                       .replace(QStringLiteral("%@"), tried.join(QStringLiteral(", ")));
    spec.buttons = {localizedString(QStringLiteral("OK"), true)};
    spec.window = windowWidget();
    platform::Alert::beginSheet(spec, nullptr);
    return false;
}

void Vx5Document::withFileForBrowsing(const std::function<void(const QString &)> &browse)
{
    if (isUntitled())
        return;
    if (!previewDefaults().boolForKey(settingskey::useTempFileForBrowsing)) {
        // The document's own file, saved as usual first when it has changes.
        if (!isDocumentEdited()) {
            browse(m_documentName);
            return;
        }
        QPointer<Vx5Document> self = this;
        saveDocument(false, true, false, [self, browse](bool saved) {
            if (saved && self)
                browse(self->m_documentName);
        });
        return;
    }
    const QString path = htmlPreviewFilePath();
    auto info = std::make_shared<DocumentSaveInfo>();
    info->savePath = path;
    info->sourcePath = m_documentName;
    info->proposedName = QFileInfo(path).fileName();
    info->saveType = DocumentTypeHTMLSource;
    // Rich text keeps no encoding of its own: its source is written as UTF-8.
    info->format.encoding = m_saveFormat.encoding.value_or(platform::StringEncodings::UTF8);
    info->format.lineEndings = m_saveFormat.lineEndings;
    info->rememberName = false;
    info->isBackupCopy = true; // no "~" copy of the preview
    info->attachResource = false;
    info->hideExtension = DocumentSaveInfo::HideExtensionNo;
    info->labelColor = 0;
    if (!doSaveWithName(info, true))
        return; // the writer has told the user
    m_writtenPreviewPath = path;
    browse(path);
}

// Only a preview this editor wrote goes: a file of that name the user made stays.
void Vx5Document::removeHTMLBrowsingFile()
{
    if (m_writtenPreviewPath.isEmpty())
        return;
    QFile::remove(m_writtenPreviewPath);
    m_writtenPreviewPath.clear();
}

// The HTML rich text exports to, shown as a new untitled plain document in the export's
// encoding; nothing is written to disk and nothing joins the recent items.
void Vx5Document::viewHTMLSource(QAction *)
{
    if (!isRichText())
        return;
    rich::RichDocument exported;
    exported.text = m_textStorage->attributedString();
    exported.documentAttributes = m_richDocumentAttributes;
    exported.documentAttributes.remove(QStringLiteral("Converted"));
    exported.documentAttributes.insert(QStringLiteral("DocumentType"), DocumentTypeHTMLRich);
    QVariantMap options;
    HtmlExportOptions::setHTMLDocumentAttributes(options, previewDefaults());
    RichDocumentWriter writer(std::move(exported), std::move(options));
    const std::optional<QByteArray> bytes = writer.contents(DocumentTypeHTMLRich);
    if (!bytes || bytes->isEmpty())
        return;
    const auto encoding = platform::stringEncodingFromNumber(
        quint32(previewDefaults().unsignedIntegerForKey(settingskey::saveHtmlEncoding)));
    const platform::DecodeResult decoded = platform::Encodings::decode(*bytes, encoding);
    if (!decoded.ok)
        return;
    Vx5Document *source = openUntitledPlainText(editorServices().windowForOpening());
    if (source)
        source->showExportedSource(decoded.text, encoding);
}

void Vx5Document::showExportedSource(const QString &text, platform::StringEncoding encoding)
{
    m_textStorage->beginEditing();
    m_textStorage->replaceCharacters(platform::Range{0, m_textStorage->length()},
                                     platform::AttributedString(text));
    m_textStorage->endEditing();
    m_saveFormat.setEncodingNumber(encoding);
    m_fileFormat.setEncodingNumber(encoding);
    m_undoManager->removeAllActions();
    setDocumentEdited(false);
}
