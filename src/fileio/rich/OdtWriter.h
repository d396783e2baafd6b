// Writes attributed text as an OpenDocument text package. Every span states all its character
// properties, so no span depends on what its paragraph's style says.
#pragma once

#include "fileio/rich/OfficeParagraphs.h"
#include "fileio/rich/OfficePictures.h"
#include "fileio/rich/RichFormatCodec.h"

#include <map>
#include <vector>

namespace rich {

class OdtWriter
{
public:
    RichWriteOutcome write(const RichDocument &document);

private:
    QString paragraphXml(const QString &string, const OfficeParagraph &paragraph);
    QString runXml(QStringView text, const platform::Attributes &attributes);
    QString textStyle(const platform::Attributes &attributes);
    QString textStyleOfProperties(const QString &properties);
    QString paragraphStyle(const OfficeParagraph &paragraph, bool pageBreakBefore);
    QString textProperties(const platform::Attributes &attributes);
    QString contentXml(const QString &body) const;

    std::map<QString, QString> m_automaticStyles; // properties → name, "P1", "T1" …
    std::vector<std::pair<platform::Attributes, QString>> m_recentTextStyles;
    QString m_automaticStylesXml;
    QStringList m_fontFamilies;
    OfficePictures m_pictures;
    int m_frames = 0;
    bool m_spaceBefore = false;
};

} // namespace rich
