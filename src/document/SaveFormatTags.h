// The format items of the save panel's rich and package accessories: the tag of each item, the
// document type code it saves as and the extension the panel then requires.
#pragma once

#include <QList>
#include <QString>

namespace SaveFormatTags {

enum RichTag : int {
    RichRTF = 1,
    RichHTML = 2,
    RichWord = 3,
    RichWordXML = 4,
    RichPlainText = 5,
    RichOfficeOpenXML = 6,
    RichOpenDocument = 7,
};
enum PackageTag : int { PackageRTFD = 1, PackageWebArchive = 2 };

struct PanelExtension
{
    QString extension;
    bool allowsOtherExtensions = false;
};

// Every item of the rich accessory, in its order.
QList<int> richTags();
// The item a document of the type preselects.
int richTagForType(int documentType);
int packageTagForType(int documentType);
// The type the chosen item saves as; an unknown rich tag saves RTF, an unknown package tag keeps
// the type the save had.
int typeForRichTag(int tag);
int typeForPackageTag(int tag, int currentType);
// What the panel requires once the item is chosen.
PanelExtension richExtension(int tag);
PanelExtension packageExtension(int tag);

} // namespace SaveFormatTags
