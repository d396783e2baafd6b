// The character attributes of rich text beside font, colours and paragraph style, and the
// attachment a U+FFFC character carries (a picture or a file inside the text).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// int: a UnderlineStyle value; absent or 0 means none.
inline const QString UnderlineStyleAttributeName = QStringLiteral("underlineStyle");
// int: a UnderlineStyle value, drawn through the middle of the glyphs.
inline const QString StrikethroughStyleAttributeName = QStringLiteral("strikethroughStyle");
// int: levels above (> 0) or below (< 0) the baseline, each in a smaller size.
inline const QString SuperscriptAttributeName = QStringLiteral("superscript");
// double: points the glyphs are raised (> 0) or lowered (< 0).
inline const QString BaselineOffsetAttributeName = QStringLiteral("baselineOffset");
// double: points added after each glyph (> 0 looser, < 0 tighter); absent means the font's own.
inline const QString KernAttributeName = QStringLiteral("kern");
// QUrl for a link to a page or file; the bookmark links of views/ use the same name with their
// own value type.
inline const QString LinkAttributeName = QStringLiteral("Link");
// TextAttachment, on an AttachmentCharacter.
inline const QString AttachmentAttributeName = QStringLiteral("attachment");
// Text for vertical layout: 1 (the layout sets every line vertically either way).
inline const QString VerticalGlyphFormAttributeName =
    QStringLiteral("NSVerticalGlyphFormAttributeName");
inline constexpr char16_t AttachmentCharacter = u'\uFFFC';

// The stored values (the numbers files and archives keep).
enum UnderlineStyle : int {
    UnderlineStyleNone = 0,
    UnderlineStyleSingle = 1,
    UnderlineStyleThick = 2,
    UnderlineStyleDouble = 9,
};

// A file held inside the text: its name (one path component), its bytes and the size it is
// shown at. Copies share the bytes and the decoded picture, also after one of them is given
// another shown size; equal when name, bytes and shown size are equal.
class TextAttachment
{
public:
    TextAttachment() = default;
    TextAttachment(const QString &fileName, const QByteArray &contents, QSizeF shownSize = {});

    bool isNull() const { return !d; }
    QString fileName() const;
    QByteArray contents() const;
    // Points; empty means the picture's own size (or the icon's for a file that is no picture).
    QSizeF shownSize() const;
    void setShownSize(QSizeF size);

    // The decoded picture, decoded once and kept; null when the bytes are no picture this
    // system can decode.
    QImage picture() const;
    bool isPicture() const { return !picture().isNull(); }

    bool operator==(const TextAttachment &other) const;

    // Decoders for picture formats Qt does not read (PICT); each is asked in turn when Qt's
    // readers fail, and answers a null image for bytes it does not know.
    using PictureDecoder = std::function<QImage(const QByteArray &contents, const QString &name)>;
    static void addPictureDecoder(PictureDecoder decoder);

private:
    struct Data;
    std::shared_ptr<Data> d;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::TextAttachment)
