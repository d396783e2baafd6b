/*
 * Builds a complete RTF document in memory from text, a font, a size and optional colours. The
 * constructors settle the defaults, and the one for attributed text also reduces its colour
 * attributes to a table and a list of runs. contents checks the type code and hands over to
 * rtfDocument, which writes the header and then the body through escapedText, either directly or
 * run by run through coloredText.
 */
#include "fileio/RtfWriter.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/RtfDocumentWriter.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/text/AttributedString.h"
#include "platform/text/LayoutManager.h"

namespace {

constexpr double defaultPointSize = 12.0;
const QString defaultFontName = QStringLiteral("Helvetica");

// RTF takes a Unicode code unit as a signed 16-bit number, followed by a one-byte fallback.
void appendUnicodeEscape(QByteArray &rtf, char16_t unit)
{
    rtf += "\\u" + QByteArray::number(qint16(unit)) + '?';
}

} // namespace

// A blank font name or a size not above zero falls back to the defaults, which also covers such
// values coming from the preferences.
RtfWriter::RtfWriter(QString text, QString fontName, double pointSize)
    : m_text(std::move(text)),
      m_fontName(fontName.trimmed().isEmpty() ? defaultFontName : std::move(fontName)),
      m_pointSize(pointSize > 0 ? pointSize : defaultPointSize)
{
}

RtfWriter::RtfWriter(const platform::AttributedString &text, QString fontName, double pointSize)
    : RtfWriter(text.string(), std::move(fontName), pointSize)
{
    // Gives a colour its 1-based place in the table, adding it on first sight; 0 is kept for a
    // missing or invalid colour. Runs in red, blue, red get 1, 2, 1.
    auto indexOf = [this](const QVariant &value) {
        const QColor color = value.value<QColor>();
        if (!value.isValid() || !color.isValid())
            return 0;
        const qsizetype known = m_colors.indexOf(color);
        if (known >= 0)
            return int(known) + 1;
        m_colors.append(color);
        return int(m_colors.size());
    };
    text.runs().enumerate(platform::Range{0, text.length()},
                          [&](platform::Range run, const platform::Attributes &attributes) {
                              const int foreground =
                                  indexOf(attributes.value(platform::ForegroundColorAttributeName));
                              const int background =
                                  indexOf(attributes.value(platform::BackgroundColorAttributeName));
                              m_colorRuns.append(ColorRun{run.location, foreground, background});
                              return true;
                          });
    // Without a valid colour the runs hold only zeros; dropping them makes rtfDocument write the
    // text without colour changes.
    if (m_colors.isEmpty())
        m_colorRuns.clear();
}

RtfWriter RtfWriter::withRichFont(QString text, const platform::UserDefaults &defaults)
{
    return RtfWriter(std::move(text), defaults.stringForKey(settingskey::richFontName),
                     defaults.doubleForKey(settingskey::richFontSize));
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
    // RTF counts font size in half points: 12 gives 24, 10.5 gives 21, and a tiny size is raised
    // to 1.
    const int halfPoints = qBound(1, qRound(m_pointSize * 2), 32767);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf" +
                     QByteArray::number(rtf::WrittenCocoaRtfVersion) + "\\deff0{\\fonttbl{\\f0 ";
    rtf += escapedText(fontName);
    // The colour table has to precede the body that refers to it. The space after the size ends
    // the control word, so a text starting with a digit is not read as part of the number.
    rtf += ";}}\n" + colorTable(m_colors) + "\\uc1\\pard\\plain\\f0\\fs" +
           QByteArray::number(halfPoints) + ' ';
    rtf += m_colorRuns.isEmpty() ? escapedText(m_text) : coloredText();
    rtf += "}\n";
    return rtf;
}

QByteArray RtfWriter::colorTable(const QList<QColor> &colors)
{
    if (colors.isEmpty())
        return {};
    // The lone semicolon is the empty entry 0, which makes the first listed colour number 1, as
    // the runs expect. Alpha is not written.
    QByteArray table = "{\\colortbl;";
    for (const QColor &color : colors) {
        table += "\\red" + QByteArray::number(color.red()) + "\\green" +
                 QByteArray::number(color.green()) + "\\blue" + QByteArray::number(color.blue()) +
                 ';';
    }
    return table + "}\n";
}

QByteArray RtfWriter::coloredText() const
{
    QByteArray rtf;
    for (qsizetype i = 0; i < m_colorRuns.size(); ++i) {
        const ColorRun &run = m_colorRuns[i];
        // A run ends where the next one begins, and the last at the end of the text: starts 0 and
        // 5 in nine units give 0 to 5 and 5 to 9. The runs must therefore be in ascending order.
        const qsizetype end = i + 1 < m_colorRuns.size() ? m_colorRuns[i + 1].start : m_text.size();
        // Both colours are set for each run, index 0 included, so nothing carries over from the
        // run before.
        rtf += "\\cf" + QByteArray::number(run.foreground) + "\\cb" +
               QByteArray::number(run.background) + ' ';
        rtf += escapedText(m_text.mid(run.start, end - run.start));
    }
    return rtf;
}

QByteArray RtfWriter::escapedText(const QString &text)
{
    QByteArray rtf;
    rtf.reserve(text.size() + text.size() / 8);
    // Works on UTF-16 units, so a character beyond U+FFFF becomes two escapes, one for each
    // surrogate.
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
