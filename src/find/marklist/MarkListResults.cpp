/*
 * Turns the mark list into a text with highlights and writes it to disk. Building walks the files
 * in list order, takes each text from the open document or the reader, and appends one record per
 * mark to a single growing string. Highlight positions are noted as offsets into that string and
 * applied once it is complete. Writing encodes the result as RTF or UTF-8, replaces the file's
 * contents, and only then stamps the file.
 */
#include "find/marklist/MarkListResults.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/EditorFileStamp.h"
#include "fileio/RtfWriter.h"
#include "fileio/TextHelpers.h"
#include "fileio/Vx5ReadingEngine.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "platform/FinderInfo.h"
#include "platform/Localization.h"
#include "platform/SafeFileReplace.h"
#include "platform/text/LayoutManager.h"

#include <QColor>
#include <QDateTime>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

using platform::AttributedString;
using platform::Range;

namespace {

// One file's text, and the paragraph numbers counted on from mark to mark.
class FileText
{
public:
    explicit FileText(std::optional<QString> text) : m_text(std::move(text)) {}
    // Must be true before the other methods are called: they dereference the text without a check,
    // and it is absent when the file could not be read.
    bool holds(Range range) const
    {
        return m_text && range.location >= 0 && range.end() <= m_text->size();
    }
    Range paragraphRange(Range range) const { return paragraphRangeForRange(*m_text, range); }
    QString substring(Range range) const { return m_text->mid(range.location, range.length); }
    // Counts line feeds only from the last position asked for, so marks in ascending order cost
    // one pass over the text. In "a\nb\nc", location 2 gives 1, and location 4 then adds the one
    // feed between 2 and 4 to give 2. An earlier location starts again from 0. The result is
    // zero-based.
    int paragraphIndex(qsizetype location)
    {
        if (location < m_position)
            m_position = m_count = 0;
        m_count += int(QStringView(*m_text).mid(m_position, location - m_position).count(u'\n'));
        m_position = location;
        return m_count;
    }

private:
    std::optional<QString> m_text;
    qsizetype m_position = 0;
    int m_count = 0;
};

struct Highlight
{
    // Offsets into the results text, not into the file the mark belongs to.
    Range range;
};

QString pathLabelOf(const Vx5FileMark &file)
{
    if (!file.document())
        return file.pathName();
    return file.document()->isUntitled() ? file.document()->displayName()
                                         : file.document()->fileName();
}

// An open document gives its current text, unsaved edits included; the reader is used only for
// closed files.
std::optional<QString> textOf(const Vx5FileMark &file, const MarkListResults::FileReader &reader)
{
    if (file.document())
        return file.document()->textStorage()->string();
    const ReadResult read = reader(file.pathName());
    return read.ok ? std::optional<QString>(read.text) : std::nullopt;
}

void appendRecord(QString &out, std::vector<Highlight> &highlights, const QString &pathLabel,
                  Range mark, qint32 storedParaNum, FileText &text)
{
    out += u'\n';
    out += pathLabel;
    // The location is written counting from 1, so a mark at the very start of a file reads loc:1.
    out += QStringLiteral(" {loc:%1,len:%2}\n").arg(mark.location + 1).arg(mark.length);
    if (!text.holds(mark)) {
        // The file cannot be read, or no longer holds the range: the number as last counted.
        out += QStringLiteral("%1:\n").arg(std::max(storedParaNum, 0) + 1);
        return;
    }
    const Range paragraph = text.paragraphRange(mark);
    const QString prefix = QStringLiteral("%1:").arg(text.paragraphIndex(paragraph.location) + 1);
    // Worked out before the prefix is appended, hence the prefix size in the sum. With 100
    // characters so far, the prefix "2:" and a mark 2 characters into its paragraph, the mark
    // starts at 104.
    const qsizetype markStart = out.size() + prefix.size() + (mark.location - paragraph.location);
    out += prefix;
    out += text.substring(paragraph);
    const qsizetype markEnd = std::min(markStart + mark.length, out.size());
    highlights.push_back(Highlight{Range{markStart, markEnd - markStart}});
    // The last paragraph of a file may have no line feed; adding one keeps the next record's empty
    // line empty.
    if (!out.endsWith(u'\n'))
        out += u'\n';
}

platform::Attributes highlightAttributes()
{
    const QPalette palette = QGuiApplication::palette();
    return {{platform::ForegroundColorAttributeName, palette.color(QPalette::HighlightedText)},
            {platform::BackgroundColorAttributeName, palette.color(QPalette::Highlight)}};
}

std::optional<QString> putInPlace(const QString &path, const QByteArray &bytes)
{
    if (const std::optional<platform::FileError> error =
            platform::SafeFileReplace::replaceContents(path, bytes))
        return error->message();
    return std::nullopt;
}

} // namespace

QString MarkListResults::headerKey()
{
    return QStringLiteral("To jump to a found location, click the path name with cmd key "
                          "pressed.\n\n");
}

QString MarkListResults::header()
{
    return platform::localizedString(headerKey());
}

AttributedString MarkListResults::build(const Vx5MarkListModel &model, const FileReader &reader)
{
    const QString head = header();
    QString out = head;
    std::vector<Highlight> highlights;
    for (const auto &file : model.markFiles()) {
        // Made once per file and shared by its marks, so a closed file is read once and the
        // paragraph count carries on from mark to mark.
        FileText text(textOf(*file, reader));
        const QString label = pathLabelOf(*file);
        for (qsizetype i = 0; i < file->markCount(); ++i)
            appendRecord(out, highlights, label, file->markRange(i), file->mark(i).paraNum, text);
    }
    AttributedString results(out);
    // The header opens the output, so its range in the results starts at 0.
    results.addAttribute(Range{0, head.size()}, platform::ForegroundColorAttributeName,
                         QColor(Qt::darkGray));
    const platform::Attributes marked = highlightAttributes();
    for (const Highlight &highlight : highlights)
        results.setAttributes(highlight.range, marked);
    return results;
}

std::optional<QString> MarkListResults::write(const QString &path, const AttributedString &results,
                                              Format format)
{
    QByteArray bytes;
    if (format == RichText) {
        const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        bytes = RtfWriter(results, family, 12.0).rtfDocument();
    } else {
        // Plain text keeps the characters only; the header colour and the highlights are dropped.
        bytes = results.string().toUtf8();
    }
    // Returning here keeps the type, creator and UTF-8 record off a file whose new contents were
    // not written.
    if (const std::optional<QString> failure = putInPlace(path, bytes))
        return failure;
    EditorFileStamp::setTypeAndCreator(path, format == RichText ? platform::fourCharCode("RTF ")
                                                                : platform::fourCharCode("TEXT"));
    if (format == PlainText)
        EditorFileStamp::saveReducedUtf8Record(path);
    return std::nullopt;
}
