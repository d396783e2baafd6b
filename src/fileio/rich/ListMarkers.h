// The markers of list items ("•", "1.", "b)", "iv.") as office formats describe their list
// levels, counted per list. Readers that turn list items into paragraphs put the marker in
// front of the item's text, so nothing the writer of the file showed is lost.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace rich {

enum class ListNumbering {
    None,
    Bullet,
    Decimal,
    LowerLetter,
    UpperLetter,
    LowerRoman,
    UpperRoman
};

struct ListLevel
{
    ListNumbering numbering = ListNumbering::Bullet;
    // A bullet's text, or the marker with %1…%9 standing for the numbers of levels 1…9.
    QString pattern;
    int start = 1;
};

class ListMarkers
{
public:
    // Counts one item at `level` (0-based) of `list`, restarting its deeper levels, and answers
    // its marker; empty when the level shows none.
    QString next(const QString &list, int level, const QList<ListLevel> &levels);
    void restart(const QString &list) { m_counts.remove(list); }

    static QString numberText(int number, ListNumbering numbering);
    // Word's number format codes (Word 97 lists, Word XML's nfc).
    static ListNumbering numberingOfWordCode(int code);
    // Bullets of symbol fonts (private-use codes) as the bullet they show.
    static QString bulletText(const QString &bullet);

private:
    QHash<QString, QList<int>> m_counts;
};

} // namespace rich
