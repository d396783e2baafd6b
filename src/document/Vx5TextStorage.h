// The text storage of one document, shared by all its views. On top of the platform storage it
// clamps out-of-range requests with fixed log messages, turns CR LF and CR into LF on the way
// in, makes scripted edits undo as one step, and chooses line breaks by the document's
// line-breaking mode (word wrap, the Japanese line-breaking rules, any character).
#pragma once

#include "platform/text/TextStorage.h"
#include "views/Vx5TextStorageOwner.h"

#include <functional>

namespace platform {
class UserDefaults;
}
class Vx5TextStorage : public platform::TextStorage, public Vx5OwnedTextStorage
{
    Q_OBJECT
public:
    // Reads the four character sets and the option from defaults once, now.
    explicit Vx5TextStorage(const platform::UserDefaults &defaults, QObject *parent = nullptr);
    // The application's defaults.
    explicit Vx5TextStorage(QObject *parent = nullptr);

    platform::Attributes attributesAt(qsizetype index,
                                      platform::Range *effectiveRange = nullptr) const override;
    void replaceCharacters(platform::Range range, const QString &string) override;
    using platform::TextStorage::replaceCharacters;
    void setAttributes(platform::Range range, const platform::Attributes &attributes) override;
    void endEditing() override;

    // Accepted for symmetry with stand-alone storages; a document's storage keeps its fonts.
    void fontSetChanged() {}

    // LF for every CR LF and lone CR in range (cut at the text end); with the default
    // "Vx5_ConvertFullWidthTidle" also U+301C for U+FF5E there. One edit batch.
    void convertCRLFInRange(platform::Range range);
    // Inserts text and normalises its line endings in the same batch.
    void replaceCharactersNormalizingLineEndings(platform::Range range, const QString &string);

    // The first character of the next line for a line laid out over range, whose last
    // character is the first one that does not fit; index bounds the word-break opportunity
    // looked for. Any-character mode answers range end - 1, the Japanese rules one earlier for
    // an ordinary break, keeping the line's last cell for a character that hangs.
    qsizetype lineBreakBeforeIndex(qsizetype index, platform::Range range) const;
    platform::LineBreakRules lineBreakRules() const override;

    // 0 word wrap, 1 line-breaking rules, 2 any character.
    int wrappingMode() const { return m_wrappingMode; }
    void setWrappingMode(int mode);

    Vx5TextStorageOwner *document() const override { return m_document; }
    void setDocument(Vx5TextStorageOwner *document) { m_document = document; }

    // Scripted edits: each runs as one undo step through the document's first text view.
    void insertValue(const QString &value, qsizetype index, const QString &key);
    void replaceValueAtIndex(qsizetype index, const QString &key, const QString &value);
    void removeValueAtIndex(qsizetype index, const QString &key);
    bool isFromAppleScript() const { return m_fromAppleScript; }

protected:
    platform::Range clampedRange(platform::Range requested, Operation operation) const override;
    qsizetype clampedIndex(qsizetype requested) const override;

private:
    void runScriptedEdit(const std::function<void()> &edit);
    platform::Range elementRange(qsizetype index, const QString &key) const;

    const platform::UserDefaults &m_defaults;
    platform::LineBreakRules m_rules; // the sets and the option; the mode is m_wrappingMode
    Vx5TextStorageOwner *m_document = nullptr;
    int m_wrappingMode = 0;
    bool m_fromAppleScript = false;
};
