/*
 * Splits attributed text in two stages: first into paragraphs with their attribute runs, then each
 * run's characters into plain stretches and single control characters. Both functions report
 * through callbacks, in text order, and keep no state between calls.
 */
#include "fileio/rich/OfficeParagraphs.h"

#include "platform/text/RichTextAttributes.h"

namespace rich {

void forEachParagraph(const platform::AttributedString &text,
                      const std::function<void(const OfficeParagraph &)> &visit)
{
    const QString &string = text.string();
    qsizetype start = 0;
    // The text after the last line feed is visited even when empty: "a\n" gives the ranges {0, 1}
    // and {2, 0}, and empty text gives one empty paragraph.
    while (true) {
        qsizetype end = string.indexOf(u'\n', start);
        const bool last = end < 0;
        if (last)
            end = string.size();
        OfficeParagraph paragraph;
        paragraph.range = {start, end - start};
        paragraph.mark = text.attributesAt(last ? start : end);
        const QVariant style = paragraph.mark.value(platform::ParagraphStyleAttributeName);
        // Without a usable style attribute the paragraph keeps a default-constructed style.
        if (style.canConvert<platform::ParagraphStyle>())
            paragraph.style = style.value<platform::ParagraphStyle>();
        if (end > start)
            text.runs().enumerate(paragraph.range, [&paragraph](platform::Range range,
                                                                const platform::Attributes &a) {
                paragraph.runs.push_back({range, a});
                return true;
            });
        // The paragraph is a local, so visit must copy whatever it wants to keep.
        visit(paragraph);
        if (last)
            break;
        start = end + 1;
    }
}

void forEachPiece(QStringView run, const std::function<void(QStringView)> &text,
                  const std::function<void(QChar)> &control)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const char16_t c = run.at(i).unicode();
        if (c != u'\t' && c != u'\u2028' && c != u'\f' && c != u'\r' &&
            c != platform::AttachmentCharacter)
            continue;
        // Skips empty stretches at the start or between adjacent controls: "ab\t\tc" gives "ab",
        // tab, tab, "c". The views point into run and live no longer than its characters.
        if (i > from)
            text(run.mid(from, i - from));
        control(run.at(i));
        from = i + 1;
    }
    if (run.size() > from)
        text(run.mid(from));
}

} // namespace rich
