// Reads an OpenDocument text package: content.xml's paragraphs, spans, links and frames with
// their automatic and common styles resolved, meta.xml's information and the page layout.
// Lists and tables are flattened, notes, annotations and fields' codes dropped ("Converted").
#pragma once

#include "fileio/rich/DocumentPictures.h"
#include "fileio/rich/OfficeTextBuilder.h"
#include "fileio/rich/RichFormatCodec.h"
#include "fileio/rich/OfficeRunFormat.h"
#include "fileio/rich/ZipPackage.h"

#include <pugixml.hpp>

#include <map>

namespace rich {

class OdtReader
{
public:
    RichReadOutcome read(const QByteArray &contents);

private:
    using RunFormat = office::RunFormat;
    using ParagraphFormat = office::ParagraphFormat;

    void collectStyles(const pugi::xml_node &root);
    void readPageLayout(const pugi::xml_node &stylesRoot);
    void readBlocks(const pugi::xml_node &parent);
    void readParagraph(const pugi::xml_node &paragraph);
    void readInline(const pugi::xml_node &parent);
    void readFrame(const pugi::xml_node &frame);
    void appendText(const QString &text, bool collapsible);

    void applyStyle(const QString &family, const QString &name, ParagraphFormat *paragraph,
                    RunFormat &run, int depth) const;
    void applyTextProperties(const pugi::xml_node &properties, RunFormat &run) const;
    static void applyParagraphProperties(const pugi::xml_node &properties,
                                         ParagraphFormat &paragraph);
    platform::Attributes attributesOf(const RunFormat &format) const
    {
        return office::attributesOf(format, m_paragraphStyle, m_link);
    }

    std::optional<ZipPackage> m_package;
    DocumentPictures m_pictures;
    std::map<QString, QString> m_fontFaces;
    std::map<std::pair<QString, QString>, pugi::xml_node> m_styles; // (family, name)
    std::map<QString, pugi::xml_node> m_defaultStyles;              // by family
    std::map<QString, pugi::xml_node> m_pageLayouts;
    RichDocument m_document;
    OfficeTextBuilder m_builder;
    QVariant m_paragraphStyle;
    RunFormat m_run;
    QString m_link;
    bool m_lastWasCollapsibleSpace = true;
    bool m_converted = false;
};

} // namespace rich
