/*
 * Turns attributed text into a complete HTML document in bytes. The text is cut at line feeds and
 * U+2029 into paragraphs, each paragraph into runs of equal attributes, and each run into escaped
 * text or pictures wrapped in a styled span or, where spans are excluded, in plain elements.
 * Paragraphs and runs register their CSS in shared class tables while the body is built, and the
 * head then prints those tables as the style sheet, so the body has to come first. The list of
 * excluded elements steers both the markup and the document type. Encoding comes last, over the
 * finished markup.
 */
#include "fileio/rich/HtmlWriter.h"

#include "fileio/rich/HtmlExportOptions.h"
#include "platform/Encodings.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QUrl>

using platform::Attributes;
using platform::Range;

namespace {

// One decimal, with a point in every locale and no exponent, as CSS needs: 12 becomes "12.0".
QString number(double value)
{
    return QString::number(value, 'f', 1);
}

// Gives "#rrggbb"; the alpha of the colour is dropped.
QString colorName(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// Double quotes become references only inside attributes, which this writer delimits with double
// quotes; apostrophes can therefore pass unchanged, as around the font family in a style
// attribute.
QString escaped(QStringView text, bool inAttribute = false)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += inAttribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Natural alignment gives an empty string, which makes paragraphCss leave text-align out, so that
// the reader aligns by the direction of the paragraph.
QString alignmentCss(platform::TextAlignment alignment)
{
    switch (alignment) {
    case platform::TextAlignment::Right:
        return QStringLiteral("right");
    case platform::TextAlignment::Center:
        return QStringLiteral("center");
    case platform::TextAlignment::Justified:
        return QStringLiteral("justify");
    case platform::TextAlignment::Left:
        return QStringLiteral("left");
    case platform::TextAlignment::Natural:
        break;
    }
    return {};
}

// Every paragraph states its margins and keeps its white space: HTML readers give <p> margins
// of their own and collapse runs of spaces and tabs.
QString paragraphCss(const platform::ParagraphStyle &style)
{
    QStringList parts;
    // A tail indent of zero or less is measured back from the right edge and maps to a margin: -20
    // gives a right margin of 20. A positive one has no counterpart here and gives 0.
    const double right = style.tailIndent <= 0 ? -style.tailIndent : 0;
    // CSS reads the four margins as top, right, bottom, left, hence spacing before, tail indent,
    // spacing after, head indent.
    parts << QStringLiteral("margin: %1px %2px %3px %4px")
                 .arg(number(style.paragraphSpacingBefore), number(right),
                      number(style.paragraphSpacing), number(style.headIndent));
    // text-indent counts from the left margin, which already holds the head indent, so only the
    // difference is written. A head indent of 36 with a first line at 18 gives "text-indent:
    // -18.0px", a hanging indent.
    if (style.firstLineHeadIndent != style.headIndent)
        parts << QStringLiteral("text-indent: %1px")
                     .arg(number(style.firstLineHeadIndent - style.headIndent));
    if (const QString align = alignmentCss(style.alignment); !align.isEmpty())
        parts << QStringLiteral("text-align: ") + align;
    // Zero means that no multiple is set, and the property is left out; 1.2 becomes "120%".
    if (style.lineHeightMultiple > 0)
        parts << QStringLiteral("line-height: %1%").arg(qRound(style.lineHeightMultiple * 100));
    parts << QStringLiteral("white-space: pre-wrap");
    return parts.join(QStringLiteral("; "));
}

// The sign alone matters to the callers: above zero raises, below zero lowers. A missing attribute
// reads as 0, which is neither.
int superscriptOf(const Attributes &attributes)
{
    return attributes.value(platform::SuperscriptAttributeName).toInt();
}

// Serves underline and strikethrough alike, both compared with the same "none" value. Any other
// style counts as a plain line, so double or dashed lines lose their kind.
bool hasStyle(const Attributes &attributes, const QString &name)
{
    return attributes.value(name).toInt() != platform::UnderlineStyleNone;
}

QString characterCss(const Attributes &attributes)
{
    QStringList parts;
    if (attributes.contains(platform::FontAttributeName)) {
        const QFont font = attributes.value(platform::FontAttributeName).value<QFont>();
        parts << QStringLiteral("font-family: '%1'").arg(font.family());
        // QFont reports -1 points when its size was set in pixels; no size is written then.
        if (font.pointSizeF() > 0)
            parts << QStringLiteral("font-size: %1pt").arg(number(font.pointSizeF()));
        if (font.bold())
            parts << QStringLiteral("font-weight: bold");
        if (font.italic())
            parts << QStringLiteral("font-style: italic");
    }
    const QVariant foreground = attributes.value(platform::ForegroundColorAttributeName);
    if (foreground.isValid())
        parts << QStringLiteral("color: ") + colorName(foreground.value<QColor>());
    const QVariant background = attributes.value(platform::BackgroundColorAttributeName);
    if (background.isValid())
        parts << QStringLiteral("background-color: ") + colorName(background.value<QColor>());
    // Both lines must share one text-decoration property, since a second declaration in the same
    // rule would replace the first.
    QStringList decorations;
    if (hasStyle(attributes, platform::UnderlineStyleAttributeName))
        decorations << QStringLiteral("underline");
    if (hasStyle(attributes, platform::StrikethroughStyleAttributeName))
        decorations << QStringLiteral("line-through");
    if (!decorations.isEmpty())
        parts << QStringLiteral("text-decoration: ") + decorations.join(QLatin1Char(' '));
    if (const int level = superscriptOf(attributes))
        parts << (level > 0 ? QStringLiteral("vertical-align: super")
                            : QStringLiteral("vertical-align: sub"));
    return parts.join(QStringLiteral("; "));
}

} // namespace

HtmlWriter::HtmlWriter(const QVariantMap &options)
{
    // A list given in the options is used even when it is empty, which excludes nothing; the
    // default set applies only when the key is absent.
    m_excluded = options.contains(HtmlExportOptions::ExcludedElementsKey)
                     ? options.value(HtmlExportOptions::ExcludedElementsKey).toStringList()
                     : HtmlExportOptions::excludedElements(0, 0, true);
    m_encoding = platform::stringEncodingFromNumber(
        options.value(HtmlExportOptions::CharacterEncodingKey, 4u).toUInt());
    // The charset has to be named in the document itself, so an encoding without an IANA name
    // gives way to UTF-8. This must stay ahead of any output, as prologue(), head() and the final
    // encoding all rely on the same m_encoding.
    if (platform::Encodings::ianaName(m_encoding).isEmpty())
        m_encoding = platform::StringEncodings::UTF8;
    // Bounded because head() builds its indentation from this number; a negative value becomes 0
    // and 20 becomes 8.
    m_prefixSpaces = std::clamp(options.value(HtmlExportOptions::PrefixSpacesKey, 2).toInt(), 0, 8);
}

// Names are compared without regard to case. Besides real elements the list can hold switches such
// as "XML" and "Apple-converted-space", which are asked for in the same way.
bool HtmlWriter::allows(const QString &element) const
{
    return !m_excluded.contains(element, Qt::CaseInsensitive);
}

// XHTML requires elements without content to be closed, so a break is "<br />" there and "<br>" in
// HTML.
QString HtmlWriter::voidElement(const QString &nameAndAttributes) const
{
    return QLatin1Char('<') + nameAndAttributes +
           (isXhtml() ? QStringLiteral(" />") : QStringLiteral(">"));
}

rich::RichWriteOutcome HtmlWriter::write(const rich::RichDocument &document)
{
    const platform::AttributedString &text = document.text;
    const QString &string = text.string();
    QString body;
    qsizetype start = 0;
    // The range handed to paragraph() leaves the separator out. The loop ends only after the piece
    // behind the last separator, so "a\nb" gives the ranges {0,1} and {2,1}, "a\n" gives "a" and
    // an empty paragraph, and an empty text still gives one paragraph.
    for (;;) {
        static const QRegularExpression separator(QStringLiteral("[\n\u2029]"));
        const qsizetype end = string.indexOf(separator, start);
        const qsizetype stop = end < 0 ? string.size() : end;
        body += paragraph(text, Range{start, stop - start},
                          end >= 0 && string[end] == QChar::ParagraphSeparator);
        if (end < 0)
            break;
        body += QLatin1Char('\n');
        start = end + 1;
    }
    // head() reads the class rules that paragraph() and run() collected above; called before the
    // loop it would find no rules, and the class names in the body would refer to nothing.
    const QString html = prologue() + head(document) + QStringLiteral("<body>\n") + body +
                         QStringLiteral("</body></html>");
    rich::RichWriteOutcome outcome;
    outcome.ok = true;
    outcome.contents = encodeWithReferences(html, m_encoding);
    return outcome;
}

// The document type follows from two exclusions: XHTML unless "XML" is excluded, and transitional
// unless "FONT" is. The lower-case kind completes the name of the DTD file, as in
// "xhtml1-strict.dtd".
QString HtmlWriter::prologue() const
{
    const QString charset = platform::Encodings::ianaName(m_encoding);
    if (isXhtml()) {
        const QString kind =
            isTransitional() ? QStringLiteral("Transitional") : QStringLiteral("Strict");
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n"
                              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 %2//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-%3.dtd\">\n"
                              "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n")
            .arg(charset, kind, kind.toLower());
    }
    if (isTransitional())
        return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                              "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n");
    return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                          "\"http://www.w3.org/TR/html4/strict.dtd\">\n<html>\n");
}

QString HtmlWriter::head(const rich::RichDocument &document) const
{
    const QString one(m_prefixSpaces, QLatin1Char(' '));
    QString out = QStringLiteral("<head>\n");
    out += one +
           voidElement(QStringLiteral("meta http-equiv=\"Content-Type\" content=\"text/html; "
                                      "charset=%1\"")
                           .arg(platform::Encodings::ianaName(m_encoding))) +
           QLatin1Char('\n');
    const QString title = document.documentAttributes.value(QStringLiteral("Title")).toString();
    if (!title.isEmpty())
        out += one + QStringLiteral("<title>") + escaped(title) + QStringLiteral("</title>\n");
    // Without STYLE the rules were written inline and the order lists are empty. The test here
    // must match those in paragraph() and styledRun(), which hand out class names only when STYLE
    // is allowed.
    if (allows(QStringLiteral("STYLE")) && !(m_paragraphOrder.isEmpty() && m_spanOrder.isEmpty())) {
        out += one + QStringLiteral("<style type=\"text/css\">\n");
        for (const QString &rule : m_paragraphOrder + m_spanOrder)
            out += one + one + rule + QLatin1Char('\n');
        out += one + QStringLiteral("</style>\n");
    }
    return out + QStringLiteral("</head>\n");
}

// The CSS text itself is the key, so equal styles share one class: the first distinct paragraph
// style becomes "p1", the next "p2". Entries are never removed, which keeps size() + 1 unique. The
// rule goes into a separate list because a QHash has no dependable order.
QString HtmlWriter::classFor(QHash<QString, QString> &classes, QStringList &order,
                             const QString &css, QChar prefix)
{
    auto found = classes.constFind(css);
    if (found != classes.constEnd())
        return found.value();
    const QString name = prefix + QString::number(classes.size() + 1);
    classes.insert(css, name);
    order << QStringLiteral("%1.%2 {%3}")
                 .arg(prefix == u'p' ? QStringLiteral("p") : QStringLiteral("span"), name, css);
    return name;
}

QString HtmlWriter::paragraph(const platform::AttributedString &text, Range range,
                              bool endsWithSeparator)
{
    // The style is taken from the first character, which for an empty paragraph is its separator.
    // An empty last paragraph has no character to ask and gets the default style.
    const platform::ParagraphStyle style =
        range.length > 0 || range.location < text.length()
            ? text.attributeAt(platform::ParagraphStyleAttributeName, range.location)
                  .value<platform::ParagraphStyle>()
            : platform::ParagraphStyle();
    QString css = paragraphCss(style);
    // A paragraph ended by U+2029 rather than a line feed: HTML has one kind of paragraph end,
    // so the block state Qt's import keeps tells them apart when the file is read again.
    if (endsWithSeparator)
        css += QStringLiteral("; -qt-user-state: %1").arg(HtmlWriter::ParagraphSeparatorState);
    // The separator state is part of the CSS by now, so two paragraphs that differ only in how
    // they end get different classes.
    QString open = QStringLiteral("<p");
    if (allows(QStringLiteral("STYLE")))
        open += QStringLiteral(" class=\"%1\"")
                    .arg(classFor(m_paragraphClasses, m_paragraphOrder, css, u'p'));
    else
        open += QStringLiteral(" style=\"%1\"").arg(escaped(css, true));
    if (style.baseWritingDirection == platform::WritingDirection::RightToLeft)
        open += QStringLiteral(" dir=\"rtl\"");
    QString inner;
    // A run of attributes may reach across separators, so it is clipped to the paragraph: a run
    // over 0 to 10 in a paragraph over 4 to 7 yields only 4 to 7.
    for (qsizetype at = range.location; at < range.end();) {
        Range runRange;
        text.attributesAt(at, &runRange);
        const qsizetype stop = std::min(runRange.end(), range.end());
        inner += run(text, Range{at, stop - at});
        at = stop;
    }
    // An empty paragraph keeps its line with a break, which readers take for no text.
    if (inner.isEmpty())
        inner = voidElement(QStringLiteral("br"));
    return open + QLatin1Char('>') + inner + QStringLiteral("</p>");
}

QString HtmlWriter::runText(QStringView text) const
{
    // With either name excluded, no marker spans are written: tabs then fall to the control branch
    // below as "&#9;", and repeated spaces go out as ordinary text, kept by the paragraph's
    // pre-wrap.
    const bool marksSpacing =
        allows(QStringLiteral("SPAN")) && allows(QStringLiteral("Apple-converted-space"));
    QString out;
    for (qsizetype at = 0; at < text.size();) {
        const QChar c = text[at];
        if (c == QChar::LineSeparator) {
            out += voidElement(QStringLiteral("br"));
            ++at;
        } else if (marksSpacing && c == u'\t') {
            out += QStringLiteral("<span class=\"Apple-converted-tab\">\t</span>");
            ++at;
        } else if (marksSpacing && c == u' ' && at + 1 < text.size() && text[at + 1] == u' ') {
            // The whole stretch of two or more spaces goes into one span; a single space stays
            // ordinary text.
            qsizetype end = at;
            while (end < text.size() && text[end] == u' ')
                ++end;
            out += QStringLiteral("<span class=\"Apple-converted-space\">") +
                   QString(end - at, QLatin1Char(' ')) + QStringLiteral("</span>");
            at = end;
        } else if (c.unicode() < 0x20) {
            // Controls and the paragraph separator would be lost as white space or breaks.
            out += QStringLiteral("&#%1;").arg(c.unicode());
            ++at;
        } else {
            // Takes at least one character before testing for a stop, so the outer loop advances
            // even when this one begins with a space that precedes another.
            const qsizetype from = at++;
            while (at < text.size() && text[at] != QChar::LineSeparator && text[at] != u'\t' &&
                   text[at].unicode() >= 0x20 &&
                   !(text[at] == u' ' && at + 1 < text.size() && text[at + 1] == u' '))
                ++at;
            out += escaped(text.mid(from, at - from));
        }
    }
    return out;
}

QString HtmlWriter::run(const platform::AttributedString &text, Range range)
{
    // The caller passes a range with uniform attributes, so those of its first character stand for
    // all of it.
    const Attributes attributes = text.attributesAt(range.location);
    QString inner;
    if (attributes.contains(platform::AttachmentAttributeName)) {
        const auto attachment =
            attributes.value(platform::AttachmentAttributeName).value<platform::TextAttachment>();
        // Both names go in through one arg() call. A percent-encoded name contains sequences such
        // as "%20", which a second chained arg() would take for a placeholder.
        QString image =
            QStringLiteral("img src=\"%1\" alt=\"%2\"")
                .arg(escaped(QString::fromUtf8(QUrl::toPercentEncoding(attachment.fileName())),
                             true),
                     escaped(attachment.fileName(), true));
        if (!attachment.shownSize().isEmpty())
            image += QStringLiteral(" width=\"%1\" height=\"%2\"")
                         .arg(qRound(attachment.shownSize().width()))
                         .arg(qRound(attachment.shownSize().height()));
        // Only attachment characters are pictures; text beside one that took its attributes
        // stays text.
        const QStringView characters = text.view(range);
        qsizetype from = 0;
        // Runs one step past the end so that text behind the last picture is flushed too. For
        // "ab", a picture and "c", step 2 writes "ab" and the image, and step 4 writes "c".
        for (qsizetype i = 0; i <= characters.size(); ++i) {
            if (i < characters.size() && characters[i] != QChar(platform::AttachmentCharacter))
                continue;
            if (i > from)
                inner += runText(characters.mid(from, i - from));
            if (i < characters.size())
                inner += voidElement(image);
            from = i + 1;
        }
    } else {
        inner = runText(text.view(range));
    }
    inner = allows(QStringLiteral("SPAN")) ? styledRun(attributes, inner)
                                           : elementsRun(attributes, inner);
    // Only a value stored as a QUrl becomes a link. The anchor goes outside the styling, and the
    // encoded address is still escaped because "&" is legal in a query.
    const QVariant link = attributes.value(platform::LinkAttributeName);
    if (link.typeId() == QMetaType::QUrl)
        inner = QStringLiteral("<a href=\"%1\">")
                    .arg(escaped(link.toUrl().toString(QUrl::FullyEncoded), true)) +
                inner + QStringLiteral("</a>");
    return inner;
}

QString HtmlWriter::styledRun(const Attributes &attributes, const QString &inner)
{
    const QString css = characterCss(attributes);
    // A run with nothing to state gets no span and registers no class.
    if (css.isEmpty())
        return inner;
    if (allows(QStringLiteral("STYLE")))
        return QStringLiteral("<span class=\"%1\">")
                   .arg(classFor(m_spanClasses, m_spanOrder, css, u's')) +
               inner + QStringLiteral("</span>");
    return QStringLiteral("<span style=\"%1\">").arg(escaped(css, true)) + inner +
           QStringLiteral("</span>");
}

// Without spans, what elements can say: bold, italic, raised and lowered text always, and the
// presentational elements where the document type allows them.
QString HtmlWriter::elementsRun(const Attributes &attributes, QString inner) const
{
    // Each call encloses what is there so far, so the order of the calls below runs from innermost
    // to outermost: bold italic superscript gives "<b><i><sup>x</sup></i></b>".
    const auto wrap = [&inner](const QString &element, const QString &attributesText = {}) {
        inner = QLatin1Char('<') + element + attributesText + QLatin1Char('>') + inner +
                QStringLiteral("</") + element + QLatin1Char('>');
    };
    if (const int level = superscriptOf(attributes))
        wrap(level > 0 ? QStringLiteral("sup") : QStringLiteral("sub"));
    if (hasStyle(attributes, platform::StrikethroughStyleAttributeName) &&
        allows(QStringLiteral("S")))
        wrap(QStringLiteral("s"));
    if (hasStyle(attributes, platform::UnderlineStyleAttributeName) && allows(QStringLiteral("U")))
        wrap(QStringLiteral("u"));
    if (attributes.contains(platform::FontAttributeName)) {
        const QFont font = attributes.value(platform::FontAttributeName).value<QFont>();
        if (font.italic())
            wrap(QStringLiteral("i"));
        if (font.bold())
            wrap(QStringLiteral("b"));
    }
    // Family and text colour are all that is carried over here; font size and background are not
    // written on this path.
    if (allows(QStringLiteral("FONT"))) {
        QString fontAttributes;
        if (attributes.contains(platform::FontAttributeName))
            fontAttributes +=
                QStringLiteral(" face=\"%1\"")
                    .arg(escaped(
                        attributes.value(platform::FontAttributeName).value<QFont>().family(),
                        true));
        const QVariant foreground = attributes.value(platform::ForegroundColorAttributeName);
        if (foreground.isValid())
            fontAttributes +=
                QStringLiteral(" color=\"%1\"").arg(colorName(foreground.value<QColor>()));
        if (!fontAttributes.isEmpty())
            wrap(QStringLiteral("font"), fontAttributes);
    }
    return inner;
}

// Works on finished markup, so the ampersands of the references added here are not escaped again.
// Each round writes everything up to the first character that fails, then a reference for it, and
// tries the rest: "a€b" without a euro sign in the encoding becomes "a&#8364;b".
QByteArray HtmlWriter::encodeWithReferences(const QString &text, platform::StringEncoding encoding)
{
    using platform::Encodings;
    QByteArray out;
    QStringView rest(text);
    while (!rest.isEmpty()) {
        const platform::EncodeResult whole = Encodings::encode(rest, encoding);
        if (whole.ok) {
            out += whole.bytes;
            break;
        }
        // Kept inside the remaining text so that the character can be read and every round
        // consumes at least one, whatever index was reported.
        const qsizetype bad = std::clamp<qsizetype>(whole.errorIndex, 0, rest.size() - 1);
        out += Encodings::encode(rest.first(bad), encoding).bytes;
        // A surrogate pair is one character and needs one reference with its full code point; both
        // halves are then skipped.
        const bool pair = QChar::isHighSurrogate(rest[bad].unicode()) && bad + 1 < rest.size() &&
                          QChar::isLowSurrogate(rest[bad + 1].unicode());
        const char32_t codePoint =
            pair ? QChar::surrogateToUcs4(rest[bad], rest[bad + 1]) : rest[bad].unicode();
        out += Encodings::encode(QStringLiteral("&#%1;").arg(quint32(codePoint)), encoding).bytes;
        rest = rest.sliced(bad + (pair ? 2 : 1));
    }
    return out;
}
