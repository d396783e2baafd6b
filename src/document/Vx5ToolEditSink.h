// The document's end of the text tools: a worker's replacement becomes one change of the text
// storage, made through the first text view (which may refuse it, records it for undo and
// hears of it) or, silently, in the storage alone.
#pragma once

#include "tools/ToolEditSink.h"

#include <QPointer>

namespace platform {
class TextStorage;
class TextViewBase;
} // namespace platform

class Vx5ToolEditSink : public tools::ToolEditSink
{
public:
    // Without a view every change is silent.
    Vx5ToolEditSink(platform::TextStorage *storage, platform::TextViewBase *view, bool silent);
    bool replaceSpan(platform::Range span, const platform::AttributedString &contents) override;

private:
    platform::TextStorage *m_storage;
    QPointer<platform::TextViewBase> m_view;
    bool m_silent;
};
