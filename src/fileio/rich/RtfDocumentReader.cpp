/*
 * Reads RTF in one pass over its tokens, with a stack of group states whose top says how to format
 * text and where to send it. Text bytes gather in m_bytes until another kind of token flushes
 * them, decoded by the current font's code page, to the body, a font name or a collected string.
 * Body text grows m_text, while m_runs and m_paragraphs note the positions at which attributes and
 * paragraph styles apply. attributedText joins the three at the end. Bytes must be flushed before
 * the group or font changes, since decoding uses the state of that moment.
 */
#include "fileio/rich/RtfDocumentReader.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/RtfCodePages.h"
#include "fileio/rich/RtfSymbols.h"
#include "platform/text/LayoutManager.h"

#include <QFont>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>

using platform::Attributes;
using platform::TextAlignment;

namespace rtf {

namespace {

// A line separator breaks the line inside a paragraph, so \line does not call endParagraph as a
// line feed does.
constexpr char16_t kReadLineSeparator = 0x2028;

// A twip is a twentieth of a point: 1440 twips give 72 points, one inch.
double points(qint64 twips)
{
    return double(twips) / 20.0;
}

// The clamp happens in 64 bits, before narrowing, so a huge parameter lands on a bound instead of
// wrapping: 5000000000 with bounds 0 and 255 gives 255.
int clampedInt(qint64 value, int low, int high)
{
    return int(std::clamp<qint64>(value, low, high));
}

// Destinations read through with no loss, and those whose text the model cannot hold.
bool isQuietlySkipped(QByteArrayView word)
{
    static const QList<QByteArray> words = {
        "stylesheet",       "listtable", "listoverridetable", "rsidtbl",
        "generator",        "xmlnstbl",  "themedata",         "colorschememapping",
        "latentstyles",     "datastore", "filetbl",           "revtbl",
        "expandedcolortbl", "bkmkstart", "bkmkend",           "private",
        "userprops",        "docvar",    "pgdsctbl",          "mmathPr",
        "fchars",           "lchars",    "pnseclvl",          "falt",
        "panose",           "fontemb",   "fontfile"};
    return words.contains(word);
}

bool isLossySkipped(QByteArrayView word)
{
    static const QList<QByteArray> words = {
        "header",     "headerl",  "headerr",   "headerf",     "footer", "footerl", "footerr",
        "footerf",    "footnote", "object",    "objdata",     "shp",    "shpinst", "do",
        "annotation", "atnid",    "atnauthor", "txbxcontent", "shpgrp"};
    return words.contains(word);
}

// The words that may follow \* and still be read. Another starred word has its group skipped
// before destinationWord sees it, so skipping it does not mark the document as lossy.
bool isKnownStarredDestination(QByteArrayView word)
{
    return word == "fldinst" || word == "company" || word == "copyright" || word == "shppict" ||
           word == "NeXTGraphic";
}

const QHash<QByteArray, QString> &infoKeys()
{
    static const QHash<QByteArray, QString> keys = {
        {"title", QStringLiteral("Title")},        {"author", QStringLiteral("Author")},
        {"subject", QStringLiteral("Subject")},    {"keywords", QStringLiteral("Keywords")},
        {"doccomm", QStringLiteral("Comment")},    {"company", QStringLiteral("Company")},
        {"copyright", QStringLiteral("Copyright")}};
    return keys;
}

// The address of a HYPERLINK field instruction: its first quoted word, else its first word.
QUrl linkOfInstruction(const QString &instruction)
{
    static const QRegularExpression hyperlink(
        QStringLiteral("^\\s*HYPERLINK\\s+(?:\"([^\"]*)\"|(\\S+))"));
    const QRegularExpressionMatch match = hyperlink.match(instruction);
    if (!match.hasMatch())
        return {};
    // A null first capture means the unquoted branch matched. An empty pair of quotes yields an
    // empty address, and so no link.
    const QString address = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    return url.isValid() && !url.isEmpty() ? url : QUrl();
}

} // namespace

// The bytes are passed as a view; keep them alive until read() has returned.
RtfDocumentReader::RtfDocumentReader(QByteArrayView rtf, AttachmentSource attachments)
    : m_tokens(rtf), m_attachments(std::move(attachments))
{
}

// Good for one call per reader: the document attributes are moved out at the end and the parsing
// state is not reset.
rich::RichReadOutcome RtfDocumentReader::read()
{
    rich::RichReadOutcome outcome;
    for (Token token = m_tokens.next(); token.kind != Token::End && !m_finished;
         token = m_tokens.next()) {
        // Only groups nested too deeply stop the reading here; the text gathered so far is then
        // not returned.
        if (!step(token)) {
            outcome.fault = m_fault;
            return outcome;
        }
    }
    // The loop may end right after text, with bytes still waiting. With a group still open they
    // join the text before the last paragraph is closed.
    flushBytes();
    if (m_paragraphStart < m_text.size() && !m_groups.empty())
        endParagraph(); // a file cut short
    m_documentAttributes.insert(QStringLiteral("DocumentType"), DocumentFormat::RTF);
    if (m_lossy)
        m_documentAttributes.insert(QStringLiteral("Converted"), -1);
    outcome.ok = true;
    outcome.document.text = attributedText();
    outcome.document.documentAttributes = std::move(m_documentAttributes);
    return outcome;
}

bool RtfDocumentReader::step(const Token &token)
{
    // Text and hex bytes run on together because one character may be split between them: in code
    // page 932, \'83 followed by a plain A is the single character 83 41. Any other token may
    // change the font or the group, so it must find the bytes already decoded.
    if (token.kind != Token::Text && token.kind != Token::HexByte)
        flushBytes();
    switch (token.kind) {
    case Token::GroupStart:
        return openGroup();
    case Token::GroupEnd:
        closeGroup();
        break;
    case Token::ControlWord:
        controlWord(token.word, token.parameter);
        break;
    case Token::ControlSymbol:
        controlSymbol(token.symbol);
        break;
    case Token::HexByte:
        textBytes(QByteArrayView(&token.symbol, 1));
        break;
    case Token::Text:
        textBytes(token.word);
        break;
    case Token::Binary:
        m_pendingSkip = 0;
        // A chunk that would take the picture past the size limit is dropped whole. Binary data
        // outside a picture is ignored.
        if (!m_groups.empty() && m_groups.back().destination == Destination::Picture &&
            m_picture.binary.size() + token.word.size() <= rich::MaximumEntrySize)
            m_picture.binary += token.word;
        break;
    case Token::End:
        break;
    }
    return true;
}

// A new group starts as a copy of its parent, so formatting set inside it is undone by the pop in
// closeGroup. The depth is tested before the push: 256 groups may be open, and the 257th is the
// fault.
bool RtfDocumentReader::openGroup()
{
    m_pendingSkip = 0;
    m_starred = false;
    if (m_groups.size() >= size_t(rich::MaximumNestingDepth)) {
        m_fault = QStringLiteral("The RTF groups nest deeper than %1 levels.")
                      .arg(rich::MaximumNestingDepth);
        return false;
    }
    m_groups.push_back(m_groups.empty() ? GroupState{} : m_groups.back());
    return true;
}

void RtfDocumentReader::closeGroup()
{
    // Fallback characters still to be skipped, a pending \* and a character to be swallowed do not
    // reach past the end of a group. The reset must come before finishDestination, because
    // finishAttachment sets m_swallowNext for the character after the closing group.
    m_pendingSkip = 0;
    m_starred = false;
    m_swallowNext = false;
    if (m_groups.empty())
        return;
    // The last paragraph often has no \par. It is ended here while the outermost group, which
    // holds its style, still exists.
    if (m_groups.size() == 1 && m_paragraphStart < m_text.size())
        endParagraph();
    // A destination ends while its group is still there, so what it adds to the text has
    // the group's formatting.
    const Destination parent =
        m_groups.size() < 2 ? Destination::Body : m_groups[m_groups.size() - 2].destination;
    // Groups inherit their destination, so it ends only where the parent's differs. In {\fldinst
    // {HYPERLINK "x"}} the inner group closes without effect and the outer one hands over the
    // collected text.
    if (m_groups.back().destination != parent)
        finishDestination(m_groups.back());
    // The flag is inherited as the destination is, so only the outermost flagged group completes
    // the marker.
    const bool markerEnds = m_groups.back().listMarker &&
                            (m_groups.size() < 2 || !m_groups[m_groups.size() - 2].listMarker);
    if (markerEnds)
        finishListMarker();
    m_groups.pop_back();
    // The outermost group ends the document; whatever follows is not part of it.
    m_finished = m_groups.empty();
}

// step has flushed the bytes before the group end is handled, so m_collected is complete here. It
// is cleared afterwards in every case, so that no text leaks into the next destination.
void RtfDocumentReader::finishDestination(const GroupState &closed)
{
    switch (closed.destination) {
    case Destination::FontTable:
        finishFontEntry();
        break;
    case Destination::InfoText:
        m_documentAttributes.insert(closed.infoKey, m_collected.trimmed());
        break;
    case Destination::InfoTime:
        if (m_time.isValid())
            m_documentAttributes.insert(closed.infoKey, m_time);
        break;
    case Destination::Picture:
        finishPicture();
        break;
    case Destination::FieldInstruction:
        finishFieldInstruction();
        break;
    case Destination::Attachment:
        finishAttachment();
        break;
    default:
        break;
    }
    m_collected.clear();
}

// Changes the top group only; popping it brings the parent's destination back. The store the
// destination fills is emptied here, so an earlier picture or attachment leaves nothing behind.
void RtfDocumentReader::setDestination(Destination destination, const QString &infoKey)
{
    GroupState &group = m_groups.back();
    group.destination = destination;
    group.infoKey = infoKey;
    m_collected.clear();
    // Starts from a valid date and time, so parts the file leaves out keep a usable value.
    if (destination == Destination::InfoTime)
        m_time = QDateTime(QDate(1, 1, 1), QTime(0, 0));
    else if (destination == Destination::Picture)
        m_picture = Picture{};
    else if (destination == Destination::Attachment)
        m_attachmentWidth = m_attachmentHeight = 0;
}

void RtfDocumentReader::controlWord(QByteArrayView word, std::optional<qint64> parameter)
{
    // A word before the first brace gets a group of its own, because the code below reads the top
    // of the stack. This cannot fail on depth, as the stack is empty.
    if (m_groups.empty())
        openGroup();
    const Destination destination = m_groups.back().destination;
    if (destination == Destination::Skipped) {
        // A picture is dropped only where the file gives another copy of it.
        if (word == "pict" && !m_groups.back().pictureFallback)
            m_lossy = true;
        return;
    }
    // The star counts for the very next control word only, so it is taken and cleared in one step.
    const bool starred = std::exchange(m_starred, false);
    if (starred && !isKnownStarredDestination(word)) {
        setDestination(Destination::Skipped);
        return;
    }
    // A missing parameter reads as 1, which makes \b switch bold on and \b0 switch it off.
    // characterWord gets the raw parameter because some of its words have other defaults.
    const qint64 value = parameter.value_or(1);
    if (word == "u") {
        unicode(parameter.value_or(0));
        return;
    }
    if (word == "uc") {
        m_groups.back().unicodeSkipCount = clampedInt(value, 0, 255);
        return;
    }
    if (destination == Destination::Body &&
        (characterWord(word, parameter) || paragraphWord(word, value)))
        return;
    if (destinationWord(word) || documentWord(word, value))
        return;
    // For example \*\company outside the info group: destinationWord takes it only inside, so here
    // its text must be kept out of the body.
    if (starred) { // a destination this reader knows, out of its place
        setDestination(Destination::Skipped);
        return;
    }
    if (destination == Destination::FontTable) {
        if (word == "f") {
            // Closes the font before it, in case its entry had no semicolon. The fresh FontEntry
            // then replaces an earlier definition of the same number, so the last one wins.
            finishFontEntry();
            m_definingFont = clampedInt(value, 0, 1 << 20);
            m_fonts[m_definingFont] = FontEntry{};
        } else if (word == "fcharset" && m_definingFont >= 0) {
            // \fcharset and \cpg write the same field, so the later one holds. Charset 128 gives
            // code page 932, which also decodes the name that follows, through currentEncoding.
            m_fonts[m_definingFont].codePage = codePageOfCharset(clampedInt(value, 0, 255));
        } else if (word == "cpg" && m_definingFont >= 0) {
            m_fonts[m_definingFont].codePage = clampedInt(value, 0, 65535);
        }
        return;
    }
    if (destination == Destination::ColorTable) {
        // The reference falls to m_blue for any other word, so the test below must come before the
        // write.
        int &component = word == "red" ? m_red : word == "green" ? m_green : m_blue;
        if (word == "red" || word == "green" || word == "blue")
            component = clampedInt(value, 0, 255);
        return;
    }
    if (destination == Destination::InfoTime) {
        const int v = clampedInt(value, 0, 9999);
        const QDate d = m_time.date();
        const QTime t = m_time.time();
        if (word == "yr")
            m_time.setDate(QDate(v, d.month(), d.day()));
        else if (word == "mo")
            m_time.setDate(QDate(d.year(), std::clamp(v, 1, 12), d.day()));
        else if (word == "dy")
            m_time.setDate(QDate(d.year(), d.month(), std::clamp(v, 1, 28)));
        else if (word == "hr")
            m_time.setTime(QTime(std::clamp(v, 0, 23), t.minute(), t.second()));
        else if (word == "min")
            m_time.setTime(QTime(t.hour(), std::clamp(v, 0, 59), t.second()));
        else if (word == "sec")
            m_time.setTime(QTime(t.hour(), t.minute(), std::clamp(v, 0, 59)));
        return;
    }
    if (destination == Destination::Picture) {
        pictureWord(word, value);
        return;
    }
    if (destination == Destination::Attachment) {
        if (word == "width")
            m_attachmentWidth = points(clampedInt(value, 0, 1 << 24));
        else if (word == "height")
            m_attachmentHeight = points(clampedInt(value, 0, 1 << 24));
        return;
    }
    // Reached by the body and by destinations without a branch above, such as a field instruction.
    // For the body the first two calls have already answered false, so tableWord is the new test
    // there.
    if (characterWord(word, parameter) || paragraphWord(word, value) || tableWord(word, value))
        return;
    if (word == "line") {
        characters(QString(QChar(kReadLineSeparator)));
    } else if (const auto text = characterOfControlWord(word)) {
        characters(*text);
        // Comes after the line feed is added, so that the feed belongs to the paragraph it ends.
        if (*text == QLatin1String("\n") && destination == Destination::Body)
            endParagraph();
    } else if (m_pendingSkip > 0) {
        --m_pendingSkip; // an unknown control word counts as one fallback character
    }
}

// Words that start a destination of their own; true when the word was one.
bool RtfDocumentReader::destinationWord(QByteArrayView word)
{
    if (word == "fonttbl") {
        setDestination(Destination::FontTable);
        // Minus one means that no font is being defined; text met in that state is not added to a
        // name.
        m_definingFont = -1;
    } else if (word == "colortbl") {
        setDestination(Destination::ColorTable);
        m_red = m_green = m_blue = -1;
    } else if (word == "info") {
        setDestination(Destination::Info);
    } else if (m_groups.back().destination == Destination::Info &&
               infoKeys().contains(word.toByteArray())) {
        setDestination(Destination::InfoText, infoKeys().value(word.toByteArray()));
    } else if (m_groups.back().destination == Destination::Info &&
               (word == "creatim" || word == "revtim")) {
        setDestination(Destination::InfoTime, word == "creatim"
                                                  ? QStringLiteral("CreationTime")
                                                  : QStringLiteral("ModificationTime"));
    } else if (word == "shppict") {
        // The picture inside is the one to read; the group itself adds nothing.
    } else if (word == "nonshppict") {
        setDestination(Destination::Skipped);
        // Tells controlWord that a \pict in here is a second copy, so skipping it is no loss.
        m_groups.back().pictureFallback = true;
    } else if (word == "listtext" || word == "pntext") {
        // The destination stays as it is; the flag alone makes deliver send the text to
        // m_listMarker instead of the body.
        m_groups.back().listMarker = true;
        m_listMarker.clear();
    } else if (word == "pict") {
        setDestination(Destination::Picture);
    } else if (word == "fldinst") {
        setDestination(Destination::FieldInstruction);
    } else if (word == "fldrslt") {
        // The link is part of the group's state, so it ends with the result's group. The
        // instruction has to come before the result, as finishFieldInstruction sets m_fieldLink.
        m_groups.back().link = m_fieldLink;
    } else if (word == "field") {
        // Without this reset, a field lacking an instruction would take over the link of the field
        // before it.
        m_fieldLink = QUrl();
    } else if (word == "NeXTGraphic") {
        setDestination(Destination::Attachment);
    } else if (isQuietlySkipped(word)) {
        setDestination(Destination::Skipped);
    } else if (isLossySkipped(word)) {
        setDestination(Destination::Skipped);
        m_lossy = true;
    } else {
        return false;
    }
    return true;
}

// Words that set document-wide values; true when the word was one.
bool RtfDocumentReader::documentWord(QByteArrayView word, qint64 value)
{
    static const QHash<QByteArray, QString> pageKeys = {{"margl", QStringLiteral("LeftMargin")},
                                                        {"margr", QStringLiteral("RightMargin")},
                                                        {"margt", QStringLiteral("TopMargin")},
                                                        {"margb", QStringLiteral("BottomMargin")}};
    if (word == "ansicpg") {
        m_codePage = clampedInt(value, 0, 65535);
    } else if (word == "mac") {
        m_codePage = 10000;
    } else if (word == "pc") {
        m_codePage = 437;
    } else if (word == "pca") {
        m_codePage = 850;
    } else if (word == "deff") {
        m_defaultFont = clampedInt(value, 0, 1 << 20);
    } else if (word == "cocoartf") {
        m_documentAttributes.insert(QStringLiteral("CocoaRTFVersion"),
                                    clampedInt(value, 0, 1 << 30));
    } else if (word == "paperw" || word == "paperh") {
        // Width and height come as separate words, so the stored size is read back, one side
        // replaced and the whole stored again. \paperw11900 sets a width of 595 points and leaves
        // the height alone.
        QSizeF size = m_documentAttributes.value(QStringLiteral("PaperSize")).toSizeF();
        (word == "paperw" ? size.rwidth() : size.rheight()) = points(clampedInt(value, 0, 1 << 24));
        m_documentAttributes.insert(QStringLiteral("PaperSize"), size);
    } else if (pageKeys.contains(word.toByteArray())) {
        m_documentAttributes.insert(pageKeys.value(word.toByteArray()),
                                    points(clampedInt(value, -(1 << 24), 1 << 24)));
    } else if (word == "viewkind") {
        m_documentAttributes.insert(QStringLiteral("ViewMode"), clampedInt(value, 0, 100));
    } else if (word == "viewscale") {
        m_documentAttributes.insert(QStringLiteral("ViewZoom"), clampedInt(value, 1, 10000));
    } else if (word == "deftab") {
        m_documentAttributes.insert(QStringLiteral("DefaultTabInterval"),
                                    points(clampedInt(value, 0, 1 << 24)));
    } else {
        return false;
    }
    return true;
}

bool RtfDocumentReader::characterWord(QByteArrayView word, std::optional<qint64> parameter)
{
    CharacterState &c = m_groups.back().character;
    const qint64 value = parameter.value_or(1);
    const bool on = value != 0;
    if (word == "plain")
        c = CharacterState{};
    else if (word == "f")
        c.font = clampedInt(value, 0, 1 << 20);
    else if (word == "fs")
        c.halfPoints = clampedInt(parameter.value_or(24), 2, 3276);
    else if (word == "b")
        c.bold = on;
    else if (word == "i")
        c.italic = on;
    else if (word == "ul" || word == "ulw" || word == "uld" || word == "uldash" ||
             word == "ulwave" || word == "uldashd" || word == "uldashdd")
        c.underline = on ? platform::UnderlineStyleSingle : 0;
    else if (word == "uldb")
        c.underline = on ? platform::UnderlineStyleDouble : 0;
    else if (word == "ulth")
        c.underline = on ? platform::UnderlineStyleThick : 0;
    else if (word == "ulnone")
        c.underline = 0;
    else if (word == "strike")
        c.strikethrough = on ? platform::UnderlineStyleSingle : 0;
    else if (word == "striked")
        c.strikethrough = on ? platform::UnderlineStyleDouble : 0;
    else if (word == "super")
        c.superscript = on ? 1 : 0;
    else if (word == "sub")
        c.superscript = on ? -1 : 0;
    else if (word == "nosupersub")
        c.superscript = 0;
    else if (word == "up")
        c.baselineHalfPoints = clampedInt(parameter.value_or(6), 0, 3276);
    else if (word == "dn")
        c.baselineHalfPoints = -clampedInt(parameter.value_or(6), 0, 3276);
    else if (word == "cf")
        c.foreground = clampedInt(value, 0, 1 << 20);
    else if (word == "cb" || word == "highlight" || word == "chcbpat")
        c.background = clampedInt(value, 0, 1 << 20);
    else
        return false;
    return true;
}

bool RtfDocumentReader::paragraphWord(QByteArrayView word, qint64 value)
{
    GroupState &group = m_groups.back();
    platform::ParagraphStyle &p = group.paragraph;
    // Already converted: despite its name, the value is in points, so \li720 gives 36.
    const double twips = points(clampedInt(value, -(1 << 24), 1 << 24));
    if (word == "pard") {
        p = platform::ParagraphStyle{};
        group.pendingTabAlignment = 0;
    } else if (word == "ql") {
        p.alignment = TextAlignment::Left;
    } else if (word == "qr") {
        p.alignment = TextAlignment::Right;
    } else if (word == "qc") {
        p.alignment = TextAlignment::Center;
    } else if (word == "qj") {
        p.alignment = TextAlignment::Justified;
    } else if (word == "rtlpar") {
        p.baseWritingDirection = platform::WritingDirection::RightToLeft;
    } else if (word == "ltrpar") {
        p.baseWritingDirection = platform::WritingDirection::LeftToRight;
    } else if (word == "li") {
        // \fi is relative to \li, but the style keeps both indents from the margin. Moving the
        // first line by the same amount keeps their distance, in either order of the words. After
        // \li720\fi-360 the indents are 36 and 18 points; \li1440 then makes them 72 and 54.
        p.firstLineHeadIndent += twips - p.headIndent;
        p.headIndent = twips;
    } else if (word == "fi") {
        p.firstLineHeadIndent = p.headIndent + twips;
    } else if (word == "ri") {
        p.tailIndent = -twips;
    } else if (word == "sb") {
        p.paragraphSpacingBefore = twips;
    } else if (word == "sa") {
        p.paragraphSpacing = twips;
    } else if (word == "sl") {
        // Until \slmult says otherwise, a line height in twips, which the style cannot hold.
        p.lineHeightMultiple = double(clampedInt(value, 0, 1 << 20)) / 240.0;
    } else if (word == "slmult") {
        // \slmult0 says the \sl before it was a height and no multiple, so the multiple is
        // dropped. Otherwise \sl360 stays as 360 / 240 = 1.5 lines.
        if (value == 0)
            p.lineHeightMultiple = 0;
    } else if (word == "slleading") {
        p.lineSpacing = twips;
    } else if (word == "tqr" || word == "tqc" || word == "tqdec") {
        // The alignment comes before the tab it belongs to and waits here for \tx. The number is
        // an index into alignments below, and a decimal tab becomes a left one.
        group.pendingTabAlignment = word == "tqr" ? 1 : word == "tqc" ? 2 : 0;
    } else if (word == "tx" || word == "tb") {
        static const TextAlignment alignments[] = {TextAlignment::Left, TextAlignment::Right,
                                                   TextAlignment::Center};
        // The limit keeps a hostile or broken file from growing a style that is copied with each
        // group and compared at each paragraph end.
        if (p.tabStops.size() < 1000)
            p.addTabStop({twips, alignments[group.pendingTabAlignment]});
        group.pendingTabAlignment = 0;
    } else {
        return false;
    }
    return true;
}

// Tables are read as their text: cells end in tabs, rows in line feeds.
bool RtfDocumentReader::tableWord(QByteArrayView word, qint64)
{
    if (word == "trowd" || word == "intbl" || word == "nestcell" || word == "nestrow") {
        // The text survives but the table's structure does not. \trowd and \intbl add no
        // characters of their own.
        m_lossy = true;
        if (word == "nestcell")
            characters(QStringLiteral("\t"));
        else if (word == "nestrow")
            characters(QStringLiteral("\n"));
        return true;
    }
    return false;
}

bool RtfDocumentReader::pictureWord(QByteArrayView word, qint64 value)
{
    // A format not named here leaves the extension empty, and finishPicture then leaves the
    // picture out.
    if (word == "pngblip")
        m_picture.extension = QStringLiteral("png");
    else if (word == "jpegblip")
        m_picture.extension = QStringLiteral("jpg");
    else if (word == "macpict")
        m_picture.extension = QStringLiteral("pict");
    else if (word == "picwgoal")
        m_picture.goalWidth = clampedInt(value, 0, 1 << 24);
    else if (word == "pichgoal")
        m_picture.goalHeight = clampedInt(value, 0, 1 << 24);
    else if (word == "picscalex")
        m_picture.scaleX = clampedInt(value, 1, 10000);
    else if (word == "picscaley")
        m_picture.scaleY = clampedInt(value, 1, 10000);
    else
        return false;
    return true;
}

void RtfDocumentReader::controlSymbol(char symbol)
{
    if (m_groups.empty() || m_groups.back().destination == Destination::Skipped)
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        textBytes(QByteArrayView(&symbol, 1));
        break;
    case '*':
        m_starred = true;
        break;
    case '~':
        characters(QString(QChar(0x00A0)));
        break;
    case '_':
        characters(QString(QChar(0x2011)));
        break;
    case '\r':
    case '\n':
        // A backslash before a line break acts as a paragraph end.
        characters(QStringLiteral("\n"));
        endParagraph();
        break;
    default: // \- optional hyphen and other symbols without a character
        if (m_pendingSkip > 0)
            --m_pendingSkip;
    }
}

void RtfDocumentReader::textBytes(QByteArrayView bytes)
{
    if (m_groups.empty())
        return;
    const Destination destination = m_groups.back().destination;
    if (destination == Destination::Skipped || destination == Destination::Info)
        return;
    if (destination == Destination::Picture) {
        // Twice the binary limit, because two hex digits make one byte.
        if (m_picture.hexDigits.size() + bytes.size() <= 2 * rich::MaximumEntrySize)
            m_picture.hexDigits += bytes;
        return;
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        // Tested before the skip count, so a null byte does not use up a fallback character.
        if (byte == '\0')
            continue;
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            continue;
        }
        if (destination == Destination::ColorTable) {
            // Only the semicolon matters in the colour table; the components come as control
            // words.
            if (byte == ';')
                finishColorEntry();
            continue;
        }
        if (destination == Destination::FontTable && byte == ';') {
            finishFontEntry();
            continue;
        }
        // Drops the one character that stands after an attachment group, as the attachment has
        // already added its own.
        if (destination == Destination::Body && std::exchange(m_swallowNext, false))
            continue;
        m_bytes += byte;
    }
}

void RtfDocumentReader::unicode(qint64 value)
{
    // Parameters are signed 16-bit: negative values stand for the upper half.
    const char16_t unit = char16_t(std::clamp<qint64>(value, -32768, 65535) & 0xFFFF);
    m_pendingSkip = 0;
    characters(QString(QChar(unit)));
    m_pendingSkip = m_groups.empty() ? 1 : m_groups.back().unicodeSkipCount;
}

// A character from a control word or \u.
void RtfDocumentReader::characters(const QString &text)
{
    // Waiting bytes come earlier in the file, so they must reach the text first.
    flushBytes();
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    if (m_groups.back().destination == Destination::Body && std::exchange(m_swallowNext, false))
        return;
    deliver(text);
}

// Runs of bytes are decoded together, so double-byte characters stay whole.
void RtfDocumentReader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Uses the font in force now, so a caller that changes the font or group must flush
    // beforehand.
    const QString text = decodeBytes(m_bytes, currentEncoding());
    m_bytes.clear();
    if (!m_groups.empty())
        deliver(text);
}

// Text goes where the group's destination keeps it.
void RtfDocumentReader::deliver(const QString &text)
{
    switch (m_groups.back().destination) {
    case Destination::Body:
        if (m_groups.back().listMarker)
            m_listMarker += text;
        else
            appendBody(text);
        break;
    case Destination::FontTable:
        if (m_definingFont >= 0)
            m_fonts[m_definingFont].name += text;
        break;
    case Destination::InfoText:
    case Destination::FieldInstruction:
    case Destination::Attachment:
        m_collected += text;
        break;
    // Text of other destinations has no place to go and is dropped.
    default:
        break;
    }
}

platform::StringEncoding RtfDocumentReader::currentEncoding() const
{
    int codePage = 0;
    if (!m_groups.empty() && m_groups.back().destination == Destination::FontTable) {
        // A font's name is decoded by the code page of its own entry, not by that of the body's
        // current font.
        codePage = m_fonts.value(m_definingFont).codePage;
    } else if (!m_groups.empty()) {
        const int font = m_groups.back().character.font;
        codePage = m_fonts.value(font >= 0 ? font : m_defaultFont).codePage;
    }
    // A font without a code page of its own uses the document's, as set by \ansicpg, \mac, \pc or
    // \pca.
    return encodingOfCodePage(codePage > 0 ? codePage : m_codePage);
}

void RtfDocumentReader::appendBody(const QString &text)
{
    if (text.isEmpty())
        return;
    const Attributes &attributes = currentAttributes();
    // A run is stored by its start alone and reaches to the next one, so a new one is needed only
    // when the attributes change.
    if (m_runs.empty() || m_runs.back().attributes != attributes)
        m_runs.push_back({m_text.size(), attributes});
    m_text += text;
}

void RtfDocumentReader::appendAttachment(const platform::TextAttachment &attachment)
{
    Attributes attributes = currentAttributes();
    attributes.insert(platform::AttachmentAttributeName, QVariant::fromValue(attachment));
    // Gets a run of its own without comparing, so two equal attachments side by side stay two.
    m_runs.push_back({m_text.size(), attributes});
    m_text += QChar(platform::AttachmentCharacter);
}

void RtfDocumentReader::endParagraph()
{
    // The style in force at the paragraph's end covers all of it, even if it was set halfway
    // through. Neighbours with equal styles merge into one range, which keeps the list short.
    // Needs an open group.
    const platform::ParagraphStyle &style = m_groups.back().paragraph;
    if (!m_paragraphs.empty() && m_paragraphs.back().style == style &&
        m_paragraphs.back().end == m_paragraphStart)
        m_paragraphs.back().end = m_text.size();
    else
        m_paragraphs.push_back({m_paragraphStart, m_text.size(), style});
    m_paragraphStart = m_text.size();
}

const Attributes &RtfDocumentReader::currentAttributes()
{
    const GroupState &group = m_groups.back();
    // Fonts and colours are rebuilt only when the character state or the link changes. The font
    // and colour tables are not part of the key, so they must be read before the text that uses
    // them. The returned reference shows new values after a later call with another state.
    if (!m_hasCachedAttributes || group.character != m_cachedState || group.link != m_cachedLink) {
        m_cachedState = group.character;
        m_cachedLink = group.link;
        m_cachedAttributes = attributesOf(m_cachedState, m_cachedLink);
        m_hasCachedAttributes = true;
    }
    return m_cachedAttributes;
}

Attributes RtfDocumentReader::attributesOf(const CharacterState &state, const QUrl &link) const
{
    Attributes attributes;
    const auto font = m_fonts.constFind(state.font >= 0 ? state.font : m_defaultFont);
    // An unknown font number, or an entry without a name, falls back to Helvetica.
    QFont qfont(font != m_fonts.constEnd() && !font->name.isEmpty() ? font->name
                                                                    : QStringLiteral("Helvetica"));
    qfont.setPointSizeF(state.halfPoints / 2.0);
    qfont.setBold(state.bold);
    qfont.setItalic(state.italic);
    attributes.insert(platform::FontAttributeName, qfont);
    const auto colorAt = [this](int index) {
        // Index 0 and indices past the table give an invalid colour, and the attribute is then
        // left out.
        return index > 0 && index < m_colors.size() ? m_colors[index] : QColor();
    };
    if (const QColor color = colorAt(state.foreground); color.isValid())
        attributes.insert(platform::ForegroundColorAttributeName, color);
    if (const QColor color = colorAt(state.background); color.isValid())
        attributes.insert(platform::BackgroundColorAttributeName, color);
    if (state.underline)
        attributes.insert(platform::UnderlineStyleAttributeName, state.underline);
    if (state.strikethrough)
        attributes.insert(platform::StrikethroughStyleAttributeName, state.strikethrough);
    if (state.superscript)
        attributes.insert(platform::SuperscriptAttributeName, state.superscript);
    if (state.baselineHalfPoints)
        attributes.insert(platform::BaselineOffsetAttributeName, state.baselineHalfPoints / 2.0);
    if (link.isValid())
        attributes.insert(platform::LinkAttributeName, link);
    return attributes;
}

void RtfDocumentReader::finishFontEntry()
{
    // Must come before the reset below, since deliver adds the name's bytes to the font
    // m_definingFont points at. A second call finds -1 and changes nothing, so the semicolon, the
    // next \f and the table's end may each call this.
    flushBytes();
    if (m_definingFont >= 0)
        m_fonts[m_definingFont].name = m_fonts[m_definingFont].name.trimmed();
    m_definingFont = -1;
}

// Called at each semicolon. In {\colortbl;\red255\green0\blue0;} the first one stores an invalid
// colour at index 0 and the second stores red at index 1, which is what \cf1 then selects. A
// component left out beside others counts as 0.
void RtfDocumentReader::finishColorEntry()
{
    // An entry without components is the automatic colour.
    m_colors.append(m_red < 0 && m_green < 0 && m_blue < 0
                        ? QColor()
                        : QColor(qMax(0, m_red), qMax(0, m_green), qMax(0, m_blue)));
    m_red = m_green = m_blue = -1;
}

void RtfDocumentReader::finishPicture()
{
    QByteArray bytes = m_picture.binary;
    // Binary data takes precedence; the hex digits are used only without it, once line breaks and
    // other characters between them are removed.
    if (bytes.isEmpty()) {
        QByteArray digits = m_picture.hexDigits;
        digits.removeIf([](char c) { return !std::isxdigit(uchar(c)); });
        bytes = QByteArray::fromHex(digits);
    }
    if (m_picture.extension.isEmpty() || bytes.isEmpty()) {
        m_lossy = true; // a picture format this system keeps no bytes of
        return;
    }
    QSizeF shown;
    // Goals are in twips and scales in percent: 2880 twips at 50 are 144 points halved, so 72.
    // Without both goals the size stays unset.
    if (m_picture.goalWidth > 0 && m_picture.goalHeight > 0)
        shown = QSizeF(points(qint64(m_picture.goalWidth)) * m_picture.scaleX / 100.0,
                       points(qint64(m_picture.goalHeight)) * m_picture.scaleY / 100.0);
    const QString name =
        QStringLiteral("image%1.%2").arg(++m_pictureCount).arg(m_picture.extension);
    const platform::TextAttachment attachment(name, bytes, shown);
    // Bytes that do not read as the PNG or JPEG they claim to be are still attached, but the
    // document is marked as lossy.
    if (m_picture.extension != QLatin1String("pict") && !attachment.isPicture())
        m_lossy = true;
    appendAttachment(attachment);
}

// The marker a list item shows ("•", "1.") stays as text before the item, a space apart.
void RtfDocumentReader::finishListMarker()
{
    flushBytes();
    // Tabs around the marker go with the trimming, so a bullet between two tabs becomes the bullet
    // and one space.
    QString marker = m_listMarker.trimmed();
    m_listMarker.clear();
    // Bullets drawn from the Symbol font's private codes.
    if (marker == QString(QChar(0x00B7)) || marker == QString(QChar(0xF0B7)))
        marker = QString(QChar(0x2022));
    m_lossy = true; // the list itself is not kept
    if (marker.isEmpty())
        return;
    m_groups.back().listMarker = false;
    appendBody(marker + QLatin1Char(' '));
}

void RtfDocumentReader::finishFieldInstruction()
{
    // Kept for the \fldrslt group that follows, which copies it into its own state.
    m_fieldLink = linkOfInstruction(m_collected);
    if (m_fieldLink.isEmpty())
        m_lossy = true; // a field other than a link: its last result stays as text
}

void RtfDocumentReader::finishAttachment()
{
    const QString name = m_collected.trimmed();
    // Set before the attachment is looked up, because the character after the group has to go even
    // when no file is found.
    m_swallowNext = true;
    std::optional<platform::TextAttachment> attachment;
    if (m_attachments && !name.isEmpty())
        attachment = m_attachments(name);
    if (!attachment) {
        m_lossy = true;
        return;
    }
    // Both sides must be given; otherwise the attachment keeps the size it came with.
    if (m_attachmentWidth > 0 && m_attachmentHeight > 0)
        attachment->setShownSize(QSizeF(m_attachmentWidth, m_attachmentHeight));
    appendAttachment(*attachment);
}

// The runs cut at paragraph ends, each piece given its paragraph's style, set in text order:
// every piece then lands at the end of the runs, so building stays linear.
platform::AttributedString RtfDocumentReader::attributedText() const
{
    platform::AttributedString text(m_text);
    // Moves forward only, since runs and paragraphs are both in text order; it is not reset for
    // each run.
    size_t paragraph = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const qsizetype end = i + 1 < m_runs.size() ? m_runs[i + 1].start : m_text.size();
        for (qsizetype at = m_runs[i].start; at < end;) {
            while (paragraph < m_paragraphs.size() && m_paragraphs[paragraph].end <= at)
                ++paragraph;
            // A default style is not stored, so plain paragraphs carry no style attribute.
            const bool styled = paragraph < m_paragraphs.size() &&
                                m_paragraphs[paragraph].start <= at &&
                                m_paragraphs[paragraph].style != platform::ParagraphStyle{};
            // A piece ends at the run's end or the next paragraph boundary, whichever comes first.
            // A run over 0 to 10 with paragraphs 0 to 4 and 4 to 12 gives the pieces 0 to 4 and 4
            // to 10. Where the next paragraph starts later, the gap becomes a piece without a
            // style.
            const qsizetype pieceEnd = paragraph < m_paragraphs.size()
                                           ? std::min(end, m_paragraphs[paragraph].start > at
                                                               ? m_paragraphs[paragraph].start
                                                               : m_paragraphs[paragraph].end)
                                           : end;
            Attributes attributes = m_runs[i].attributes;
            if (styled)
                attributes.insert(platform::ParagraphStyleAttributeName,
                                  QVariant::fromValue(m_paragraphs[paragraph].style));
            text.setAttributes(platform::Range{at, pieceEnd - at}, attributes);
            at = pieceEnd;
        }
    }
    return text;
}

} // namespace rtf
