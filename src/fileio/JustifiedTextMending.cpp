/*
 * Finds the runs whose paragraph style is both right-to-left and justified, and sets a copy of
 * that style with right alignment on them. Other style settings and runs are left as they are.
 */
#include "fileio/JustifiedTextMending.h"

#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"

#include <vector>

void mendJustifiedTextAlignment(platform::AttributedString &text)
{
    std::vector<std::pair<platform::Range, platform::ParagraphStyle>> mended;
    text.runs().enumerate(
        platform::Range{0, text.length()},
        [&mended](platform::Range run, const platform::Attributes &attributes) {
            const QVariant value = attributes.value(platform::ParagraphStyleAttributeName);
            auto style = value.value<platform::ParagraphStyle>();
            if (value.isValid() &&
                style.baseWritingDirection == platform::WritingDirection::RightToLeft &&
                style.alignment == platform::TextAlignment::Justified) {
                style.alignment = platform::TextAlignment::Right;
                mended.emplace_back(run, style);
            }
            return true;
        });
    // Changes wait until the enumeration is over, since setting attributes inside it would alter
    // the runs being walked.
    for (const auto &[range, style] : mended)
        text.addAttribute(range, platform::ParagraphStyleAttributeName, QVariant::fromValue(style));
}
