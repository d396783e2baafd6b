// Replacements that pastes and drops of several pieces make in one undo step.
#include "platform/text/TextViewBase.h"

#include "platform/text/TextStorage.h"

namespace platform {

bool TextViewBase::replaceCharactersInRanges(const QVector<Range> &ranges,
                                             const QVector<QString> &texts)
{
    if (!textStorage() || ranges.isEmpty() || ranges.size() != texts.size())
        return false;
    for (const Range &range : ranges) {
        if (!shouldChangeTextInRange(range, QString()))
            return false;
    }
    m_typing.reset();
    applyReplacements(ranges, texts, false);
    return true;
}

void TextViewBase::pasteText(const QString &text)
{
    insertPastedText(text);
}

} // namespace platform
