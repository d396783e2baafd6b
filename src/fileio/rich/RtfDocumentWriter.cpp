/*
 * Turns a document's attributed text and document attributes into RTF bytes, with pictures either
 * as hex inside the text or as separate named files. A first pass over the runs gathers fonts and
 * colours, because their tables stand in the header and the body refers to entries by index. The
 * body then goes out paragraph by paragraph and run by run, each run adding just the formatting
 * words that differ from the state last written. A link opens a field group that may span several
 * runs, and closing it brings back the state from before it. Package files gather in m_files as
 * the text is written, so that list is complete once rtf() has returned.
 */
#include "fileio/rich/RtfDocumentWriter.h"

#include "fileio/RtfWriter.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QSizeF>

#include <cmath>

using platform::Attributes;
using platform::TextAlignment;

namespace rtf {

namespace {

const QString defaultFontName = QStringLiteral("Helvetica");
constexpr char16_t kWrittenLineSeparator = 0x2028;

// RTF parameters are whole numbers, so fractions are rounded to the nearest one, halves away from
// zero: 2.5 gives 3 and -2.5 gives -3.
QByteArray number(double value)
{
    return QByteArray::number(qint64(std::llround(value)));
}

// A twip is a twentieth of a point: 72 points give 1440, and 0.52 points give 10.4, written as 10.
QByteArray twips(double points)
{
    return number(points * 20.0);
}

// Writes the date and clock time as the value holds them, with no time zone. The caller checks
// that the time is valid first.
QByteArray timeGroup(const char *word, const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return QByteArray("{\\") + word + "\\yr" + QByteArray::number(d.year()) + "\\mo" +
           QByteArray::number(d.month()) + "\\dy" + QByteArray::number(d.day()) + "\\hr" +
           QByteArray::number(t.hour()) + "\\min" + QByteArray::number(t.minute()) + "\\sec" +
           QByteArray::number(t.second()) + '}';
}

// The picture word of PNG and JPEG bytes; empty for any other format.
QByteArray blipOf(const QByteArray &bytes)
{
    // The format is told from the leading signature bytes, so a wrong file extension has no
    // effect.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "\\pngblip";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "\\jpegblip";
    return {};
}

} // namespace

RtfDocumentWriter::RtfDocumentWriter(const rich::RichDocument &document, Attachments attachments)
    : m_document(document), m_attachments(attachments)
{
    // Font 0 is what \deff0 in the header selects, so text in the default font needs no \f word at
    // the start.
    m_state.font = 0;
}

QByteArray RtfDocumentWriter::rtf()
{
    // Must come before header(), which writes the tables out. The body later looks up the same
    // attributes and so gets the same indices.
    collectTables();
    m_out = header();
    const platform::AttributedString &text = m_document.text;
    const QString &string = text.string();
    qsizetype start = 0;
    while (start < string.size()) {
        const qsizetype lineFeed = string.indexOf(QLatin1Char('\n'), start);
        // The line feed belongs to the paragraph it ends. "a\nb" gives the ranges 0 to 2 and 2 to
        // 3, and a text ending in a line feed gets no empty paragraph after it.
        const qsizetype end = lineFeed < 0 ? string.size() : lineFeed + 1;
        writeParagraph(start, end);
        start = end;
    }
    // A last paragraph without a line feed can leave a link's field open, and its groups must end
    // before the brace that ends the document.
    closeLink();
    m_out += "}\n";
    return std::move(m_out);
}

QByteArray RtfDocumentWriter::header()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf" +
                     QByteArray::number(WrittenCocoaRtfVersion) + "\\deff0\\uc1\n";
    rtf += fontTable() + RtfWriter::colorTable(m_colors) + information() + pageKeys();
    return rtf;
}

void RtfDocumentWriter::collectTables()
{
    // The default font takes index 0 to match \deff0, even when no run uses it.
    m_fonts = {defaultFontName};
    m_colors.clear();
    const platform::AttributedString &text = m_document.text;
    text.runs().enumerate(platform::Range{0, text.length()},
                          [this](platform::Range, const Attributes &attributes) {
                              // Called for its side effect: fontIndex() and colorIndex() add what
                              // they do not find. The state itself is dropped here.
                              stateOf(attributes);
                              return true;
                          });
}

QByteArray RtfDocumentWriter::fontTable() const
{
    QByteArray table = "{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        // A copy is cleaned, so m_fonts keeps the full name that fontIndex() searches for.
        QString name = m_fonts[i];
        name.remove(QLatin1Char(';')); // a name may not hold the ';' that ends its entry
        table += "\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " +
                 RtfWriter::escapedText(name) + ';';
    }
    return table + "}\n";
}

QByteArray RtfDocumentWriter::information() const
{
    // The \* before a word lets a reader that does not know the destination skip its group instead
    // of showing the text.
    static const QList<QPair<QString, QByteArray>> entries = {
        {QStringLiteral("Title"), "\\title "},
        {QStringLiteral("Author"), "\\author "},
        {QStringLiteral("Subject"), "\\subject "},
        {QStringLiteral("Keywords"), "\\keywords "},
        {QStringLiteral("Comment"), "\\doccomm "},
        {QStringLiteral("Company"), "\\*\\company "},
        {QStringLiteral("Copyright"), "\\*\\copyright "}};
    const QVariantMap &attributes = m_document.documentAttributes;
    QByteArray info;
    for (const auto &[key, word] : entries) {
        const QString value = attributes.value(key).toString();
        if (!value.isEmpty())
            info += '{' + word + RtfWriter::escapedText(value) + '}';
    }
    const QDateTime created = attributes.value(QStringLiteral("CreationTime")).toDateTime();
    if (created.isValid())
        info += timeGroup("creatim", created);
    const QDateTime modified = attributes.value(QStringLiteral("ModificationTime")).toDateTime();
    if (modified.isValid())
        info += timeGroup("revtim", modified);
    // Without entries the whole group is left out, so no empty \info appears.
    return info.isEmpty() ? QByteArray() : "{\\info" + info + "}\n";
}

QByteArray RtfDocumentWriter::pageKeys() const
{
    const QVariantMap &attributes = m_document.documentAttributes;
    QByteArray keys;
    const QSizeF paper = attributes.value(QStringLiteral("PaperSize")).toSizeF();
    // A paper size counts only when both sides are positive; a missing key gives an invalid size
    // and fails this test.
    if (paper.width() > 0 && paper.height() > 0)
        keys += "\\paperw" + twips(paper.width()) + "\\paperh" + twips(paper.height());
    static const QList<QPair<QString, QByteArray>> margins = {
        {QStringLiteral("LeftMargin"), "\\margl"},
        {QStringLiteral("RightMargin"), "\\margr"},
        {QStringLiteral("TopMargin"), "\\margt"},
        {QStringLiteral("BottomMargin"), "\\margb"}};
    for (const auto &[key, word] : margins) {
        // Presence is tested, not the value, because a margin of 0 is a real setting and differs
        // from the reader's default.
        if (attributes.contains(key))
            keys += word + twips(attributes.value(key).toDouble());
    }
    if (attributes.contains(QStringLiteral("ViewMode")))
        keys +=
            "\\viewkind" + QByteArray::number(attributes.value(QStringLiteral("ViewMode")).toInt());
    if (attributes.contains(QStringLiteral("ViewZoom")))
        keys += "\\viewscale" + number(attributes.value(QStringLiteral("ViewZoom")).toDouble());
    if (attributes.value(QStringLiteral("DefaultTabInterval")).toDouble() > 0)
        keys +=
            "\\deftab" + twips(attributes.value(QStringLiteral("DefaultTabInterval")).toDouble());
    // The line break also ends the last control word, so what follows cannot run into its number.
    return keys.isEmpty() ? QByteArray() : keys + '\n';
}

// Finds the font's place in the table by its exact family name, adding it when new. A missing font
// or a blank family falls back to the default, index 0.
int RtfDocumentWriter::fontIndex(const QVariant &value)
{
    const QString family = value.isValid() ? value.value<QFont>().family() : QString();
    const QString name = family.trimmed().isEmpty() ? defaultFontName : family;
    qsizetype index = m_fonts.indexOf(name);
    if (index < 0) {
        m_fonts.append(name);
        index = m_fonts.size() - 1;
    }
    return int(index);
}

// Colour numbers start at 1, as 0 stands for the automatic colour. The first colour added sits at
// list index 0 and is returned as 1.
int RtfDocumentWriter::colorIndex(const QVariant &value)
{
    const QColor color = value.value<QColor>();
    if (!value.isValid() || !color.isValid())
        return 0;
    // The colour table holds red, green and blue alone. Dropping alpha first lets a
    // half-transparent red and a solid red share one entry.
    const QColor opaque(color.red(), color.green(), color.blue());
    qsizetype index = m_colors.indexOf(opaque);
    if (index < 0) {
        m_colors.append(opaque);
        index = m_colors.size() - 1;
    }
    return int(index) + 1;
}

// Maps attributes to the state that writeState() compares. It serves both the gathering pass and
// the body, so a font or colour looked up in the body alone would get an index that the header
// lacks.
CharacterState RtfDocumentWriter::stateOf(const Attributes &attributes)
{
    CharacterState state;
    const QVariant fontValue = attributes.value(platform::FontAttributeName);
    state.font = fontIndex(fontValue);
    if (fontValue.isValid()) {
        const QFont font = fontValue.value<QFont>();
        // A font sized in pixels reports -1 here and keeps the state's default size. Otherwise
        // 12.5 points become 25 half-points, held between 2 and 3276, which is 1 to 1638 points.
        if (font.pointSizeF() > 0)
            state.halfPoints =
                int(std::clamp<qint64>(std::llround(font.pointSizeF() * 2), 2, 3276));
        state.bold = font.bold();
        state.italic = font.italic();
    }
    state.foreground = colorIndex(attributes.value(platform::ForegroundColorAttributeName));
    state.background = colorIndex(attributes.value(platform::BackgroundColorAttributeName));
    state.underline = attributes.value(platform::UnderlineStyleAttributeName).toInt();
    state.strikethrough = attributes.value(platform::StrikethroughStyleAttributeName).toInt();
    state.superscript = attributes.value(platform::SuperscriptAttributeName).toInt();
    // Counted in half-points like the font size: an offset of 1.5 points gives 3.
    state.baselineHalfPoints =
        int(std::llround(attributes.value(platform::BaselineOffsetAttributeName).toDouble() * 2));
    return state;
}

void RtfDocumentWriter::writeParagraph(qsizetype start, qsizetype end)
{
    const platform::AttributedString &text = m_document.text;
    // The style at the first character rules the whole paragraph, as RTF has one format for each.
    const platform::ParagraphStyle style =
        text.attributeAt(platform::ParagraphStyleAttributeName, start)
            .value<platform::ParagraphStyle>();
    // Paragraph formatting carries over \par in RTF, so equal neighbours share one \pard. The flag
    // makes the first paragraph write its own even when its style equals the initial m_paragraph.
    if (!m_wroteParagraph || style != m_paragraph) {
        // The paragraph words must stand outside a link's field, since the end of that group would
        // undo them while m_paragraph still counted them as in force.
        closeLink();
        writeParagraphStyle(style);
    }
    text.runs().enumerate(platform::Range{start, end - start},
                          [this](platform::Range run, const Attributes &attributes) {
                              writeRun(run.location, run.length, attributes);
                              return true;
                          });
}

void RtfDocumentWriter::writeParagraphStyle(const platform::ParagraphStyle &style)
{
    m_paragraph = style;
    m_wroteParagraph = true;
    // \pard resets every paragraph property, so below it is enough to write the values that differ
    // from the defaults.
    QByteArray words = "\\pard";
    switch (style.alignment) {
    case TextAlignment::Left:
        words += "\\ql";
        break;
    case TextAlignment::Right:
        words += "\\qr";
        break;
    case TextAlignment::Center:
        words += "\\qc";
        break;
    case TextAlignment::Justified:
        words += "\\qj";
        break;
    case TextAlignment::Natural:
        break;
    }
    if (style.baseWritingDirection == platform::WritingDirection::RightToLeft)
        words += "\\rtlpar";
    else if (style.baseWritingDirection == platform::WritingDirection::LeftToRight)
        words += "\\ltrpar";
    for (const platform::TabStop &stop : style.tabStops) {
        // The alignment word applies to the next \tx, so it has to come before the position. Other
        // alignments get no word and read as left tabs.
        if (stop.alignment == TextAlignment::Right)
            words += "\\tqr";
        else if (stop.alignment == TextAlignment::Center)
            words += "\\tqc";
        words += "\\tx" + twips(stop.location);
    }
    if (style.headIndent != 0)
        words += "\\li" + twips(style.headIndent);
    // \fi is relative to \li. A head indent of 36 points with a first line at 18 gives \li720 and
    // \fi-360.
    if (style.firstLineHeadIndent != style.headIndent)
        words += "\\fi" + twips(style.firstLineHeadIndent - style.headIndent);
    // A negative tail indent is measured from the right margin: -36 points become \ri720.
    if (style.tailIndent < 0)
        words += "\\ri" + twips(-style.tailIndent);
    if (style.paragraphSpacingBefore != 0)
        words += "\\sb" + twips(style.paragraphSpacingBefore);
    if (style.paragraphSpacing != 0)
        words += "\\sa" + twips(style.paragraphSpacing);
    if (style.lineSpacing != 0)
        words += "\\slleading" + twips(style.lineSpacing);
    // With \slmult1 the \sl value counts in 240ths of single spacing, so 1.5 gives \sl360.
    if (style.lineHeightMultiple > 0)
        words += "\\sl" + number(style.lineHeightMultiple * 240) + "\\slmult1";
    // The space ends the last control word and is consumed with it, so it does not show up as
    // text.
    m_out += words + ' ';
}

// Writes one run: link, formatting, then text and attachments. Only a line feed at the run's end
// counts as the paragraph's end, which holds because rtf() cuts the text after each one.
void RtfDocumentWriter::writeRun(qsizetype start, qsizetype length, const Attributes &attributes)
{
    const platform::AttributedString &text = m_document.text;
    const QString characters = text.mid(start, length);
    // The line feed that ends a paragraph stays outside a link's field.
    const bool endsParagraph = characters.endsWith(QLatin1Char('\n'));
    const QString body = endsParagraph ? characters.chopped(1) : characters;
    const QUrl link = attributes.value(platform::LinkAttributeName).toUrl();
    if (!body.isEmpty()) {
        // Neighbouring runs with the same link, such as one with a bold word in the middle, stay
        // in a single field.
        if (link != m_openLink)
            closeLink();
        if (link.isValid() && !m_openLink.isValid())
            openLink(link);
        // Comes after openLink(), so that the formatting words fall inside the field and the state
        // saved there is the one from before the link.
        writeState(stateOf(attributes));
        qsizetype from = 0;
        // Splits the text at attachment characters. For "a", an attachment and "b", it writes "a",
        // the attachment found at 1, and then "b" from index 2.
        for (qsizetype at = body.indexOf(QChar(platform::AttachmentCharacter)); at >= 0;
             at = body.indexOf(QChar(platform::AttachmentCharacter), from)) {
            m_out += RtfWriter::escapedText(body.mid(from, at - from));
            writeAttachment(attributes.value(platform::AttachmentAttributeName));
            from = at + 1;
        }
        m_out += RtfWriter::escapedText(body.mid(from));
    }
    if (endsParagraph) {
        closeLink();
        // Closing a link has brought back the older state, so the formatting of the line feed may
        // need writing again before \par.
        writeState(stateOf(attributes));
        m_out += "\\par\n";
    }
}

// Writes the words that lead from m_state to the new state, and nothing when both are equal.
void RtfDocumentWriter::writeState(const CharacterState &state)
{
    // This is a reference, not a copy, so m_state may be assigned only after the last comparison.
    const CharacterState &was = m_state;
    QByteArray words;
    const auto onOff = [&words](const char *word, bool on) {
        words += QByteArray("\\") + word + (on ? "" : "0");
    };
    if (state.font != was.font)
        words += "\\f" + QByteArray::number(state.font);
    if (state.halfPoints != was.halfPoints)
        words += "\\fs" + QByteArray::number(state.halfPoints);
    if (state.bold != was.bold)
        onOff("b", state.bold);
    if (state.italic != was.italic)
        onOff("i", state.italic);
    if (state.underline != was.underline) {
        words += state.underline == platform::UnderlineStyleDouble  ? "\\uldb"
                 : state.underline == platform::UnderlineStyleThick ? "\\ulth"
                 : state.underline                                  ? "\\ul"
                                                                    : "\\ulnone";
    }
    if (state.strikethrough != was.strikethrough) {
        words += state.strikethrough == platform::UnderlineStyleDouble ? "\\striked1"
                 : state.strikethrough                                 ? "\\strike"
                                                                       : "\\strike0";
    }
    if (state.superscript != was.superscript)
        words += state.superscript > 0   ? "\\super"
                 : state.superscript < 0 ? "\\sub"
                                         : "\\nosupersub";
    if (state.baselineHalfPoints != was.baselineHalfPoints) {
        words += state.baselineHalfPoints < 0
                     ? "\\dn" + QByteArray::number(-state.baselineHalfPoints)
                     : "\\up" + QByteArray::number(state.baselineHalfPoints);
    }
    if (state.foreground != was.foreground)
        words += "\\cf" + QByteArray::number(state.foreground);
    if (state.background != was.background)
        words += "\\cb" + QByteArray::number(state.background);
    if (!words.isEmpty())
        m_out += words + ' ';
    m_state = state;
}

void RtfDocumentWriter::openLink(const QUrl &link)
{
    QByteArray address = link.toEncoded();
    // Backslashes are doubled first; done later, that step would also double those put before the
    // braces. A quote would end the HYPERLINK argument, so it is percent-encoded.
    address.replace('\\', "\\\\").replace('{', "\\{").replace('}', "\\}").replace('"', "%22");
    // The instruction group is complete here, but \field and \fldrslt stay open; these are the two
    // groups that closeLink() ends.
    m_out += "{\\field{\\*\\fldinst{HYPERLINK \"" + address + "\"}}{\\fldrslt ";
    m_openLink = link;
    m_stateBeforeLink = m_state;
}

// Does nothing when no link is open, so callers need not check.
void RtfDocumentWriter::closeLink()
{
    if (!m_openLink.isValid())
        return;
    m_out += "}}";
    m_openLink = QUrl();
    m_state = m_stateBeforeLink; // the groups' ends bring the formatting back
}

void RtfDocumentWriter::writeAttachment(const QVariant &value)
{
    const platform::TextAttachment attachment = value.value<platform::TextAttachment>();
    if (attachment.isNull()) {
        // With no attachment behind it, the character is kept as plain text.
        m_out += RtfWriter::escapedText(QString(QChar(platform::AttachmentCharacter)));
        return;
    }
    if (m_attachments == Attachments::PackageFiles)
        writePackageReference(attachment);
    else
        writeEmbeddedPicture(attachment);
}

// Only PNG and JPEG live inside RTF; other attachments need a package.
void RtfDocumentWriter::writeEmbeddedPicture(const platform::TextAttachment &attachment)
{
    const QByteArray bytes = attachment.contents();
    const QByteArray blip = blipOf(bytes);
    if (blip.isEmpty())
        return;
    const QSize pixels = attachment.picture().size();
    QByteArray pict = "{\\pict" + blip + "\\picw" + QByteArray::number(pixels.width()) + "\\pich" +
                      QByteArray::number(pixels.height());
    const QSizeF shown = attachment.shownSize();
    // Without a usable size the goal words are left out, and the pixel size above is all a reader
    // has to go by.
    if (!shown.isEmpty())
        pict += "\\picwgoal" + twips(shown.width()) + "\\pichgoal" + twips(shown.height());
    // The hex digits may begin with a decimal digit, which would join the number of the last
    // control word without this break.
    pict += '\n';
    const QByteArray hex = bytes.toHex();
    // Each line carries 128 digits, or 64 bytes; line breaks within picture data are ignored. A
    // picture of 100 bytes takes lines of 128 and 72 digits.
    for (qsizetype at = 0; at < hex.size(); at += 128)
        pict += hex.mid(at, 128) + '\n';
    m_out += pict + '}';
}

void RtfDocumentWriter::writePackageReference(const platform::TextAttachment &attachment)
{
    // The file list and the text must use the same final name, as the name is the only tie between
    // them.
    const QString name = uniqueFileName(attachment.fileName());
    m_files.append({name, attachment.contents()});
    QByteArray reference = "{{\\NeXTGraphic " + RtfWriter::escapedText(name);
    const QSizeF shown = attachment.shownSize();
    if (!shown.isEmpty())
        reference += " \\width" + twips(shown.width()) + " \\height" + twips(shown.height());
    m_out += reference + "\n}\\uc0\\u65532 }";
}

// One path component no other attachment of the package has, whatever the name it came with.
QString RtfDocumentWriter::uniqueFileName(const QString &wanted)
{
    // Keeps what follows the last slash: "a/b.png" gives "b.png".
    QString name = wanted.section(QLatin1Char('/'), -1).trimmed();
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c == QLatin1Char('\\'); });
    // These names have a meaning in the package or the file system. They and names with a leading
    // dot are replaced by a neutral one.
    static const QStringList reserved = {QStringLiteral("."), QStringLiteral(".."),
                                         QStringLiteral("TXT.rtf"), QStringLiteral("PkgInfo"),
                                         QStringLiteral("Contents")};
    if (name.isEmpty() || reserved.contains(name, Qt::CaseInsensitive) || name.startsWith('.'))
        name = QStringLiteral("Attachment");
    const QFileInfo info(name);
    // Splits at the last dot, so the number goes before the final suffix: "photo.tar.gz" gives
    // "photo.tar 2.gz".
    const QString base = info.completeBaseName().isEmpty() ? name : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = name;
    // Names are compared in lower case, since many file systems ignore case: "Photo.png" after
    // "photo.png" becomes "Photo 2.png". Counting starts at 2 and goes on until a name is free.
    for (int n = 2; m_usedNames.contains(candidate.toLower()); ++n)
        candidate = QStringLiteral("%1 %2%3").arg(base).arg(n).arg(suffix);
    m_usedNames.insert(candidate.toLower());
    return candidate;
}

} // namespace rtf
