// The per-file records of a document: read from the file's fork when it is opened, tested
// against the file, applied to the new document, and built again for the next save.
#include "document/Vx5Document.h"

#include "document/Vx5Anchor.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentFileWriter.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/Vx5ReadingEngine.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "pageview/Vx5RuledPaper.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "views/ScaleFactorTable.h"

#include <QRegularExpression>
#include <QWidget>

#include <algorithm>

using platform::defaults;

namespace {

// Bits of Vx5SaveWindowAttributes.
enum SaveWindowBits { SaveWindowSize = 1, SaveWindowLocation = 2, SaveSelectionAndScroll = 4 };

// The setting is a sum of bits: 5 means size (1) plus selection and scroll (4), without the
// location (2).
bool savesWindowAttribute(SaveWindowBits bit)
{
    return (defaults().integerForKey(settingskey::saveWindowAttributes) & bit) != 0;
}

// Turns an invalid date into "no date", so that the record tests receive an absent value instead
// of an unusable QDateTime.
std::optional<QDateTime> knownDate(const QDateTime &date)
{
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Runs apply only for a stored value, so an absent one leaves the current setting alone. Used
// where the value needs converting or a setter.
template <typename T, typename Apply> void ifPresent(const std::optional<T> &value, Apply apply)
{
    if (value)
        apply(*value);
}

// The plain-assignment form of ifPresent(): a field missing from the record keeps what the target
// already holds.
template <typename T> void copyIfPresent(const std::optional<T> &value, T &target)
{
    if (value)
        target = *value;
}

// Only a non-empty byte array can go into a record. Text, an empty array or an unset variant gives
// nothing, and the field is then left out of the save.
std::optional<QByteArray> archivedValue(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QByteArray && !value.toByteArray().isEmpty())
        return value.toByteArray();
    return std::nullopt;
}

bool askToRestoreBookmarks()
{
    platform::AlertSpec spec;
    spec.title = localizedString(
        QStringLiteral("Saved Bookmarks may not match correct locations because this File has "
                       "been modified with other than Vellox."),
        true);
    spec.message =
        localizedString(QStringLiteral("Are you going to restore Bookmarks anyway?"), true);
    spec.buttons = {localizedString(QStringLiteral("Clear Bookmarks"), true),
                    localizedString(QStringLiteral("Restore Bookmarks"), true)};
    // The answer is compared as a position in the button list, so the order of the buttons
    // matters: 0 clears, 1 restores. Anything other than 1 counts as clearing.
    return platform::Alert::runModal(spec) == 1;
}

// Consulted only when the file's record holds no view mode; a stored mode takes precedence over
// the document type.
bool opensInPageViewByDefault(int documentType)
{
    return documentType == DocumentTypeWordXML || documentType == DocumentTypeOfficeOpenXML ||
           documentType == DocumentTypeOpenDocument;
}

} // namespace

// --- reading

bool Vx5Document::isValidRecord(const OtherAttributeRecord &record) const
{
    // Tests the record against this document's digest and modification date, so both must already
    // describe the file being opened.
    return ResourceForkAttributes::isValid(record, md5DigestString(),
                                           knownDate(fileModifiedDate()));
}

bool Vx5Document::isValidResource(const QString &path) const
{
    // A file without a readable record counts as not valid, the same as one whose record fails the
    // test.
    const std::optional<OtherAttributeRecord> record =
        ResourceForkAttributes::loadOtherAttribute(path);
    return record && isValidRecord(*record);
}

void Vx5Document::loadDocumentAttributeFromResourceFork(const QString &path)
{
    // Cleared first, so that a file with no valid record does not inherit the attributes of an
    // earlier load. Validity is judged by the other-attribute record at the same path, since that
    // is what isValidResource() loads.
    m_openDocumentAttribute.reset();
    if (isValidResource(path))
        m_openDocumentAttribute = ResourceForkAttributes::loadDocumentAttribute(path);
}

void Vx5Document::loadOtherAttributeFromResourceFork(const QString &path, int documentType)
{
    m_openOtherAttribute.reset();
    // Here the path is the document's own and is first turned into that of its fork file;
    // loadDocumentAttributeFromResourceFork() uses its path as given.
    const QString forkFile =
        ResourceForkAttributes::forkFilePath(path, documentType == DocumentTypeRTFD);
    std::optional<OtherAttributeRecord> record =
        ResourceForkAttributes::loadOtherAttribute(forkFile);
    if (record && isValidRecord(*record))
        m_openOtherAttribute = std::move(record);
}

// Plain text takes both records from the fork; rich text only the other attributes (its own
// reader gives the document attributes). The fork is read once, by the reading engine.
void Vx5Document::loadAttributeRecords(const QString &path, const ReadResult &result)
{
    // Both are cleared before any test, so the early return below leaves the document with neither
    // record.
    m_openDocumentAttribute.reset();
    m_openOtherAttribute.reset();
    const QString forkFile =
        ResourceForkAttributes::forkFilePath(path, result.documentTypeCode == DocumentTypeRTFD);
    // The engine's records are reused only if they came from the very fork file worked out here;
    // otherwise that fork is loaded now.
    ResourceForkAttributes::Records records = forkFile == result.forkFile
                                                  ? result.records
                                                  : ResourceForkAttributes::loadRecords(forkFile);
    // The other-attribute record vouches for both: if it is missing or does not match the file,
    // the document attributes are dropped too.
    if (!records.other || !isValidRecord(*records.other))
        return;
    if (!result.format.isRichText)
        m_openDocumentAttribute = std::move(records.document);
    m_openOtherAttribute = std::move(records.other);
}

// --- applying at open

void Vx5Document::applyOpenOtherAttribute()
{
    // Fields present in the record override the defaults, and absent ones leave them. The record
    // is kept afterwards, because recoverBookmarkAndLinks() reads it next and otherAttributes()
    // takes the toolbar state and font from it at each save.
    if (m_openOtherAttribute) {
        const OtherAttributeRecord &r = *m_openOtherAttribute;
        Vx5DocumentSettings &s = m_settings;
        ifPresent(r.header, [&](const QByteArray &data) { s.headerString = data; });
        ifPresent(r.footer, [&](const QByteArray &data) { s.footerString = data; });
        copyIfPresent(r.foregroundColor, s.foreColor);
        copyIfPresent(r.backgroundColor, s.backColor);
        copyIfPresent(r.textSelectionColor, s.selectionColor);
        copyIfPresent(r.insertionPointColor, s.insertPointColor);
        copyIfPresent(r.markColor, s.markColor);
        copyIfPresent(r.lineNumberColor, s.numberColor);
        copyIfPresent(r.docWidthSyncFlag, s.docWidthSyncFlag);
        ifPresent(r.docWidth, [&](double width) { s.docWidth = float(width); });
        // Moves only the remembered initial frame; its size is the business of applyWindowSize().
        ifPresent(r.windowOrigin, [&](const QPointF &origin) {
            m_initialWindowFrame.moveTopLeft(origin.toPoint());
        });
        copyIfPresent(r.selectedRange, m_initialSelectedRange);
        copyIfPresent(r.scrollPosition, m_initialScrollPosition);
        copyIfPresent(r.wrappedLineIndentFlag, s.wrappedLineIndentFlag);
        // Clamped before the cast, since converting a double outside the range of qint8 is
        // undefined: 300 becomes 127.
        ifPresent(r.wrappedLineIndentValue, [&](double value) {
            s.wrappedLineIndentValue = qint8(std::clamp(value, -128.0, 127.0));
        });
        ifPresent(r.wordWrappingMode, [&](int mode) { setWordWrappingMode(mode); });
        // The drawer state wins whenever it is stored, even if it says nothing is open. The
        // bookmark flag counts only in records without it, and only when true.
        if (r.drawerState)
            m_requestToShowDrawer = *r.drawerState;
        else if (r.bookmarkDrawerState.value_or(false))
            m_requestToShowBookmarks = true;
        // An empty path is no request, so the drawer is not asked to show a nameless folder.
        if (r.fileDrawerPath && !r.fileDrawerPath->isEmpty())
            m_requestToFileDrawer = *r.fileDrawerPath;
        ifPresent(r.tabWidth, [&](double width) { s.tabWidth = float(width); });
        copyIfPresent(r.showsInvisibles, s.showsInvisibles);
        copyIfPresent(r.rulerVisible, s.rulerVisible);
        copyIfPresent(r.showsControlCharacters, s.showsControlCharacters);
        copyIfPresent(r.lineNumberVisible, s.lineNumberVisible);
        copyIfPresent(r.autoIndentFlag, s.autoIndent);
        // A factor of 1 needs no copy, being what fromDefaults() starts with.
        ifPresent(r.printScaleFactor, [&](double factor) {
            if (factor != 1.0)
                s.printScaleFactor = float(factor);
        });
        copyIfPresent(r.lineNumberWidth, s.lineNumberWidth);
        copyIfPresent(r.lineNumberUnit, s.lineNumberUnit);
        copyIfPresent(r.insertSpacesForTab, s.spacesForTab);
        ifPresent(r.lineSpacing, [&](double spacing) { s.lineSpace = float(spacing); });
        // The newer form is taken as it is. The older one is decoded, converted and archived
        // again, so the setting holds the newer form either way. An older archive that does not
        // decode leaves the default paper.
        if (r.ruledPaper2)
            s.ruledPaper = *r.ruledPaper2;
        else if (const auto older =
                     r.ruledPaper ? Vx5RuledPaper::unarchive(*r.ruledPaper) : std::nullopt)
            s.ruledPaper = Vx6RuledPaper(*older).archive();
    }
    // Comes last and is called without a record too, in which case it returns at once.
    recoverBookmarkAndLinks();
}

// The window holds `tabsBefore` tabs besides this document's: only a window of its own takes
// the stored size, keeping its top edge where it is.
void Vx5Document::applyWindowSize(const std::optional<QSizeF> &storedSize)
{
    QWidget *window = windowWidget();
    if (!window)
        return;
    DocumentWindow *shownIn = documentWindow();
    // This document's tab may or may not be in the window yet, so it is subtracted only if
    // present. One tab that is this document's gives 0 and the window is resized; one tab of
    // another document gives 1 and its size stays.
    const int tabsBefore = shownIn->numberOfTabs() - (shownIn->holdsTabOf(this) ? 1 : 0);
    if (tabsBefore > 0)
        return;
    // The default size is the starting point; the file's size replaces it only if the user has
    // size saving switched on.
    QSizeF size(defaults().doubleForKey(settingskey::windowWidth),
                defaults().doubleForKey(settingskey::windowHeight));
    if (storedSize && savesWindowAttribute(SaveWindowSize))
        size = *storedSize;
    // The initial frame follows only for a file with document attributes; the window itself is
    // resized in both cases.
    if (m_openDocumentAttribute)
        m_initialWindowFrame.setSize(size.toSize());
    window->resize(size.toSize());
}

void Vx5Document::applyOpenDocumenAttribute()
{
    // Done before the return below because a document without a record still needs the default
    // window size.
    applyWindowSize(m_openDocumentAttribute ? m_openDocumentAttribute->viewSize : std::nullopt);
    if (!m_openDocumentAttribute)
        return;
    const DocumentAttributeRecord &r = *m_openDocumentAttribute;
    Vx5DocumentSettings &s = m_settings;
    // A stored 1 selects the page view. Any other stored value keeps the mode from the defaults
    // and also skips the choice by document type.
    if (r.viewMode) {
        if (*r.viewMode == 1)
            s.docWindowType = 1;
    } else if (opensInPageViewByDefault(m_openFileDocumentType)) {
        s.docWindowType = 1;
    }
    // The record holds per cent and the setting its inverse: 200 per cent gives 0.5. A missing,
    // zero or negative zoom gives 1, which also prevents a division by zero.
    const float zoom = r.viewZoom && *r.viewZoom > 0 ? float(100.0 / *r.viewZoom) : 1.0f;
    s.scaleFactor = views::ScaleFactorTable::adjustScaleFactor(zoom);
    // Unlike the copies further down, these do not keep the defaults when absent: a missing field
    // means horizontal text, an editable document and no hyphenation.
    s.verticalLayoutFlag = r.textOrientation.value_or(0) == 1;
    s.editable = r.readOnly.value_or(0) != 1;
    s.hyphenationFactor = float(r.hyphenationFactor.value_or(0));
    copyIfPresent(r.backgroundColor, s.backColor);
    // Paper and margins wait for the print settings; they travel back with the next save.
    if (m_openFileDocumentType != DocumentTypeWord)
        m_carriedDocumentAttributes.paperSize = r.paperSize;
    // Margins are carried for every document type, whereas the paper size is not taken over from a
    // Word file.
    m_carriedDocumentAttributes.leftMargin = r.leftMargin;
    m_carriedDocumentAttributes.rightMargin = r.rightMargin;
    m_carriedDocumentAttributes.bottomMargin = r.bottomMargin;
    m_carriedDocumentAttributes.topMargin = r.topMargin;
    copyIfPresent(r.author, s.author);
    copyIfPresent(r.title, s.title);
    copyIfPresent(r.company, s.company);
    copyIfPresent(r.copyright, s.copyright);
    copyIfPresent(r.subject, s.subject);
    // The setting is one string, so the list is joined with spaces; documentAttributes() splits it
    // again.
    ifPresent(r.keywords, [&](const QStringList &words) { s.keywords = words.join(u' '); });
    copyIfPresent(r.comment, s.comment);
    // The record is used up here. A second call would find none and only set the window size,
    // leaving changes made since in place.
    m_openDocumentAttribute.reset();
}

void Vx5Document::recoverBookmarkAndLinks()
{
    if (!m_openOtherAttribute)
        return;
    const OtherAttributeRecord &record = *m_openOtherAttribute;
    if (record.rootBookMark) {
        // An archive that cannot be decoded becomes an empty root, so the tree is never null below
        // and, having no children, raises no question.
        std::unique_ptr<Vx5BookMark> tree = Vx5BookMark::fromArchive(*record.rootBookMark);
        if (!tree)
            tree = Vx5BookMark::makeRoot();
        // The child count is tested first, so the user is never asked about a file without
        // bookmarks.
        const bool mayNotMatch =
            tree->childCount() > 0 &&
            ResourceForkAttributes::needsBookmarkQuestion(record, knownDate(fileModifiedDate()));
        // Clearing replaces the whole tree with an empty root. Both branches assign the member
        // directly, so rootBookMarkReplaced() is not emitted as it is by setRootBookMark().
        if (mayNotMatch && !askToRestoreBookmarks()) {
            m_rootBookMark = Vx5BookMark::makeRoot();
        } else {
            m_rootBookMark = std::move(tree);
            // The anchors are put back into the text inside one editing group, so the storage
            // processes them together and not one by one.
            m_textStorage->beginEditing();
            m_rootBookMark->restoreAnchorsTo(*m_textStorage);
            m_textStorage->endEditing();
        }
    }
    // Links do not depend on the bookmark answer: they come back even after the user chose to
    // clear the bookmarks. An archive that does not decode leaves the text's links untouched.
    if (record.linkMarks) {
        if (const auto links = Vx5LinkBookMark::unarchiveArray(*record.linkMarks))
            setLinkBookMarks(*links);
    }
}

// --- building for a save

DocumentAttributeRecord Vx5Document::documentAttributes() const
{
    const Vx5DocumentSettings &s = m_settings;
    // Starts from the carried record so that paper and margins read from the file survive a save;
    // the fields set below replace whatever it held.
    DocumentAttributeRecord r = m_carriedDocumentAttributes;
    if (QWidget *window = windowWidget())
        r.viewSize = QSizeF(window->size());
    r.readOnly = s.editable ? 0 : 1;
    r.hyphenationFactor = s.hyphenationFactor;
    r.viewMode = s.docWindowType == 1 ? 1 : 0;
    // The inverse of the conversion at opening: a factor of 0.5 is stored as 200 per cent.
    r.viewZoom = float(100.0 / double(s.scaleFactor));
    r.backgroundColor = s.backColor;
    r.author = s.author;
    r.title = s.title;
    r.company = s.company;
    r.copyright = s.copyright;
    r.subject = s.subject;
    r.comment = s.comment;
    // Any run of whitespace separates keywords and empty parts are dropped, so "alpha  beta "
    // gives two. Static, so the expression is built only once.
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    r.keywords = s.keywords.split(whitespace, Qt::SkipEmptyParts);
    r.textOrientation = s.verticalLayoutFlag ? 1 : 0;
    r.textLength = m_textStorage->length();
    // Once print settings have been chosen, they replace the carried paper and margins; until then
    // the file's own values go back.
    if (m_printInfoChosen) {
        const QMarginsF margins = m_printInfo->margins();
        r.paperSize = m_printInfo->paperSize();
        r.leftMargin = margins.left();
        r.rightMargin = margins.right();
        r.topMargin = margins.top();
        r.bottomMargin = margins.bottom();
    }
    return r;
}

// Takes a snapshot of the settings, selection, scroll position, bookmarks and links as they are at
// the call, so it has to be built anew for each save.
OtherAttributeRecord Vx5Document::otherAttributes() const
{
    const Vx5DocumentSettings &s = m_settings;
    OtherAttributeRecord r;
    // What no subsystem of this editor shows yet goes back as it was read.
    if (m_openOtherAttribute) {
        r.toolbarVisible = m_openOtherAttribute->toolbarVisible;
        r.monoStyleFont = m_openOtherAttribute->monoStyleFont;
    }
    r.header = archivedValue(s.headerString);
    r.footer = archivedValue(s.footerString);
    r.foregroundColor = s.foreColor;
    r.backgroundColor = s.backColor;
    r.textSelectionColor = s.selectionColor;
    r.insertionPointColor = s.insertPointColor;
    r.markColor = s.markColor;
    r.lineNumberColor = s.numberColor;
    r.docWidthSyncFlag = s.docWidthSyncFlag;
    r.docWidth = s.docWidth;
    r.encoding = qint64(revertEncoding());
    r.showsControlCharacters = s.showsControlCharacters;
    r.showsInvisibles = s.showsInvisibles;
    r.rulerVisible = s.rulerVisible;
    r.lineNumberVisible = s.lineNumberVisible;
    if (QWidget *window = windowWidget())
        r.windowOrigin = QPointF(window->pos());
    r.selectedRange = selectedRange();
    r.scrollPosition = currentScrollPosition();
    r.wrappedLineIndentFlag = s.wrappedLineIndentFlag;
    r.wrappedLineIndentValue = s.wrappedLineIndentValue;
    // Empty plain text counts as having no formatting of its own: it takes the font from the
    // defaults and stores a line spacing of 0, as rich text does.
    const bool plainWithText = !isRichText() && m_textStorage->length() > 0;
    const QString fontKey = isRichText() ? settingskey::richPrefix : settingskey::plainPrefix;
    r.monoStyleFontName = defaults().stringForKey(fontKey + QStringLiteral("FontName"));
    r.monoStyleFontSize = defaults().doubleForKey(fontKey + QStringLiteral("FontSize"));
    // Plain text keeps the font its file was read with. Name and size are replaced together, so
    // one record's name is never paired with the other's size.
    if (plainWithText && m_openOtherAttribute && m_openOtherAttribute->monoStyleFontName) {
        r.monoStyleFontName = m_openOtherAttribute->monoStyleFontName;
        r.monoStyleFontSize = m_openOtherAttribute->monoStyleFontSize;
    }
    r.savedDate = QDateTime::currentDateTime();
    // Works on a copy, because the locations are recalculated from the current text and the live
    // tree must not change during a save.
    std::unique_ptr<Vx5BookMark> tree = m_rootBookMark->clone();
    tree->updateLocationFor(m_textStorage->attributedString());
    r.rootBookMark = tree->toArchive();
    r.linkMarks = Vx5LinkBookMark::archiveArray(linkBookMarkArray());
    r.wordWrappingMode = s.wordWrappingMode;
    r.drawerState = drawerStateForSave();
    // Derived from the line above, which must run first: state 1 gives true, any other false. It
    // is what applyOpenOtherAttribute() falls back on in a record without a drawer state.
    r.bookmarkDrawerState = *r.drawerState == 1;
    r.lineSpacing = plainWithText ? s.lineSpace : 0.0;
    // The paper is written in both forms. Reading prefers ruledPaper2, and the older form serves
    // where that one is absent.
    r.ruledPaper2 = archivedValue(s.ruledPaper);
    r.ruledPaper = Vx5RuledPaper(ruledPaper()).archive();
    r.tabWidth = s.tabWidth;
    r.autoIndentFlag = s.autoIndent;
    r.printScaleFactor = s.printScaleFactor;
    r.lineNumberWidth = s.lineNumberWidth;
    r.insertSpacesForTab = s.spacesForTab;
    r.lineNumberUnit = s.lineNumberUnit;
    r.fileDrawerPath = m_requestToFileDrawer;
    // With no digest available the field stays absent instead of holding an empty string.
    if (const QString digest = md5DigestString(); !digest.isEmpty())
        r.md5Digest = digest;
    return r;
}

void Vx5Document::attachAttributeRecords(SaveRequest &request) const
{
    // Document attributes go with every save. The other attributes are withheld only from rich
    // types, and only while the user's setting is off; plain text always gets them. The reset also
    // clears anything the request already held.
    request.documentAttributes = documentAttributes();
    const bool rich = !DocumentFileWriter::isPlainTextType(request.documentType);
    if (rich && !defaults().boolForKey(settingskey::attachOtherAttributes))
        request.otherAttributes.reset();
    else
        request.otherAttributes = otherAttributes();
}

// --- bookmarks and links

void Vx5Document::setRootBookMark(std::unique_ptr<Vx5BookMark> root)
{
    // A null root becomes an empty one, because otherAttributes() clones the tree without a null
    // test. The signal follows the assignment, so listeners already see the new tree.
    m_rootBookMark = root ? std::move(root) : Vx5BookMark::makeRoot();
    emit rootBookMarkReplaced();
}

QList<Vx5LinkBookMark> Vx5Document::linkBookMarkArray() const
{
    // The links live as attributes in the text itself; the list is collected afresh at each call
    // and changing it does not alter the document.
    return Vx5LinkBookMarks::linkBookMarkArray(m_textStorage->attributedString());
}

void Vx5Document::setLinkBookMarks(const QList<Vx5LinkBookMark> &links)
{
    // Writes the links into the text storage, where linkBookMarkArray() finds them again for the
    // next save.
    Vx5LinkBookMarks::setLinkBookMarks(*m_textStorage, links);
}

platform::Range Vx5Document::findRangeOfBookMark(double identifier) const
{
    // Looks for the bookmark's anchor in the current text, so the range reflects edits made since
    // the bookmark was set.
    return Vx5Anchors::findRangeOfBookMark(m_textStorage->attributedString(), identifier);
}
