#include "document/Vx5ToolEditSink.h"

#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"

namespace {
// The characters are compared in place first: a span that changes (nearly always) costs no copy
// of the text.
bool changesNothing(const platform::TextStorage &storage, platform::Range span,
                    const platform::AttributedString &contents)
{
    if (span.length != contents.length() ||
        QStringView(storage.string()).sliced(span.location, span.length) != contents.string())
        return false;
    return storage.attributedString().substring(span) == contents;
}
} // namespace

Vx5ToolEditSink::Vx5ToolEditSink(platform::TextStorage *storage, platform::TextViewBase *view,
                                 bool silent)
    : m_storage(storage), m_view(view), m_silent(silent || !view)
{
}

bool Vx5ToolEditSink::replaceSpan(platform::Range span, const platform::AttributedString &contents)
{
    if (!m_storage)
        return false;
    span = span.intersection(platform::Range{0, m_storage->length()});
    // A tool that found nothing to change makes no edit: no undo step, no edited mark.
    if (changesNothing(*m_storage, span, contents)) {
        noteReplaced(span, contents.length());
        return true;
    }
    if (m_silent) {
        m_storage->beginEditing();
        m_storage->replaceCharacters(span, contents);
        m_storage->endEditing();
    } else if (!m_view->replaceCharacters(span, contents)) {
        return false;
    }
    noteReplaced(span, contents.length());
    return true;
}
