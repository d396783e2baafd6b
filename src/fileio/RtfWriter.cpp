#include "fileio/RtfWriter.h"

#include "fileio/DocumentTypes.h"
#include "platform/UserDefaults.h"

namespace {

constexpr double defaultPointSize = 12.0;
const QString defaultFontName = QStringLiteral("Helvetica");

// RTF takes a Unicode code unit as a signed 16-bit number, followed by a one-byte fallback.
void appendUnicodeEscape(QByteArray &rtf, char16_t unit)
{
    rtf += "\\u" + QByteArray::number(qint16(unit)) + '?';
}

} // namespace

RtfWriter::RtfWriter(QString text, QString fontName, double pointSize)
    : m_text(std::move(text)),
      m_fontName(fontName.trimmed().isEmpty() ? defaultFontName : std::move(fontName)),
      m_pointSize(pointSize > 0 ? pointSize : defaultPointSize)
{
}

RtfWriter RtfWriter::withRichFont(QString text, const platform::UserDefaults &defaults)
{
    return RtfWriter(std::move(text), defaults.stringForKey(QStringLiteral("Vx5RichFontName")),
                     defaults.doubleForKey(QStringLiteral("Vx5RichFontSize")));
}

std::optional<QByteArray> RtfWriter::contents(int documentType)
{
    if (documentType != DocumentTypeRTF)
        return std::nullopt;
    return rtfDocument();
}

QByteArray RtfWriter::rtfDocument() const
{
    // A font name may not hold the ';' that ends its entry in the table.
    QString fontName = m_fontName;
    fontName.remove(QLatin1Char(';'));
    const int halfPoints = qBound(1, qRound(m_pointSize * 2), 32767);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 ";
    rtf += escapedText(fontName);
    rtf += ";}}\n\\uc1\\pard\\plain\\f0\\fs" + QByteArray::number(halfPoints) + ' ';
    rtf += escapedText(m_text);
    rtf += "}\n";
    return rtf;
}

QByteArray RtfWriter::escapedText(const QString &text)
{
    QByteArray rtf;
    rtf.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        switch (unit) {
        case u'\\':
        case u'{':
        case u'}':
            rtf += '\\';
            rtf += char(unit);
            break;
        case u'\n':
            rtf += "\\par\n";
            break;
        case u'\t':
            rtf += "\\tab ";
            break;
        case u'\f':
            rtf += "\\page\n";
            break;
        case 0x2028:
            rtf += "\\line\n";
            break;
        default:
            if (unit >= 0x20 && unit < 0x7F)
                rtf += char(unit);
            else
                appendUnicodeEscape(rtf, unit);
        }
    }
    return rtf;
}
