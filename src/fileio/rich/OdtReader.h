// Reads an OpenDocument text package: content.xml's paragraphs, spans, links and frames with
// their automatic and common styles resolved, meta.xml's information and the page layout.
// Lists and tables are flattened (list items become paragraphs led by their markers), notes,
// annotations and fields' codes dropped ("Converted").
#pragma once

#include "fileio/rich/DocumentPictures.h"
#include "fileio/rich/ListMarkers.h"
#include "fileio/rich/OfficeRunFormat.h"
#include "fileio/rich/OfficeTextBuilder.h"
#include "fileio/rich/RichFormatCodec.h"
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
    void readList(const pugi::xml_node &list);
    void readParagraph(const pugi::xml_node &paragraph);
    void appendListMarker();
    QList<ListLevel> listLevels(const QString &style, int deepest) const;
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
    std::map<QString, pugi::xml_node> m_listStyles;
    struct OpenList
    {
        QString counter; // the list whose numbers go on
        QString style;
    };
    std::vector<OpenList> m_openLists;
    int m_listCount = 0;
    bool m_itemStarts = false; // the next paragraph is the first of a list item
    ListMarkers m_listMarkers;
    RichDocument m_document;
    OfficeTextBuilder m_builder;
    QVariant m_paragraphStyle;
    RunFormat m_run;
    QString m_link;
    bool m_lastWasCollapsibleSpace = true;
    bool m_converted = false;
};

} // namespace rich
