// Where the text tools' workers put their changes. A worker reads the text, builds the new
// contents of a span in a separate attributed string and hands it to the sink, which makes it
// one change of the document (undoable, announced to the view) or of a plain copy in tests.
#pragma once

#include "platform/Range.h"
#include "platform/text/AttributedString.h"

namespace tools {

class ToolEditSink
{
public:
    virtual ~ToolEditSink() = default;
    // Puts contents in place of span. False when the change was refused: nothing changed then.
    virtual bool replaceSpan(platform::Range span, const platform::AttributedString &contents) = 0;
    // The change in text length of the accepted replacements so far.
    qsizetype lengthChange() const { return m_lengthChange; }

protected:
    void noteReplaced(platform::Range span, qsizetype newLength)
    {
        m_lengthChange += newLength - span.length;
    }

private:
    qsizetype m_lengthChange = 0;
};

// A sink over an attributed string of its own: what a worker does, without a document.
class StringEditSink : public ToolEditSink
{
public:
    explicit StringEditSink(platform::AttributedString text) : m_text(std::move(text)) {}
    bool replaceSpan(platform::Range span, const platform::AttributedString &contents) override
    {
        m_text.replaceCharacters(span, contents);
        noteReplaced(span, contents.length());
        ++m_edits;
        return true;
    }
    const platform::AttributedString &text() const { return m_text; }
    int edits() const { return m_edits; }

private:
    platform::AttributedString m_text;
    int m_edits = 0;
};

} // namespace tools
