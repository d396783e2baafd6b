// Names of documents: renaming, display names and the numbering of untitled documents.
#include "document/Vx5Document.h"

#include "document/Vx5DocumentPlugins.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "tools/Vx5CalendarDate.h"

#include <QFileInfo>
#include <QWidget>

namespace {
// Run number given to the latest untitled document, shared by all documents and starting again
// with each launch. It is incremented before use, so the first number is 1 and a document's own 0
// can mean "not numbered yet".
quint32 gUntitledRunCounter = 0;

// Gives what follows the last dot, without the dot: "a.tar.gz" yields "gz", and a name without a
// dot yields an empty string.
QString extensionOf(const QString &path)
{
    return QFileInfo(path).suffix();
}
} // namespace

QString localizedString(const QString &string, bool localize)
{
    return localize ? platform::localizedString(QString(), string) : string;
}

QString documentTypeName(int typeCode, bool localize)
{
    // Built on the first call and kept. It holds the unlocalized names, because the caller decides
    // on each call whether the result is localized.
    static const QHash<int, QString> names = {
        {DocumentTypeRTF, QStringLiteral("Rich Text (RTF)")},
        {DocumentTypeRTFD, QStringLiteral("Rich Text with Graphics")},
        {DocumentTypeHTMLSource, QStringLiteral("HTML Document")},
        {DocumentTypeSimpleText, QStringLiteral("SimpleText Document")},
        {DocumentTypeOldOwnFormat, QStringLiteral("Vellox4.0 Document")},
        {DocumentTypePlainText, QStringLiteral("Plain Text")},
        {DocumentTypeWord, QStringLiteral("MS Word Document")},
        {DocumentTypeTextClipping, QStringLiteral("Text Clipping")},
        {DocumentTypeWordXML, QStringLiteral("MS Word XML")},
        {DocumentTypeHTMLRich, QStringLiteral("Rich Text (HTML)")},
        {DocumentTypeWebArchive, QStringLiteral("Web Archive")},
        {DocumentTypeOfficeOpenXML, QStringLiteral("MS Word 2007")},
        {DocumentTypeOpenDocument, QStringLiteral("Open Document")},
    };
    // An unknown code gets a readable fallback, which goes through the same localization as the
    // known names.
    return localizedString(names.value(typeCode, QStringLiteral("Unknown Document Type")),
                           localize);
}

// An empty path turns the document into an untitled one and returns early, so neither syntax
// coloring nor plugins are told of it.
void Vx5Document::setDocumentName(const QString &path, bool updateIcon)
{
    QWidget *window = windowWidget();
    if (path.isEmpty()) {
        const QString name = untitledDocumentName(true);
        m_documentName.clear();
        setTabLabel(name);
        applyTitleToWindow();
        return;
    }
    // Must be taken before the next statement overwrites the old name. An unchanged path allows
    // the icon redraw; a changed one makes the plugins hear of it.
    const bool samePath = path == m_documentName;
    m_documentName = m_revertFileName = cleanedUpPath(path);
    if (window && samePath && updateIcon && documentWindow()->isSelectedDocument(this))
        window->setWindowFilePath(QString()); // forces the title icon to be drawn again
    // The label comes from displayName(), which reads m_documentName, so this has to follow the
    // assignment above.
    if (m_tabViewItem) {
        setTabLabel(displayName());
        if (DocumentWindow *shownIn = documentWindow())
            shownIn->setTabToolTip(this, m_documentName);
    }
    applyTitleToWindow();
    applySyntaxColorinByName(m_documentName, !samePath);
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed(); plugins && !samePath)
        plugins->documentNameDidChange(this);
}

void Vx5Document::setTabLabel(const QString &label)
{
    // Kept even when there is no tab to show it: an untitled document has no path, and
    // displayName() takes its name from here.
    m_tabLabel = label;
    if (DocumentWindow *shownIn = documentWindow(); shownIn && m_tabViewItem)
        shownIn->setTabLabel(this, label);
}

QString Vx5Document::displayName() const
{
    // Without a tab an untitled document has an empty display name, even if a label was stored
    // earlier.
    if (isUntitled())
        return m_tabViewItem ? m_tabLabel : QString();
    // A path ending in a slash has no file name part; the whole path is shown then.
    const QString name = QFileInfo(m_documentName).fileName();
    return name.isEmpty() ? m_documentName : name;
}

QString Vx5Document::uniqueDisplayName() const
{
    const QString name = displayName();
    // Untitled documents have no folder to tell them apart by, so their label is returned even if
    // another document shares it.
    if (isUntitled())
        return name;
    for (Vx5Document *other : editorServices().openDocuments()) {
        if (other != this && other->displayName() == name) {
            // The form used wherever a file is listed: name, two blanks, an em dash, the folder.
            const QFileInfo info(m_documentName);
            return info.fileName() + QStringLiteral("  \u2014  ") + info.absolutePath();
        }
    }
    return name;
}

QString Vx5Document::untitledDocumentName(bool withExtension)
{
    auto &defaults = platform::UserDefaults::standard();
    const QDate storedDate = defaults.dateForKey(settingskey::untitledTodayDate).date();
    qint64 dailyCount =
        storedDate.isValid() ? defaults.integerForKey(settingskey::untitledTodayNumber) : 0;
    const QDateTime now = QDateTime::currentDateTime();
    // A document is numbered once; later calls skip this block and leave both counters alone. Both
    // advance whatever name style is set, so a change of style during the day does not restart
    // either.
    if (m_untitledDocNumber == 0) {
        // A new day starts the count again; the whole date is compared, not only the day of year.
        if (storedDate != now.date())
            dailyCount = 0;
        m_untitledDocNumber = ++gUntitledRunCounter;
        // Comes after the reset: a count of 7 stored yesterday becomes 0 and then 1, while 7
        // stored today becomes 8.
        ++dailyCount;
        defaults.setInteger(settingskey::untitledTodayNumber, dailyCount);
        defaults.setDate(settingskey::untitledTodayDate, now);
    }

    const qint64 nameType = defaults.integerForKey(settingskey::newDocumentNameType);
    const QDate d = now.date();
    const QTime t = now.time();
    QString base;
    switch (nameType) {
    case 1:
        // The year is cut to two digits, so 2031 gives "31".
        base = QString::asprintf("%02d%02d%02d-%02d%02d%02d", d.year() % 100, d.month(), d.day(),
                                 t.hour(), t.minute(), t.second());
        break;
    case 2:
        base = QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
        break;
    case 3:
    case 4:
        // The stamp's short (3) or full (4) date style; a file name cannot hold "/".
        base = Vx5CalendarDate::descriptionOfDateType(nameType == 3 ? 1 : 0, now, 0)
                   .value_or(QString())
                   .replace(u'/', u'-');
        break;
    default:
        // Styles outside 1 to 4 use the run number, and the first document goes without it:
        // "Untitled", then "Untitled 2".
        base = platform::localizedString(QStringLiteral("LaunchTime"), QStringLiteral("Untitled"));
        if (m_untitledDocNumber > 1)
            base = QStringLiteral("%1 %2").arg(base).arg(m_untitledDocNumber);
        break;
    }
    if (nameType >= 1 && nameType <= 4) {
        // Padded to at least three digits: 7 gives "-007", 1000 gives "-1000".
        base += QString::asprintf("-%03lld", static_cast<long long>(dailyCount));
        m_untitledDocNumber = quint32(dailyCount);
    }

    if (withExtension) {
        QString extension;
        // Rich text gets its extension regardless of the setting; plain text stays without one
        // unless the setting asks for it.
        if (isRichText())
            extension = QStringLiteral("rtf"); // "rtfd" once rich text can hold attachments
        else if (defaults.boolForKey(settingskey::appendTxtExtension))
            extension = QStringLiteral("txt");
        if (!extension.isEmpty())
            base += QLatin1Char('.') + extension;
    }
    return base;
}

void Vx5Document::changeToUntitledDocument()
{
    // Asked for without an extension because the one of the old file is kept: "report.html" can
    // become "Untitled.html". That extension has to be read before m_documentName is cleared
    // below.
    QString name = untitledDocumentName(false);
    const QString extension = extensionOf(m_documentName);
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    makeFirstResponder();
    setTabLabel(name);
    m_documentName.clear();
    m_revertFileName.clear();
    applyTitleToWindow();
    setDocumentEdited(true);
}
