/*
 * Turns the markup of a Word body into attributed text and document attributes. The constructor
 * indexes the styles and defaults, setNumbering() prepares the lists, and read() then walks
 * blocks, paragraphs and runs, in that order of calls. Formats build up in layers: defaults, style
 * chain, direct properties, each overwriting only what it mentions. The current paragraph, run,
 * link and open fields are kept as members while the walk goes down, and m_converted gathers signs
 * of content that was flattened or dropped, to be reported by finish().
 */
#include "fileio/rich/WordprocessingReader.h"

#include "fileio/rich/OfficeFormatting.h"
#include "fileio/rich/OfficeXml.h"
#include "platform/text/LayoutManager.h"

#include <QRegularExpression>
#include <QUrl>

namespace rich {

using office::ParagraphFormat;
using office::RunFormat;
using platform::TextAlignment;

namespace {
// Bounds the recursion in applyStyle(), so two styles based on each other come to an end.
constexpr int MaximumWordStyleChain = 32;
// 1440 twips make 72 points, an inch; 914400 EMUs make the same.
constexpr double PointsPerTwip = 1.0 / 20;
constexpr double PointsPerEmu = 1.0 / 12700;

QString value(const pugi::xml_node &node)
{
    return xml::attributeText(node, "val");
}

// A toggle property: present means on unless its value says off.
bool toggle(const pugi::xml_node &node)
{
    const QString v = value(node);
    return !(v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("off"));
}

// The fallback counts only when the attribute is missing, so callers pass the inherited value to
// leave it as it is. An attribute of 720 gives 36 points.
double twipsAttribute(const pugi::xml_node &node, const char *name, double fallback)
{
    const pugi::xml_attribute attribute = xml::attribute(node, name);
    return attribute ? office::number(QString::fromUtf8(attribute.value()), 0) * PointsPerTwip
                     : fallback;
}

int underlineOf(const QString &v)
{
    if (v == QLatin1String("none"))
        return platform::UnderlineStyleNone;
    if (v == QLatin1String("double"))
        return platform::UnderlineStyleDouble;
    if (v == QLatin1String("thick"))
        return platform::UnderlineStyleThick;
    // Dotted, wavy and other kinds, as well as a missing value, are shown as a single line.
    return platform::UnderlineStyleSingle;
}

TextAlignment wordAlignmentOf(const QString &v)
{
    if (v == QLatin1String("center"))
        return TextAlignment::Center;
    if (v == QLatin1String("right") || v == QLatin1String("end"))
        return TextAlignment::Right;
    if (v == QLatin1String("both") || v == QLatin1String("distribute") ||
        v == QLatin1String("lowKashida") || v == QLatin1String("mediumKashida") ||
        v == QLatin1String("highKashida"))
        return TextAlignment::Justified;
    return TextAlignment::Left;
}

// Overlays the elements present on the given run and leaves its other values alone. The order in
// which callers apply defaults, styles and direct properties therefore decides which one wins.
void applyRunProperties(const pugi::xml_node &properties, RunFormat &run)
{
    for (const pugi::xml_node &p : properties.children()) {
        if (xml::is(p, "rFonts")) {
            // A run has one family, so the first slot that names a font is taken for all scripts.
            for (const char *slot : {"ascii", "hAnsi", "eastAsia", "cs"}) {
                const QString family = xml::attributeText(p, slot);
                if (!family.isEmpty()) {
                    run.family = family;
                    break;
                }
            }
        } else if (xml::is(p, "sz")) {
            const double halfPoints = office::number(value(p), 0);
            // Sizes are in half points: 24 gives 12 points. Values outside the range keep the
            // inherited size.
            if (halfPoints > 0 && halfPoints < 4000)
                run.size = halfPoints / 2;
        } else if (xml::is(p, "b")) {
            run.bold = toggle(p);
        } else if (xml::is(p, "i")) {
            run.italic = toggle(p);
        } else if (xml::is(p, "u")) {
            run.underline = underlineOf(value(p));
        } else if (xml::is(p, "strike")) {
            run.strike = toggle(p) ? platform::UnderlineStyleSingle : 0;
        } else if (xml::is(p, "dstrike")) {
            run.strike = toggle(p) ? platform::UnderlineStyleDouble : 0;
        } else if (xml::is(p, "color")) {
            // A value that gives no color clears the inherited one, whereas shading below replaces
            // the background only when its fill is a color.
            run.color = office::hexColor(value(p));
        } else if (xml::is(p, "shd")) {
            if (const auto fill = office::hexColor(xml::attributeText(p, "fill")))
                run.background = fill;
        } else if (xml::is(p, "vertAlign")) {
            const QString v = value(p);
            // Any other value, such as baseline, gives 0 and so undoes a raised or lowered
            // position taken from a style.
            run.superscript = v == QLatin1String("superscript") ? 1
                              : v == QLatin1String("subscript") ? -1
                                                                : 0;
        } else if (xml::is(p, "position")) {
            // Also in half points, so 6 moves the text by 3 points.
            run.baselineOffset = office::number(value(p), 0) / 2;
        }
    }
    // A highlight wins over shading, wherever it stands.
    if (const pugi::xml_node highlight = xml::child(properties, "highlight")) {
        const QString v = value(highlight);
        // The value none clears the background, even one that shading has just set or a style has
        // handed down.
        run.background = v == QLatin1String("none") ? std::nullopt : office::highlightColor(v);
    }
}

// Merges the tabs into those inherited, keeping the list sorted by location with at most one stop
// at a place.
void applyTabs(const pugi::xml_node &tabs, ParagraphFormat &paragraph)
{
    for (const pugi::xml_node &tab : tabs.children()) {
        if (!xml::is(tab, "tab"))
            continue;
        const double location = twipsAttribute(tab, "pos", 0);
        // An old stop at the same place goes first, which serves both to replace it and to clear
        // it. The 1 is added because qFuzzyCompare() compares relative to the values and does not
        // work when one of them is 0.
        paragraph.tabs.removeIf([location](const platform::TabStop &stop) {
            return qFuzzyCompare(stop.location + 1, location + 1);
        });
        const QString v = value(tab);
        if (v == QLatin1String("clear") || location < 0)
            continue;
        platform::TabStop stop;
        stop.location = location;
        // Decimal stops have no counterpart here and become right-aligned, which lines up the ends
        // of the numbers.
        stop.alignment = v == QLatin1String("center") ? TextAlignment::Center
                         : v == QLatin1String("right") || v == QLatin1String("end") ||
                                 v == QLatin1String("decimal")
                             ? TextAlignment::Right
                             : TextAlignment::Left;
        // The binary search relies on the list being sorted already, and inserting at its result
        // keeps it so.
        const auto at =
            std::lower_bound(paragraph.tabs.begin(), paragraph.tabs.end(), location,
                             [](const platform::TabStop &s, double l) { return s.location < l; });
        paragraph.tabs.insert(at, stop);
    }
}

void applyParagraphProperties(const pugi::xml_node &properties, ParagraphFormat &paragraph)
{
    for (const pugi::xml_node &p : properties.children()) {
        if (xml::is(p, "jc")) {
            paragraph.alignment = wordAlignmentOf(value(p));
        } else if (xml::is(p, "ind")) {
            // The older name left wins over start, and the inherited indent stays when neither is
            // given.
            paragraph.left = twipsAttribute(p, "left", twipsAttribute(p, "start", paragraph.left));
            paragraph.right = twipsAttribute(p, "right", twipsAttribute(p, "end", paragraph.right));
            // A hanging indent is a negative first line: 360 twips give -18 points. It wins when
            // firstLine is given as well.
            if (xml::attribute(p, "hanging"))
                paragraph.firstLine = -twipsAttribute(p, "hanging", 0);
            else
                paragraph.firstLine = twipsAttribute(p, "firstLine", paragraph.firstLine);
        } else if (xml::is(p, "spacing")) {
            paragraph.before = twipsAttribute(p, "before", paragraph.before);
            paragraph.after = twipsAttribute(p, "after", paragraph.after);
            const QString rule = xml::attributeText(p, "lineRule");
            // Without a rule, or with auto, the value counts in 240ths of a line: 360 gives 1.5.
            // Single spacing and values out of range are stored as 0, and other rules leave the
            // inherited multiple unchanged.
            if (xml::attribute(p, "line") && (rule.isEmpty() || rule == QLatin1String("auto"))) {
                const double line = office::number(xml::attributeText(p, "line"), 240) / 240;
                paragraph.lineMultiple =
                    qFuzzyCompare(line, 1.0) || line <= 0 || line > 100 ? 0 : line;
            }
        } else if (xml::is(p, "tabs")) {
            applyTabs(p, paragraph);
        } else if (xml::is(p, "bidi")) {
            paragraph.direction = toggle(p) ? platform::WritingDirection::RightToLeft
                                            : platform::WritingDirection::Natural;
        }
    }
}

ListNumbering numberingOf(const QString &format)
{
    if (format == QLatin1String("bullet"))
        return ListNumbering::Bullet;
    if (format == QLatin1String("none"))
        return ListNumbering::None;
    if (format == QLatin1String("lowerLetter"))
        return ListNumbering::LowerLetter;
    if (format == QLatin1String("upperLetter"))
        return ListNumbering::UpperLetter;
    if (format == QLatin1String("lowerRoman"))
        return ListNumbering::LowerRoman;
    if (format == QLatin1String("upperRoman"))
        return ListNumbering::UpperRoman;
    // Formats without a counterpart are numbered with decimals.
    return ListNumbering::Decimal;
}

// Builds the levels so that a level's number is its index in the list. Levels may come in any
// order or be missing.
QList<ListLevel> listLevelsOf(const pugi::xml_node &abstractList)
{
    QList<ListLevel> levels;
    for (const pugi::xml_node &lvl : abstractList.children()) {
        if (!xml::is(lvl, "lvl"))
            continue;
        const int index = xml::attributeText(lvl, "ilvl").toInt();
        if (index < 0 || index > 8)
            continue;
        // Gaps are filled with plain decimal levels: if only level 2 is defined, the list gets
        // three entries. The reference below must be taken after this, as resizing can move the
        // entries.
        if (levels.size() <= index)
            levels.resize(index + 1, ListLevel{ListNumbering::Decimal, {}, 1});
        ListLevel &level = levels[index];
        if (const pugi::xml_node format = xml::child(lvl, "numFmt"))
            level.numbering = numberingOf(value(format));
        else // Word XML's numbers for the same formats
            level.numbering =
                ListMarkers::numberingOfWordCode(value(xml::child(lvl, "nfc")).toInt());
        level.pattern = value(xml::child(lvl, "lvlText"));
        // The clamp keeps negative or huge starts from reaching the counters; an unreadable number
        // becomes 0.
        if (const pugi::xml_node start = xml::child(lvl, "start"))
            level.start = std::clamp(value(start).toInt(), 0, 1 << 20);
    }
    return levels;
}

// The URL of a HYPERLINK field's instruction; empty for other fields.
QString fieldLink(const QString &instruction)
{
    // Only a quoted target is matched, with or without the \l switch before it. An instruction
    // still incomplete gives an empty result.
    static const QRegularExpression hyperlink(
        QStringLiteral("^\\s*HYPERLINK\\s+(?:\\\\l\\s+)?\"([^\"]*)\""));
    const QRegularExpressionMatch match = hyperlink.match(instruction);
    return match.hasMatch() ? match.captured(1) : QString();
}
} // namespace

// The styles are kept as nodes, which are handles into the caller's parsed document, so that
// document must outlive the reader.
WordprocessingReader::WordprocessingReader(const pugi::xml_node &styles, Resolver resolver)
    : m_resolver(std::move(resolver))
{
    for (const pugi::xml_node &style : styles.children()) {
        if (xml::is(style, "style")) {
            const QString id = xml::attributeText(style, "styleId");
            // The first style with an id is kept when the id repeats, while for the default
            // paragraph style the last one marked wins.
            m_styles.emplace(id, style);
            const QString isDefault = xml::attributeText(style, "default");
            if (xml::attributeText(style, "type") == QLatin1String("paragraph") &&
                (isDefault == QLatin1String("1") || isDefault == QLatin1String("on") ||
                 isDefault == QLatin1String("true")))
                m_defaultParagraphStyle = id;
        }
    }
    // The defaults are worked out once here and copied at the start of every paragraph.
    if (const pugi::xml_node defaults = xml::child(styles, "docDefaults")) {
        applyRunProperties(xml::child(xml::child(defaults, "rPrDefault"), "rPr"), m_defaultRun);
        applyParagraphProperties(xml::child(xml::child(defaults, "pPrDefault"), "pPr"),
                                 m_defaultParagraph);
    }
}

// Handles both vocabularies: abstractNum with num, and listDef with list. The definitions are
// gathered in a first pass, so a list may stand before the definition it refers to. A list whose
// definition is missing gets no entry, and its paragraphs then get no marker.
void WordprocessingReader::setNumbering(const pugi::xml_node &numbering)
{
    std::map<QString, QList<ListLevel>> abstractLists;
    for (const pugi::xml_node &node : numbering.children())
        if (xml::is(node, "abstractNum") || xml::is(node, "listDef"))
            abstractLists.emplace(xml::attributeText(node, "abstractNumId").isEmpty()
                                      ? xml::attributeText(node, "listDefId")
                                      : xml::attributeText(node, "abstractNumId"),
                                  listLevelsOf(node));
    for (const pugi::xml_node &node : numbering.children()) {
        if (!xml::is(node, "num") && !xml::is(node, "list"))
            continue;
        const QString id = xml::attributeText(node, "numId").isEmpty()
                               ? xml::attributeText(node, "ilfo")
                               : xml::attributeText(node, "numId");
        const pugi::xml_node base =
            xml::is(node, "num") ? xml::child(node, "abstractNumId") : xml::child(node, "ilst");
        const auto found = abstractLists.find(value(base));
        if (found != abstractLists.end())
            m_lists[id] = found->second;
    }
}

void WordprocessingReader::read(const pugi::xml_node &body, RichDocument &document)
{
    begin(document);
    readBlocks(body);
    finish();
}

void WordprocessingReader::begin(RichDocument &document)
{
    // Held only until finish(). readSection() writes through this pointer, so blocks can be read
    // only in between.
    m_document = &document;
}

void WordprocessingReader::finish()
{
    // take() hands over the text built so far, which is then trimmed and moved into the document.
    platform::AttributedString text = m_text.take();
    // Every paragraph ended with a line feed; the last one ends the text instead.
    if (text.length() > 0 && text.characterAt(text.length() - 1) == u'\n')
        text.replaceCharacters({text.length() - 1, 1}, QString());
    m_document->text = std::move(text);
    // The key is added only if some step set m_converted, so its absence carries meaning too.
    if (m_converted)
        m_document->documentAttributes.insert(QStringLiteral("Converted"), -1);
    m_document = nullptr;
}

void WordprocessingReader::readBlocks(const pugi::xml_node &parent)
{
    for (const pugi::xml_node &node : parent.children()) {
        if (node.type() != pugi::node_element)
            continue;
        if (xml::is(node, "p")) {
            readParagraph(node);
        } else if (xml::is(node, "sectPr")) {
            readSection(node);
        } else if (xml::is(node, "tbl")) {
            // Tables are flattened: rows and cells go through the last branch below, and the
            // paragraphs in the cells follow one another in document order.
            m_converted = true;
            readBlocks(node);
        } else if (xml::is(node, "del") || xml::is(node, "moveFrom") || xml::is(node, "tblPr") ||
                   xml::is(node, "tblGrid") || xml::is(node, "trPr") || xml::is(node, "tcPr") ||
                   xml::is(node, "sdtPr") || xml::is(node, "footnote") ||
                   xml::is(node, "endnote")) {
            // Deleted and moved-away text is passed over here, since descending into it would
            // bring it back into the document.
            continue;
        } else {
            // Unknown wrappers, such as sections, insertions and content controls, are opened so
            // that the paragraphs inside are not lost.
            readBlocks(node);
        }
    }
}

// The style's chain, base first; character styles give no paragraph (nullptr).
void WordprocessingReader::applyStyle(const QString &id, ParagraphFormat *paragraph, RunFormat &run,
                                      int depth) const
{
    // An unknown id leaves both formats as they are.
    const auto found = m_styles.find(id);
    if (found == m_styles.end() || depth > MaximumWordStyleChain)
        return;
    const pugi::xml_node style = found->second;
    const QString base = value(xml::child(style, "basedOn"));
    // The base goes first so that this style's own properties overwrite it. A style based on
    // itself is applied once.
    if (!base.isEmpty() && base != id)
        applyStyle(base, paragraph, run, depth + 1);
    if (paragraph)
        applyParagraphProperties(xml::child(style, "pPr"), *paragraph);
    applyRunProperties(xml::child(style, "rPr"), run);
}

// Resolves the paragraph's format, then appends marker, content and a closing line feed. The order
// matters: the marker and runs start from the formats settled here.
void WordprocessingReader::readParagraph(const pugi::xml_node &paragraph)
{
    const pugi::xml_node properties = xml::child(paragraph, "pPr");
    m_paragraph = m_defaultParagraph;
    m_paragraphRun = m_defaultRun;
    const QString styleId = value(xml::child(properties, "pStyle"));
    applyStyle(styleId.isEmpty() ? m_defaultParagraphStyle : styleId, &m_paragraph, m_paragraphRun,
               0);
    // Direct properties come after the style chain and so override it.
    applyParagraphProperties(properties, m_paragraph);
    // Made once, after the last change to m_paragraph, and shared by everything appended for this
    // paragraph.
    m_paragraphStyle = office::paragraphStyleOf(m_paragraph);
    m_link.clear();
    appendListMarker(properties);
    readInline(paragraph);
    // Run properties inside the paragraph's own properties format only its mark. They go into a
    // copy, so the text of the runs does not take them on.
    RunFormat mark = m_paragraphRun;
    applyRunProperties(xml::child(properties, "rPr"), mark);
    m_text.append(QChar(u'\n'), office::attributesOf(mark, m_paragraphStyle, QString()));
}

void WordprocessingReader::readInline(const pugi::xml_node &parent)
{
    for (const pugi::xml_node &node : parent.children()) {
        if (node.type() != pugi::node_element)
            continue;
        if (xml::is(node, "r")) {
            readRun(node);
        } else if (xml::is(node, "hyperlink") || xml::is(node, "hlink")) {
            // Saved and restored around the content, so a nested link covers just its own text and
            // the outer one resumes after it.
            const QString saved = m_link;
            QString target = xml::attributeText(node, "dest");
            const QString id = xml::attributeText(node, "id");
            if (target.isEmpty() && !id.isEmpty() && m_resolver.linkTarget)
                target = m_resolver.linkTarget(id);
            const QString anchor = xml::attributeText(node, "anchor").isEmpty()
                                       ? xml::attributeText(node, "bookmark")
                                       : xml::attributeText(node, "anchor");
            // A direct or resolved address wins over an anchor, which is used alone as "#name".
            if (target.isEmpty() && !anchor.isEmpty())
                target = QLatin1Char('#') + anchor;
            m_link = target;
            readInline(node);
            m_link = saved;
        } else if (xml::is(node, "fldSimple")) {
            m_converted = true;
            const QString saved = m_link;
            const QString link = fieldLink(xml::attributeText(node, "instr"));
            // A field that is no link keeps the link around it.
            if (!link.isEmpty())
                m_link = link;
            readInline(node);
            m_link = saved;
        } else if (xml::is(node, "pPr") || xml::is(node, "del") || xml::is(node, "moveFrom") ||
                   xml::is(node, "rPr") || xml::is(node, "sdtPr")) {
            continue;
        } else if (xml::is(node, "oMath") || xml::is(node, "oMathPara")) {
            // Formulas are left out rather than opened, as their text without its layout would
            // mislead.
            m_converted = true;
        } else {
            readInline(node);
        }
    }
}

// The whole stack is checked, not just the innermost field: the result of a field nested in
// another one's code is still part of that code and must stay hidden.
bool WordprocessingReader::skippingFieldCode() const
{
    for (const Field &field : m_fields)
        if (!field.inResult)
            return true;
    return false;
}

// Fields may begin and end in different runs or paragraphs, so the stack is not reset between
// them. Separators and ends without an open field are ignored.
void WordprocessingReader::readFieldCharacter(const pugi::xml_node &node)
{
    m_converted = true;
    const QString type = xml::attributeText(node, "fldCharType");
    if (type == QLatin1String("begin")) {
        m_fields.append(Field());
    } else if (type == QLatin1String("separate") && !m_fields.isEmpty()) {
        m_fields.last().inResult = true;
    } else if (type == QLatin1String("end") && !m_fields.isEmpty()) {
        m_fields.removeLast();
    }
}

// Starts from the paragraph's run format, then adds the character style and last the run's direct
// properties.
void WordprocessingReader::readRun(const pugi::xml_node &run)
{
    m_run = m_paragraphRun;
    const pugi::xml_node properties = xml::child(run, "rPr");
    const QString styleId = value(xml::child(properties, "rStyle"));
    if (!styleId.isEmpty())
        applyStyle(styleId, nullptr, m_run, 0);
    applyRunProperties(properties, m_run);
    for (const pugi::xml_node &node : run.children()) {
        if (xml::is(node, "fldChar")) {
            readFieldCharacter(node);
            continue;
        }
        if (xml::is(node, "instrText")) {
            // One instruction may be split over several runs, so the pieces are joined.
            if (!m_fields.isEmpty())
                m_fields.last().instruction += xml::text(node);
            continue;
        }
        // Must come after the two cases above: they belong to the field's code and would never be
        // seen if hidden text were skipped first.
        if (skippingFieldCode())
            continue;
        if (xml::is(node, "t")) {
            append(xml::text(node));
        } else if (xml::is(node, "tab") || xml::is(node, "ptab")) {
            append(QStringLiteral("\t"));
        } else if (xml::is(node, "br")) {
            const QString type = xml::attributeText(node, "type");
            // A page break becomes a form feed. Other breaks become a line separator, which does
            // not end the paragraph as a line feed would.
            append(type == QLatin1String("page") ? QStringLiteral("\f") : QStringLiteral("\u2028"));
        } else if (xml::is(node, "cr")) {
            append(QStringLiteral("\u2028"));
        } else if (xml::is(node, "noBreakHyphen")) {
            append(QStringLiteral("\u2011"));
        } else if (xml::is(node, "softHyphen")) {
            append(QStringLiteral("\u00AD"));
        } else if (xml::is(node, "sym")) {
            bool ok = false;
            const uint code = xml::attributeText(node, "char").toUInt(&ok, 16);
            // Codes are hexadecimal, so F0B7 gives U+F0B7. Control characters and values from FFFE
            // up are dropped, which also makes the code fit one 16-bit unit.
            if (ok && code > 0x1F && code < 0xFFFE)
                append(QString(QChar(char16_t(code))));
        } else if (xml::is(node, "drawing") || xml::is(node, "pict")) {
            appendPicture(node);
        } else if (xml::is(node, "footnoteReference") || xml::is(node, "endnoteReference") ||
                   xml::is(node, "commentReference") || xml::is(node, "object") ||
                   xml::is(node, "footnote") || xml::is(node, "endnote")) {
            m_converted = true;
        }
    }
}

void WordprocessingReader::append(const QString &text)
{
    // Fields are gone through from outer to inner, so the innermost hyperlink field wins, also
    // over a link element around the run.
    QString link = m_link;
    for (const Field &field : m_fields)
        if (const QString target = fieldLink(field.instruction); !target.isEmpty())
            link = target;
    m_text.append(text, office::attributesOf(m_run, m_paragraphStyle, link));
}

// Handles both kinds of picture markup: a blip with its extent in EMUs, or imagedata inside a
// shape whose style gives the size in points. The id or source found is passed to the resolver,
// which supplies the attachment.
void WordprocessingReader::appendPicture(const pugi::xml_node &holder)
{
    QString id;
    QSizeF size;
    if (const pugi::xml_node blip = xml::descendant(holder, "blip")) {
        id = xml::attributeText(blip, "embed");
        if (const pugi::xml_node extent = xml::descendant(holder, "extent"))
            size = QSizeF(office::number(xml::attributeText(extent, "cx"), 0) * PointsPerEmu,
                          office::number(xml::attributeText(extent, "cy"), 0) * PointsPerEmu);
    } else if (const pugi::xml_node image = xml::descendant(holder, "imagedata")) {
        id = xml::attributeText(image, "id");
        // Word XML files name the picture by source, where others use a relationship id.
        if (id.isEmpty())
            id = xml::attributeText(image, "src");
        const QString style = xml::attributeText(image.parent(), "style");
        static const QRegularExpression width(QStringLiteral("width:\\s*([0-9.]+)pt"));
        static const QRegularExpression height(QStringLiteral("height:\\s*([0-9.]+)pt"));
        const auto w = width.match(style), h = height.match(style);
        // Both measures are needed; with only one, the size stays invalid and the check below
        // leaves the attachment's size alone.
        if (w.hasMatch() && h.hasMatch())
            size = QSizeF(w.captured(1).toDouble(), h.captured(1).toDouble());
    }
    platform::TextAttachment attachment =
        id.isEmpty() || !m_resolver.picture ? platform::TextAttachment() : m_resolver.picture(id);
    if (attachment.isNull()) {
        m_converted = true;
        return;
    }
    if (size.width() > 0 && size.height() > 0 && size.width() < 1e5 && size.height() < 1e5)
        attachment.setShownSize(size);
    platform::Attributes attributes = office::attributesOf(m_run, m_paragraphStyle, m_link);
    attributes.insert(platform::AttachmentAttributeName, QVariant::fromValue(attachment));
    // The picture takes one character in the text, with the attachment in its attributes.
    m_text.append(QChar(platform::AttachmentCharacter), attributes);
}

// The list item's marker leads its paragraph; the list around it is not kept.
void WordprocessingReader::appendListMarker(const pugi::xml_node &properties)
{
    // Looks for numbering on the paragraph first, under either name, and then on its style, or on
    // the default style if it names none.
    pugi::xml_node numbering = xml::child(properties, "numPr");
    if (!numbering)
        numbering = xml::child(properties, "listPr");
    if (!numbering) {
        const QString styleId = value(xml::child(properties, "pStyle"));
        const auto style = m_styles.find(styleId.isEmpty() ? m_defaultParagraphStyle : styleId);
        if (style != m_styles.end())
            numbering = xml::child(xml::child(style->second, "pPr"), "numPr");
    }
    const QString id = value(xml::child(numbering, "numId")).isEmpty()
                           ? value(xml::child(numbering, "ilfo"))
                           : value(xml::child(numbering, "numId"));
    const auto list = m_lists.find(id);
    // An id with no list known to setNumbering() leaves the paragraph plain and does not count as
    // a conversion.
    if (list == m_lists.end())
        return;
    m_converted = true;
    const int level = value(xml::child(numbering, "ilvl")).toInt();
    // Called once for each list paragraph, in document order, even if the marker turns out empty,
    // since m_listMarkers carries the numbering from one item to the next.
    const QString marker = m_listMarkers.next(id, level, list->second);
    if (!marker.isEmpty())
        m_text.append(marker + QLatin1Char(' '),
                      office::attributesOf(m_paragraphRun, m_paragraphStyle, QString()));
}

// Each section read overwrites the values of the one before, so the last one sets the page for the
// whole document.
void WordprocessingReader::readSection(const pugi::xml_node &section)
{
    QVariantMap &attributes = m_document->documentAttributes;
    if (const pugi::xml_node size = xml::child(section, "pgSz")) {
        const double width = twipsAttribute(size, "w", 0), height = twipsAttribute(size, "h", 0);
        // Both measures must be positive, otherwise the earlier size stays. 12240 by 15840 twips
        // give 612 by 792 points.
        if (width > 0 && height > 0)
            attributes.insert(QStringLiteral("PaperSize"), QSizeF(width, height));
    }
    if (const pugi::xml_node margins = xml::child(section, "pgMar")) {
        attributes.insert(QStringLiteral("LeftMargin"), twipsAttribute(margins, "left", 0));
        attributes.insert(QStringLiteral("RightMargin"), twipsAttribute(margins, "right", 0));
        attributes.insert(QStringLiteral("TopMargin"), twipsAttribute(margins, "top", 0));
        attributes.insert(QStringLiteral("BottomMargin"), twipsAttribute(margins, "bottom", 0));
    }
    // Headers and footers are not read, so finding one under either vocabulary's name only marks
    // the document as converted.
    for (const char *dropped : {"headerReference", "footerReference", "hdr", "ftr"})
        if (xml::child(section, dropped))
            m_converted = true;
}

} // namespace rich
