// The text of a document with its attributes, shared by every view of it. It changes only
// inside edit batches: beginEditing/endEditing nest, and observers hear one notice per
// outermost endEditing carrying what changed (mask, range, change in length), so a replace-all
// is one layout pass. Out-of-range requests are clamped and logged, never raised.
#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/LineBreakRules.h"

#include <QObject>

#include <vector>

namespace platform {

class LayoutManager;

enum TextEditMask {
    TextEditedAttributes = 1,
    TextEditedCharacters = 2,
};

// One processed batch: range is in the text after the edit; the text before it had
// range.length - changeInLength characters there.
struct TextEdit
{
    int mask = 0;
    Range range;
    qsizetype changeInLength = 0;

    Range oldRange() const { return Range{range.location, range.length - changeInLength}; }
};

class TextStorage : public QObject
{
    Q_OBJECT
public:
    explicit TextStorage(QObject *parent = nullptr);
    explicit TextStorage(const QString &string, QObject *parent = nullptr);
    ~TextStorage() override;

    // The whole text contiguous: moves characters after the last edit, so paths that run per
    // keystroke or per screen read ranges instead (characterAt, mid, view).
    const QString &string() const { return m_text.string(); }
    qsizetype length() const { return m_text.length(); }
    QChar characterAt(qsizetype index) const { return m_text.characterAt(index); }
    QString mid(qsizetype location, qsizetype length) const { return m_text.mid(location, length); }
    // Valid until the next edit or view.
    QStringView view(Range range) const { return m_text.view(range); }
    const AttributedString &attributedString() const { return m_text; }

    // The primitives; every change goes through them.
    virtual Attributes attributesAt(qsizetype index, Range *effectiveRange = nullptr) const;
    virtual void replaceCharacters(Range range, const QString &string);
    virtual void setAttributes(Range range, const Attributes &attributes);

    // Built on the primitives.
    void replaceCharacters(Range range, const AttributedString &string);
    void addAttribute(Range range, const QString &name, const QVariant &value);
    void removeAttribute(Range range, const QString &name);
    void setString(const QString &string) { replaceCharacters(Range{0, length()}, string); }
    QVariant attributeAt(const QString &name, qsizetype index,
                         Range *effectiveRange = nullptr) const;

    // Edit batches. The outermost endEditing processes the batch.
    virtual void beginEditing();
    virtual void endEditing();
    bool isEditing() const { return m_editingDepth > 0; }
    int editingDepth() const { return m_editingDepth; }
    // True from the will-process notice until the layout managers have heard of the batch.
    bool isProcessingEditing() const { return m_processing; }
    // The batch collected so far (during processing: the one being processed).
    const TextEdit &pendingEdit() const { return m_pending; }

    // Layout managers observe the storage; the storage does not own them.
    void addLayoutManager(LayoutManager *layoutManager);
    void removeLayoutManager(LayoutManager *layoutManager);
    const std::vector<LayoutManager *> &layoutManagers() const { return m_layoutManagers; }

    // How lines break in layouts of this text. Subclasses choose the mode and sets;
    // call invalidateLineBreaking() when the answer changes.
    virtual LineBreakRules lineBreakRules() const { return {}; }
    void invalidateLineBreaking();

signals:
    void willProcessEditing(const platform::TextEdit &edit);
    void didProcessEditing(const platform::TextEdit &edit);

protected:
    enum class Operation { Attributes, Replace, SetAttributes };
    // Clamps a request into the text. Subclasses may clamp differently and log their message.
    virtual Range clampedRange(Range requested, Operation operation) const;
    virtual qsizetype clampedIndex(qsizetype requested) const;
    // Records a change for the current batch; oldRange is in the text before the change.
    void edited(int mask, Range oldRange, qsizetype changeInLength);
    // Direct access for subclasses that edit the string in place (followed by edited()).
    AttributedString &mutableAttributedString() { return m_text; }
    virtual void processEditing();

private:
    AttributedString m_text;
    std::vector<LayoutManager *> m_layoutManagers;
    TextEdit m_pending;
    int m_editingDepth = 0;
    bool m_processing = false;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::TextEdit)
