// Reads the body of a Word document (docx's word/document.xml, or the body of a Word XML file:
// the two share their paragraphs, runs and styles) into attributed text. What the text cannot
// hold (tables, notes, fields, drawings, headers and footers) is flattened or dropped and the
// document marked converted with loss; list items become paragraphs led by their markers.
#pragma once

#include "fileio/rich/ListMarkers.h"
#include "fileio/rich/OfficeRunFormat.h"
#include "fileio/rich/OfficeTextBuilder.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <pugixml.hpp>

#include <functional>
#include <map>

namespace rich {

class WordprocessingReader
{
public:
    // What the package around the body resolves.
    struct Resolver
    {
        // A hyperlink's relationship id to its target; empty when unknown.
        std::function<QString(const QString &id)> linkTarget;
        // A picture's relationship id (or, in Word XML, its binary data's name) to the
        // attachment; null when unknown.
        std::function<platform::TextAttachment(const QString &id)> picture;
    };

    WordprocessingReader(const pugi::xml_node &styles, Resolver resolver);
    // The list levels of numbering.xml (or the Word XML's lists), for the items' markers.
    void setNumbering(const pugi::xml_node &numbering);
    // Fills document's text, page size and margins, and "Converted".
    void read(const pugi::xml_node &body, RichDocument &document);
    // The same a piece at a time, for a body too large to hold as one tree: begin, then the
    // blocks under each parent in the body's order, then finish.
    void begin(RichDocument &document);
    void readBlocksUnder(const pugi::xml_node &parent) { readBlocks(parent); }
    void finish();

    using RunFormat = office::RunFormat;
    using ParagraphFormat = office::ParagraphFormat;

private:
    struct Field
    {
        bool inResult = false;
        QString instruction;
    };

    void readBlocks(const pugi::xml_node &parent);
    void readParagraph(const pugi::xml_node &paragraph);
    void readInline(const pugi::xml_node &parent);
    void readRun(const pugi::xml_node &run);
    void readFieldCharacter(const pugi::xml_node &node);
    void readSection(const pugi::xml_node &section);
    void appendListMarker(const pugi::xml_node &properties);
    void appendPicture(const pugi::xml_node &holder);
    void append(const QString &text);

    void applyStyle(const QString &id, ParagraphFormat *paragraph, RunFormat &run, int depth) const;
    bool skippingFieldCode() const;

    std::map<QString, pugi::xml_node> m_styles;
    QString m_defaultParagraphStyle;
    RunFormat m_defaultRun;
    ParagraphFormat m_defaultParagraph;
    Resolver m_resolver;
    std::map<QString, QList<ListLevel>> m_lists; // by numId
    ListMarkers m_listMarkers;

    OfficeTextBuilder m_text;
    RichDocument *m_document = nullptr;
    ParagraphFormat m_paragraph;
    RunFormat m_paragraphRun;
    RunFormat m_run;
    QVariant m_paragraphStyle;
    QString m_link;
    QList<Field> m_fields;
    bool m_converted = false;
};

} // namespace rich
