// Word's characters to the text's: paragraph marks, line and page breaks become separators;
// fields keep their result (a hyperlink's result becomes a link); pictures, note references and
// cell marks are dropped or flattened, which makes the read lossy.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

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

    explicit WordTextFilter(const QString &raw) : m_raw(raw) {}
    void run();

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
    std::vector<Field> m_fields;
    qsizetype m_openCodes = 0;
};

} // namespace rich::word
