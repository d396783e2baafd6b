// The styled text the rich-format benchmarks read and write: Japanese and Latin lines mixed,
// about `megabytes` MB as UTF-8, with a style change every 20 characters (bold, italic,
// underline, a colour, another size, in turn) and a paragraph style per paragraph.
#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QColor>
#include <QFont>

namespace vxbench {

// Builds the text first and then lays attributes over it in two independent passes, one in fixed
// 20-character runs and one by paragraph. Both passes measure in UTF-16 units, while the size
// target counts UTF-8 bytes. The result depends only on the size asked for, and zero megabytes
// gives an empty text.
inline platform::AttributedString styledRichText(int megabytes)
{
    const QString latin = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    const QString japanese = QStringLiteral("日本語の文章を組むときは、行頭と行末の規則に従う。");
    const qint64 targetBytes = qint64(megabytes) * 1024 * 1024;
    QString text;
    qint64 bytes = 0;
    // Whole rows are added until the target is reached, so the text can run over by part of a row.
    // A Latin row is 2 × 45 + 1 = 91 bytes, a Japanese one 3 × 25 × 3 + 1 = 226.
    for (int line = 0; bytes < targetBytes; ++line) {
        const QString &piece = line % 2 ? japanese : latin;
        const QString row = piece.repeated(line % 2 ? 3 : 2) + QLatin1Char('\n');
        text += row;
        bytes += row.toUtf8().size();
    }
    platform::Attributes base;
    base.insert(platform::FontAttributeName, QFont(QStringLiteral("Noto Serif"), 12));
    platform::AttributedString styled(text, base);
    // Runs ignore line ends: the fifth covers characters 80 to 99 and so crosses the first
    // newline, at 90.
    for (qsizetype at = 0, turn = 0; at < text.size(); at += 20, ++turn) {
        const platform::Range range{at, std::min<qsizetype>(20, text.size() - at)};
        QFont font(QStringLiteral("Noto Serif"), turn % 5 == 4 ? 14 : 12);
        font.setBold(turn % 5 == 0);
        font.setItalic(turn % 5 == 1);
        styled.addAttribute(range, platform::FontAttributeName, font);
        if (turn % 5 == 2)
            styled.addAttribute(range, platform::UnderlineStyleAttributeName,
                                int(platform::UnderlineStyleSingle));
        if (turn % 5 == 3)
            styled.addAttribute(range, platform::ForegroundColorAttributeName, QColor(200, 0, 0));
    }
    platform::ParagraphStyle centred;
    centred.alignment = platform::TextAlignment::Center;
    for (qsizetype at = 0, paragraph = 0; at < text.size(); ++paragraph) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        // Paragraphs 0, 7, 14 and so on are centred; as seven is odd, these alternate between
        // Latin and Japanese.
        if (paragraph % 7 == 0)
            styled.addAttribute({at, next - at}, platform::ParagraphStyleAttributeName,
                                QVariant::fromValue(centred));
        at = next;
    }
    return styled;
}

} // namespace vxbench
