/*
 * Gives the script its font list, help text and localized strings. Loading the help runs from
 * finding the file, through the RTF reader, to filling the view's document, and the view is
 * touched only after the text has been read successfully.
 */
#include "fontscout/FontscoutApplication.h"

#include "fileio/rich/RtfDocumentReader.h"
#include "fontscout/AttributedTextDocument.h"
#include "fontscout/FontscoutTextView.h"
#include "platform/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// A file that cannot be opened gives nullopt, while an empty one gives an empty array.
std::optional<QByteArray> contentsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// A picture or file of a package, by its own name inside the package only.
rtf::RtfDocumentReader::AttachmentSource packageFiles(const QString &package)
{
    // The package path is captured by value, as the returned function outlives this call. Names
    // such as "a/b.png" or ".." are refused, and the reader then gets nullopt for that attachment.
    return [package](const QString &fileName) -> std::optional<platform::TextAttachment> {
        if (fileName.isEmpty() || fileName.contains(u'/') || fileName == QLatin1String("..") ||
            fileName == QLatin1String("."))
            return std::nullopt;
        const auto bytes = contentsOf(QDir(package).filePath(fileName));
        if (!bytes)
            return std::nullopt;
        return platform::TextAttachment(fileName, *bytes);
    };
}

} // namespace

FontscoutApplication::FontscoutApplication(QObject *parent)
    : QObject(parent), m_helpFolder(QStringLiteral(":/fontscout"))
{
}

QStringList FontscoutApplication::sortedAvailableFonts() const
{
    return FontsList(m_fontSource).sortedAvailableFonts();
}

QVariant FontscoutApplication::setupHelpTo(QObject *textView) const
{
    const QDir folder(m_helpFolder);
    const QString rtfPath = folder.filePath(QStringLiteral("MyHelp.rtf"));
    const QString packagePath = folder.filePath(QStringLiteral("MyHelp.rtfd"));
    std::optional<QByteArray> rtf;
    rtf::RtfDocumentReader::AttachmentSource attachments;
    // The plain file wins when both exist. It has no folder of its own for pictures, so its
    // attachment source stays empty.
    if (QFileInfo(rtfPath).isFile()) {
        rtf = contentsOf(rtfPath);
    } else if (QFileInfo(packagePath).isDir()) {
        rtf = contentsOf(QDir(packagePath).filePath(QStringLiteral("TXT.rtf")));
        attachments = packageFiles(packagePath);
    } else {
        return {};
    }
    auto *view = qobject_cast<FontscoutTextView *>(textView);
    // From here on the help exists, so failures answer false instead of the invalid QVariant. That
    // covers an unreadable file and an object that is not a FontscoutTextView.
    if (!rtf || !view)
        return false;
    rtf::RtfDocumentReader reader(*rtf, attachments);
    const rich::RichReadOutcome outcome = reader.read();
    if (!outcome.ok || outcome.document.text.length() == 0)
        return false;
    attributedtextdocument::fill(view->view()->document(), outcome.document.text);
    // Inserting the text pushes the view's cursor along to the end; moving it back shows the help
    // from its top.
    view->view()->moveCursor(QTextCursor::Start);
    return true;
}

QString FontscoutApplication::localizedStringForKey(const QString &key, const QString &table) const
{
    // The two arguments change places: the script passes the key first, the platform function
    // takes the table first.
    return platform::localizedString(table, key);
}
