// Word's characters to the text's: paragraph marks, line and page breaks become separators;
// fields keep their result (a hyperlink's result becomes a link); pictures that can be shown
// become attachment characters; other pictures, note references and cell marks are dropped or
// flattened, which makes the read lossy.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <vector>

namespace rich::word {

class WordTextFilter
{
public:
    struct Link
    {
        qsizetype start;
        qsizetype end;
        QUrl url;
    };

    // keepsPicture: whether the picture character (0x01) at a character position has a
    // picture to show; those stay in the text as the attachment character.
    explicit WordTextFilter(const QString &raw, std::function<bool(qsizetype cp)> keepsPicture = {})
        : m_raw(raw), m_keepsPicture(std::move(keepsPicture))
    {
    }
    void run();

    // Text put before the character at a position: list items' markers at their paragraphs.
    std::map<qsizetype, QString> leads;

    QString text;
    std::vector<qint32> outputIndex; // per character position, where it lands in text
    QList<Link> links;
    bool lossy = false;

    // The address of a HYPERLINK field's code; empty for other fields.
    static QUrl hyperlinkTarget(const QString &code);

private:
    struct Field
    {
        bool inCode = true;
        QString code;
        qsizetype resultStart = -1;
    };
    void append(char16_t c, qsizetype cp);
    void separate();
    void end();

    const QString &m_raw;
    std::function<bool(qsizetype cp)> m_keepsPicture;
    std::vector<Field> m_fields;
    qsizetype m_openCodes = 0;
};

} // namespace rich::word
