/*
 * Turns an OpenDocument package into attributed text. read gathers the styles as handles into the
 * parsed XML, then walks the body: readBlocks finds paragraphs, lists and tables, readParagraph
 * resolves the paragraph's format, and readInline appends its text with spans and links laid over
 * that format. Format and position travel in members such as m_run, m_link and m_openLists, which
 * the appending methods read, so they have to be set before text is appended. Styles must be
 * collected before the body is read. A reader serves one package, as read resets nothing at its
 * start.
 */
#include "fileio/rich/OdtReader.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/OfficeFormatting.h"
#include "fileio/rich/OfficeInformation.h"
#include "fileio/rich/OfficeXml.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QUrl>

namespace rich {

using platform::TextAlignment;

namespace {
// Depth starts at 0, so up to 33 styles of a chain are applied. The limit ends a loop such as A
// with parent B with parent A, which the check for a style naming itself does not catch.
constexpr int MaximumOdtStyleChain = 32;

// An absent attribute gives nothing rather than zero, so callers can keep the inherited value.
std::optional<double> lengthOf(const pugi::xml_node &node, const char *name)
{
    const pugi::xml_attribute attribute = xml::attribute(node, name);
    return attribute ? office::points(QString::fromUtf8(attribute.value())) : std::nullopt;
}

QString unquoted(QString family)
{
    family = family.trimmed();
    // A family written as 'Liberation Sans' comes out without its quotes; the size check leaves a
    // lone quote character as it is.
    if (family.size() >= 2 && (family.front() == u'\'' || family.front() == u'"'))
        family = family.mid(1, family.size() - 2);
    return family;
}

std::optional<double> percent(const QString &text)
{
    // "58%" gives 58, while "12pt" gives nothing, which lets a caller go on to try the text as a
    // length.
    if (!text.endsWith(u'%'))
        return std::nullopt;
    bool ok = false;
    const double value = text.chopped(1).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

TextAlignment odtAlignmentOf(const QString &v)
{
    if (v == QLatin1String("center"))
        return TextAlignment::Center;
    if (v == QLatin1String("end") || v == QLatin1String("right"))
        return TextAlignment::Right;
    if (v == QLatin1String("justify"))
        return TextAlignment::Justified;
    // "start" and unknown words end up here along with "left".
    return TextAlignment::Left;
}

const office::InformationNames &readMetaNames()
{
    static const office::InformationNames names{
        {"dc:title", "Title"},
        {"meta:initial-creator", "Author"},
        {"dc:creator", "Author"},
        {"dc:subject", "Subject"},
        {"meta:keyword", "Keywords"},
        {"dc:description", "Comment"},
        {"meta:creation-date", "CreationTime"},
        {"dc:date", "ModificationTime"},
    };
    return names;
}
} // namespace

RichReadOutcome OdtReader::read(const QByteArray &contents)
{
    RichReadOutcome outcome;
    m_package = ZipPackage::open(contents, &outcome.fault);
    if (!m_package)
        return outcome;
    const auto contentBytes = m_package->entry(QStringLiteral("content.xml"), &outcome.fault);
    const auto content =
        contentBytes ? xml::parse(*contentBytes, QStringLiteral("content.xml"), &outcome.fault)
                     : nullptr;
    if (!content)
        return outcome;
    // Only content.xml is indispensable. Faults of styles.xml and meta.xml go into this string, so
    // the text is still read when either is absent or broken.
    QString ignored;
    const auto stylesBytes = m_package->entry(QStringLiteral("styles.xml"), &ignored);
    const auto styles =
        stylesBytes ? xml::parse(*stylesBytes, QStringLiteral("styles.xml"), &ignored) : nullptr;
    // styles.xml goes first: the maps keep the last node stored under a key, so a style of
    // content.xml replaces one of the same family and name. The nodes are handles into the parsed
    // documents, so styles and content have to stay alive until the reading is done.
    if (styles)
        collectStyles(styles->document_element());
    collectStyles(content->document_element());
    const pugi::xml_node text = xml::child(xml::child(content->document_element(), "body"), "text");
    if (!text) {
        outcome.fault = QStringLiteral("\"content.xml\" holds no text body.");
        return outcome;
    }
    readBlocks(text);
    platform::AttributedString string = m_builder.take();
    // readParagraph ends every paragraph with a line feed, but the text needs them only between
    // paragraphs: "a\nb\n" becomes "a\nb".
    if (string.length() > 0 && string.characterAt(string.length() - 1) == u'\n')
        string.replaceCharacters({string.length() - 1, 1}, QString());
    m_document.text = std::move(string);
    if (styles)
        readPageLayout(styles->document_element());
    const auto metaBytes = m_package->entry(QStringLiteral("meta.xml"), &ignored);
    if (const auto meta =
            metaBytes ? xml::parse(*metaBytes, QStringLiteral("meta.xml"), &ignored) : nullptr)
        office::readInformation(xml::child(meta->document_element(), "meta"), readMetaNames(),
                                m_document.documentAttributes);
    // Has to follow the body, since readBlocks, readInline and readFrame set the flag as they meet
    // things they flatten or drop.
    if (m_converted)
        m_document.documentAttributes.insert(QStringLiteral("Converted"), -1);
    m_document.documentAttributes.insert(QStringLiteral("DocumentType"),
                                         DocumentFormat::OpenDocument);
    outcome.document = std::move(m_document);
    m_pictures.reportInto(outcome);
    outcome.ok = true;
    return outcome;
}

void OdtReader::collectStyles(const pugi::xml_node &root)
{
    // A group the root lacks gives a null node without children, so each of the three may be
    // absent.
    for (const char *group : {"font-face-decls", "styles", "automatic-styles"}) {
        for (const pugi::xml_node &node : xml::child(root, group).children()) {
            if (xml::is(node, "font-face")) {
                m_fontFaces[xml::attributeText(node, "name")] =
                    unquoted(xml::attributeText(node, "font-family"));
            } else if (xml::is(node, "style")) {
                // The family is part of the key because a paragraph style and a text style may
                // carry the same name.
                m_styles[{xml::attributeText(node, "family"), xml::attributeText(node, "name")}] =
                    node;
            } else if (xml::is(node, "default-style")) {
                m_defaultStyles[xml::attributeText(node, "family")] = node;
            } else if (xml::is(node, "page-layout")) {
                m_pageLayouts[xml::attributeText(node, "name")] = node;
            } else if (xml::is(node, "list-style")) {
                m_listStyles[xml::attributeText(node, "name")] = node;
            }
        }
    }
}

void OdtReader::readPageLayout(const pugi::xml_node &stylesRoot)
{
    const pugi::xml_node master =
        xml::child(xml::child(stylesRoot, "master-styles"), "master-page");
    // The master page names its layout, which collectStyles must already have stored. Without a
    // match the document attributes stay untouched.
    const auto found = m_pageLayouts.find(xml::attributeText(master, "page-layout-name"));
    if (found == m_pageLayouts.end())
        return;
    const pugi::xml_node properties = xml::child(found->second, "page-layout-properties");
    QVariantMap &attributes = m_document.documentAttributes;
    const auto width = lengthOf(properties, "page-width");
    const auto height = lengthOf(properties, "page-height");
    // The paper size needs both sides, each above zero, while the margins below are taken one by
    // one.
    if (width && height && *width > 0 && *height > 0)
        attributes.insert(QStringLiteral("PaperSize"), QSizeF(*width, *height));
    const std::pair<const char *, const char *> margins[] = {{"margin-left", "LeftMargin"},
                                                             {"margin-right", "RightMargin"},
                                                             {"margin-top", "TopMargin"},
                                                             {"margin-bottom", "BottomMargin"}};
    for (const auto &[name, key] : margins)
        if (const auto value = lengthOf(properties, name))
            attributes.insert(QLatin1String(key), *value);
}

void OdtReader::applyStyle(const QString &family, const QString &name, ParagraphFormat *paragraph,
                           RunFormat &run, int depth) const
{
    // An unknown or empty style name is no fault: the formats keep what the caller put into them.
    const auto found = m_styles.find({family, name});
    if (found == m_styles.end() || depth > MaximumOdtStyleChain)
        return;
    const pugi::xml_node style = found->second;
    const QString parent = xml::attributeText(style, "parent-style-name");
    // The parent is applied first, so the style's own properties override it. Relative values
    // depend on this too: a parent of 12pt and a child of 150% give 18 points.
    if (!parent.isEmpty() && parent != name)
        applyStyle(family, parent, paragraph, run, depth + 1);
    // Text styles are applied with a null paragraph and change the run alone.
    if (paragraph)
        applyParagraphProperties(xml::child(style, "paragraph-properties"), *paragraph);
    applyTextProperties(xml::child(style, "text-properties"), run);
}

void OdtReader::applyTextProperties(const pugi::xml_node &properties, RunFormat &run) const
{
    if (!properties)
        return;
    const auto text = [&properties](const char *name) {
        return xml::attributeText(properties, name);
    };
    // A font name refers to a declared face and changes nothing when no face has it. A family
    // given directly comes second and so wins over the face.
    if (const auto face = m_fontFaces.find(text("font-name")); face != m_fontFaces.end())
        run.family = face->second;
    if (const QString family = unquoted(text("font-family")); !family.isEmpty())
        run.family = family;
    const QString size = text("font-size");
    // A percentage scales the size already in the run, which is the parent style's or the
    // surrounding text's: 80% of 12 is 9.6. An absolute size counts only above 0 and below 2000
    // points.
    if (const auto relative = percent(size))
        run.size = run.size * *relative / 100;
    else if (const auto points = office::points(size); points && *points > 0 && *points < 2000)
        run.size = *points;
    // Weights come as words or numbers. "normal" converts to 0 and so clears an inherited bold,
    // while "700" sets it.
    if (const QString weight = text("font-weight"); !weight.isEmpty())
        run.bold = weight == QLatin1String("bold") || weight.toInt() >= 600;
    if (const QString style = text("font-style"); !style.isEmpty())
        run.italic = style == QLatin1String("italic") || style == QLatin1String("oblique");
    if (const QString underline = text("text-underline-style"); !underline.isEmpty()) {
        // The first match decides: none, then double, then thick. Other line styles, such as
        // dotted, become a single line.
        run.underline = underline == QLatin1String("none") ? platform::UnderlineStyleNone
                        : text("text-underline-type") == QLatin1String("double")
                            ? platform::UnderlineStyleDouble
                        : text("text-underline-width") == QLatin1String("bold")
                            ? platform::UnderlineStyleThick
                            : platform::UnderlineStyleSingle;
    }
    if (const QString strike = text("text-line-through-style"); !strike.isEmpty()) {
        run.strike = strike == QLatin1String("none") ? platform::UnderlineStyleNone
                     : text("text-line-through-type") == QLatin1String("double")
                         ? platform::UnderlineStyleDouble
                         : platform::UnderlineStyleSingle;
    }
    // The reset comes before the color is read, so a color given in the same properties still
    // takes effect.
    if (text("use-window-font-color") == QLatin1String("true"))
        run.color.reset();
    if (const QString color = text("color"); !color.isEmpty())
        run.color = office::hexColor(color);
    if (const QString background = text("background-color"); !background.isEmpty())
        run.background = office::hexColor(background); // "transparent" clears it
    if (const QString position = text("text-position"); !position.isEmpty()) {
        // The text is a raise and an optional scale, such as "super 58%" or "-10% 100%". Both
        // results are zeroed first, so "0% 100%" takes back an inherited raise.
        const QStringList parts = position.split(u' ', Qt::SkipEmptyParts);
        const QString raise = parts.value(0);
        run.superscript = 0;
        run.baselineOffset = 0;
        if (raise == QLatin1String("super")) {
            run.superscript = 1;
        } else if (raise == QLatin1String("sub")) {
            run.superscript = -1;
        } else if (const auto value = percent(raise); value && *value != 0) {
            // A raise with smaller letters counts as superscript or subscript: "33% 58%" gives 1.
            // At full or unstated scale it is a baseline shift: "-10% 100%" at 12 points gives
            // -1.2. The size therefore has to be settled further up.
            const auto scale = percent(parts.value(1));
            if (scale && *scale < 100)
                run.superscript = *value > 0 ? 1 : -1;
            else
                run.baselineOffset = *value / 100 * run.size;
        }
    }
}

void OdtReader::applyParagraphProperties(const pugi::xml_node &properties,
                                         ParagraphFormat &paragraph)
{
    if (!properties)
        return;
    if (const QString align = xml::attributeText(properties, "text-align"); !align.isEmpty())
        paragraph.alignment = odtAlignmentOf(align);
    // Each length falls back to the value already there, which is how a style inherits what it
    // does not state, while a stated zero replaces it.
    paragraph.left = lengthOf(properties, "margin-left").value_or(paragraph.left);
    paragraph.right = lengthOf(properties, "margin-right").value_or(paragraph.right);
    paragraph.firstLine = lengthOf(properties, "text-indent").value_or(paragraph.firstLine);
    paragraph.before = lengthOf(properties, "margin-top").value_or(paragraph.before);
    paragraph.after = lengthOf(properties, "margin-bottom").value_or(paragraph.after);
    // Zero stands for no multiple, so 100% and values out of range give 0, and 150% gives 1.5. A
    // height that is not a percentage leaves the inherited multiple.
    if (const auto line = percent(xml::attributeText(properties, "line-height")))
        paragraph.lineMultiple = *line == 100 || *line <= 0 || *line > 10000 ? 0 : *line / 100;
    const QString mode = xml::attributeText(properties, "writing-mode");
    if (mode.startsWith(QLatin1String("rl")))
        paragraph.direction = platform::WritingDirection::RightToLeft;
    else if (mode.startsWith(QLatin1String("lr")))
        paragraph.direction = platform::WritingDirection::LeftToRight;
    const QString breakBefore = xml::attributeText(properties, "break-before");
    // A stated value other than "page" clears a page break inherited from a parent style.
    if (!breakBefore.isEmpty())
        paragraph.pageBreakBefore = breakBefore == QLatin1String("page");
    if (const pugi::xml_node stops = xml::child(properties, "tab-stops")) {
        // A tab-stops element replaces the inherited stops as a whole; an empty one leaves none.
        paragraph.tabs.clear();
        for (const pugi::xml_node &stop : stops.children()) {
            const auto location = lengthOf(stop, "position");
            if (!xml::is(stop, "tab-stop") || !location || *location < 0)
                continue;
            const QString type = xml::attributeText(stop, "type");
            platform::TabStop tab;
            tab.location = *location;
            // Tabs aligned at a character become right-aligned ones.
            tab.alignment = type == QLatin1String("center") ? TextAlignment::Center
                            : type == QLatin1String("right") || type == QLatin1String("char")
                                ? TextAlignment::Right
                                : TextAlignment::Left;
            paragraph.tabs.append(tab);
        }
        // Sorted here because the stops are taken in the order of the XML, which need not be that
        // of their positions.
        std::sort(paragraph.tabs.begin(), paragraph.tabs.end(),
                  [](const platform::TabStop &a, const platform::TabStop &b) {
                      return a.location < b.location;
                  });
    }
}

void OdtReader::readBlocks(const pugi::xml_node &parent)
{
    for (const pugi::xml_node &node : parent.children()) {
        if (node.type() != pugi::node_element)
            continue;
        if (xml::is(node, "p") || xml::is(node, "h")) {
            readParagraph(node);
        } else if (xml::is(node, "list")) {
            m_converted = true;
            readList(node);
        } else if (xml::is(node, "list-item") || xml::is(node, "list-header")) {
            // The flag asks the next paragraph for a marker; a list header leaves it off and gets
            // none. Clearing it afterwards matters for an item without paragraphs, whose marker
            // would otherwise lead the text after the list.
            m_itemStarts = xml::is(node, "list-item");
            readBlocks(node);
            m_itemStarts = false;
        } else if (xml::is(node, "table") || xml::is(node, "numbered-paragraph")) {
            // The table's rows and cells are reached through the last branch, so its paragraphs
            // follow one another in document order.
            m_converted = true;
            readBlocks(node);
        } else if (xml::is(node, "sequence-decls") || xml::is(node, "forms") ||
                   xml::is(node, "tracked-changes") || xml::is(node, "variable-decls") ||
                   xml::is(node, "user-field-decls") || xml::is(node, "table-columns") ||
                   xml::is(node, "table-column")) {
            // These hold declarations rather than body text. Tracked changes would otherwise bring
            // deleted paragraphs back into the text.
            continue;
        } else {
            // Sections, rows, cells and unknown holders are entered, so paragraphs inside them are
            // not lost.
            readBlocks(node);
        }
    }
}

// A list nested in another counts on with it, one level deeper; a list at the top starts its
// numbers again unless it says it continues.
void OdtReader::readList(const pugi::xml_node &list)
{
    // Past the limit no further level is opened, but the items are still read and get markers of
    // the deepest open list.
    if (m_openLists.size() >= size_t(MaximumNestingDepth))
        return readBlocks(list);
    // A nested list without a style of its own uses the one of the list around it.
    QString style = xml::attributeText(list, "style-name");
    if (style.isEmpty() && !m_openLists.empty())
        style = m_openLists.back().style;
    // The counter is the key under which m_listMarkers counts. A first list of style L1 gets
    // "L1#1" and the next "L1#2"; one that continues leaves m_listCount alone, gets "L1#2" again
    // and so counts on. Nested lists share the key of the outermost list and differ by level.
    QString counter;
    if (!m_openLists.empty())
        counter = m_openLists.back().counter;
    else if (xml::attributeText(list, "continue-numbering") == QLatin1String("true") ||
             !xml::attributeText(list, "continue-list").isEmpty())
        counter = style + QLatin1Char('#') + QString::number(m_listCount);
    else
        counter = style + QLatin1Char('#') + QString::number(++m_listCount);
    m_openLists.push_back({counter, style});
    readBlocks(list);
    m_openLists.pop_back();
}

QList<ListLevel> OdtReader::listLevels(const QString &style, int deepest) const
{
    // Holds levels 0 to deepest. Levels the style does not describe, or all of them when the style
    // is unknown, stay bullets without text.
    QList<ListLevel> levels(deepest + 1, ListLevel{ListNumbering::Bullet, {}, 1});
    const auto found = m_listStyles.find(style);
    if (found == m_listStyles.end())
        return levels;
    for (const pugi::xml_node &node : found->second.children()) {
        // Levels count from 1 in the XML and from 0 here. A missing level gives -1 and is skipped,
        // as are levels deeper than the caller needs.
        const int index = xml::attributeText(node, "level").toInt() - 1;
        if (index < 0 || index > deepest)
            continue;
        ListLevel &level = levels[index];
        if (xml::is(node, "list-level-style-number")) {
            const QString format = xml::attributeText(node, "num-format");
            // An empty format means that the level shows no number; formats other than the four
            // letters count as decimal.
            level.numbering = format == QLatin1String("a")   ? ListNumbering::LowerLetter
                              : format == QLatin1String("A") ? ListNumbering::UpperLetter
                              : format == QLatin1String("i") ? ListNumbering::LowerRoman
                              : format == QLatin1String("I") ? ListNumbering::UpperRoman
                              : format.isEmpty()             ? ListNumbering::None
                                                             : ListNumbering::Decimal;
            const QString start = xml::attributeText(node, "start-value");
            level.start = start.isEmpty() ? 1 : std::clamp(start.toInt(), 0, 1 << 20);
            // A missing value reads as 0 and is raised to 1, the level's own number. The upper
            // bound keeps the loop below from starting before level 0.
            const int shown =
                std::clamp(xml::attributeText(node, "display-levels").toInt(), 1, index + 1);
            QStringList numbers;
            // For index 2 with two levels shown, i runs from 1 to 2 and gives "%2.%3"; with the
            // suffix "." the pattern is "%2.%3.".
            for (int i = index + 1 - shown; i <= index; ++i)
                numbers << QLatin1Char('%') + QString::number(i + 1);
            level.pattern = xml::attributeText(node, "num-prefix") + numbers.join(u'.') +
                            xml::attributeText(node, "num-suffix");
        } else if (xml::is(node, "list-level-style-bullet")) {
            level.pattern = xml::attributeText(node, "bullet-char");
        }
    }
    return levels;
}

// The first paragraph of a list item is led by the item's marker.
void OdtReader::appendListMarker()
{
    // The exchange clears the flag as it reads it, so the item's later paragraphs get no marker.
    if (!std::exchange(m_itemStarts, false) || m_openLists.empty())
        return;
    // The nesting depth is the level. The same number bounds listLevels, so the list passed on
    // holds the level being counted and all those above it.
    const int level = int(m_openLists.size()) - 1;
    const QString marker = m_listMarkers.next(m_openLists.back().counter, level,
                                              listLevels(m_openLists.back().style, level));
    if (!marker.isEmpty())
        m_builder.append(marker + QLatin1Char(' '), attributesOf(m_run));
}

void OdtReader::readParagraph(const pugi::xml_node &paragraph)
{
    ParagraphFormat format;
    RunFormat run;
    // Formats build up from the general to the particular: the document's default, then the named
    // style with its parents, then the spans met in readInline.
    const auto defaults = m_defaultStyles.find(QStringLiteral("paragraph"));
    if (defaults != m_defaultStyles.end()) {
        applyParagraphProperties(xml::child(defaults->second, "paragraph-properties"), format);
        applyTextProperties(xml::child(defaults->second, "text-properties"), run);
    }
    applyStyle(QStringLiteral("paragraph"), xml::attributeText(paragraph, "style-name"), &format,
               run, 0);
    // These members are what attributesOf and appendText work from, so they are set before the
    // first character of the paragraph is appended.
    m_paragraphStyle = office::paragraphStyleOf(format);
    m_run = run;
    m_link.clear();
    // Starting as if a blank came before drops white space at the paragraph's start, also after a
    // marker, which brings its own blank.
    m_lastWasCollapsibleSpace = true;
    // The form feed goes in front of the marker, as the paragraph's first character; OdtWriter
    // looks for it there when it chooses a paragraph style.
    if (format.pageBreakBefore)
        m_builder.append(QChar(u'\f'), attributesOf(m_run));
    appendListMarker();
    readInline(paragraph);
    // The line feed carries the paragraph's own format, so even an empty paragraph keeps its font
    // and style.
    m_builder.append(QChar(u'\n'), attributesOf(run));
}

void OdtReader::readInline(const pugi::xml_node &parent)
{
    for (const pugi::xml_node &node : parent.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            appendText(QString::fromUtf8(node.value()), true);
            continue;
        }
        if (node.type() != pugi::node_element)
            continue;
        if (xml::is(node, "s")) {
            // A missing count reads as 0 and becomes 1; the upper bound keeps a huge number from
            // asking for a huge string.
            const int count = std::clamp(xml::attributeText(node, "c").toInt(), 1, 10000);
            appendText(QString(count, u' '), false);
        } else if (xml::is(node, "tab")) {
            appendText(QStringLiteral("\t"), false);
        } else if (xml::is(node, "line-break")) {
            // A line separator breaks the line without ending the paragraph, which a line feed
            // would do.
            appendText(QStringLiteral("\u2028"), false);
        } else if (xml::is(node, "span") || xml::is(node, "a")) {
            // A span's style is laid over the current run and may itself hold spans, so format and
            // link are saved here and put back when the element ends.
            const RunFormat saved = m_run;
            const QString savedLink = m_link;
            applyStyle(QStringLiteral("text"), xml::attributeText(node, "style-name"), nullptr,
                       m_run, 0);
            if (xml::is(node, "a"))
                m_link = xml::attributeText(node, "href");
            readInline(node);
            m_run = saved;
            m_link = savedLink;
        } else if (xml::is(node, "frame")) {
            readFrame(node);
        } else if (xml::is(node, "note") || xml::is(node, "annotation") ||
                   xml::is(node, "annotation-end") || xml::is(node, "ruby-text")) {
            // The contents are left out, so the text of a note does not run into the sentence that
            // refers to it.
            m_converted = true;
        } else if (xml::is(node, "bookmark") || xml::is(node, "bookmark-start") ||
                   xml::is(node, "bookmark-end") || xml::is(node, "soft-page-break") ||
                   xml::is(node, "reference-mark") || xml::is(node, "change-start") ||
                   xml::is(node, "change-end") || xml::is(node, "change")) {
            // These are marks without text, so skipping them loses no text and does not count as a
            // conversion.
            continue;
        } else {
            // Fields and other holders of text keep their text.
            m_converted = true;
            readInline(node);
        }
    }
}

void OdtReader::readFrame(const pugi::xml_node &frame)
{
    const pugi::xml_node image = xml::child(frame, "image");
    const QString part = ZipPackage::resolve(QString(), xml::attributeText(image, "href"));
    // The bytes are offered as a function, which leaves it to m_pictures whether the part is
    // unpacked. The name is the last component: "Pictures/a.png" gives "a.png", and without a
    // slash the whole name is used.
    const auto shared = part.isEmpty()
                            ? std::nullopt
                            : m_pictures.attachment(part, part.mid(part.lastIndexOf(u'/') + 1),
                                                    m_package->entrySize(part), [&] {
                                                        QString fault;
                                                        return m_package->entry(part, &fault);
                                                    });
    // A frame without a usable picture, such as a text box, is dropped and marks the document as
    // converted.
    if (!shared) {
        m_converted = true;
        return;
    }
    platform::TextAttachment attachment = *shared;
    const auto width = lengthOf(frame, "width");
    const auto height = lengthOf(frame, "height");
    // The frame's size counts only when both sides are above 0 and below 100000 points; otherwise
    // the attachment keeps its own.
    if (width && height && *width > 0 && *height > 0 && *width < 1e5 && *height < 1e5)
        attachment.setShownSize(QSizeF(*width, *height));
    platform::Attributes attributes = attributesOf(m_run);
    attributes.insert(platform::AttachmentAttributeName, QVariant::fromValue(attachment));
    m_builder.append(QChar(platform::AttachmentCharacter), attributes);
    // A picture counts as a visible character, so a blank right after it is kept.
    m_lastWasCollapsibleSpace = false;
}

// White space in the XML's text collapses to one blank, and none at a paragraph's start;
// blanks written as elements stay as written.
void OdtReader::appendText(const QString &text, bool collapsible)
{
    // Blanks, tabs and breaks written as elements are taken literally, and a blank from the XML's
    // text may follow them.
    if (!collapsible) {
        m_builder.append(text, attributesOf(m_run));
        m_lastWasCollapsibleSpace = false;
        return;
    }
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Only these four characters collapse; a no-break space passes as ordinary text.
        const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
        if (space) {
            if (!m_lastWasCollapsibleSpace)
                out += u' ';
            // The flag outlives the call, so blanks also collapse across spans: "a " followed by "
            // b" in the next span gives "a b".
            m_lastWasCollapsibleSpace = true;
        } else {
            out += c;
            m_lastWasCollapsibleSpace = false;
        }
    }
    m_builder.append(out, attributesOf(m_run));
}

} // namespace rich
