// The HTML export options the writer obeys, read from the user defaults at every save:
// "ExcludedElements" (element names, and the spacing classes), "CharacterEncoding" (a Cocoa
// encoding number) and "PrefixSpaces" (the indentation of nested elements).
#pragma once

#include <QStringList>
#include <QVariantMap>

namespace platform {
class UserDefaults;
}

namespace HtmlExportOptions {

inline const QString ExcludedElementsKey = QStringLiteral("ExcludedElements");
inline const QString CharacterEncodingKey = QStringLiteral("CharacterEncoding");
inline const QString PrefixSpacesKey = QStringLiteral("PrefixSpaces");

// The excluded list of a document type (0 strict HTML, 1 transitional HTML, 2 strict XHTML,
// 3 transitional XHTML), a styling type (0 style sheet, 1 inline styles, 2 no spans) and
// whether spacing is kept by its marked spans.
QStringList excludedElements(int documentType, int stylingType, bool keepSpacing);

// Fills the three keys from Vx5SaveHTMLDocumentType, Vx5SaveHTMLStylingType,
// Vx5SaveHTMLSpacingType and Vx5SaveHTMLEncoding.
void setHTMLDocumentAttributes(QVariantMap &attributes, const platform::UserDefaults &defaults);

} // namespace HtmlExportOptions
