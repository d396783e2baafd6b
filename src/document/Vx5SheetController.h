// The sheets of one document, each built on first use and shown window-modally on the
// document's window. Tests answer a sheet through the responder, which is handed every sheet
// as it begins.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

// Declarations are enough here because the class holds only pointers to the sheets; the source
// file includes the full types, which creating and deleting them require.
class Vx5Document;
class Vx5ColoringSheet;
class Vx5DocWidthSheet;
class Vx5EncodingCompatibilityPanel;
class Vx5HanZenConvSheet;
class Vx5JumpSheet;
class Vx5LineSpacingSheet;
class Vx5TabWidthSheet;
class Vx5WrappedLineSheet;
class Vx5SortSheet;
class Vx5TrimSettingsPanel;
class Vx5PrefixSheet;
class Vx5FixGrabledSheet;
class Vx5PageLayoutSheet;
class Vx5RuledPaperSheet;

class Vx5SheetController
{
public:
    // Keeps the pointer without owning the document, which must stay valid as long as sheets are
    // requested.
    explicit Vx5SheetController(Vx5Document *document);
    ~Vx5SheetController();

    Vx5Document *document() const { return m_document; }
    // The sheet accessors are not const because a call may build the sheet. The controller keeps
    // ownership, so callers must not delete what they get.
    Vx5TabWidthSheet *tabWidthSheet();
    Vx5DocWidthSheet *docWidthSheet();
    Vx5LineSpacingSheet *lineSpacingSheet();
    Vx5WrappedLineSheet *wrappedLineIndentSheet();
    Vx5ColoringSheet *coloringSheet();
    Vx5JumpSheet *goToLineSheet();
    Vx5EncodingCompatibilityPanel *encodingCompatiCheckSheet();
    Vx5SortSheet *sortSheet();
    Vx5TrimSettingsPanel *trimSettingsSheet();
    Vx5PrefixSheet *prefixSheet();
    Vx5FixGrabledSheet *fixGrabledSheet();
    Vx5HanZenConvSheet *hanZenConvSheet();
    Vx5PageLayoutSheet *pageLayoutSheet();
    Vx5RuledPaperSheet *ruledPaperSheet();

    // Shows the sheet on the document window; the sheet ends itself.
    void beginSheet(QDialog *sheet);

    using Responder = std::function<void(QDialog *sheet)>;
    // Replaces the one responder used by all controllers; passing an empty function turns it off.
    static void setResponder(Responder responder);

private:
    // Defined in the source file, so it can only be used there.
    template <typename Sheet> Sheet *sheet(QPointer<Sheet> &field);

    Vx5Document *m_document;
    // Guarded pointers, since the window is the sheets' parent and may delete them first; they
    // then turn null instead of dangling.
    QPointer<Vx5TabWidthSheet> m_tabWidthSheet;
    QPointer<Vx5DocWidthSheet> m_docWidthSheet;
    QPointer<Vx5LineSpacingSheet> m_lineSpacingSheet;
    QPointer<Vx5WrappedLineSheet> m_wrappedLineIndentSheet;
    QPointer<Vx5ColoringSheet> m_coloringSheet;
    QPointer<Vx5JumpSheet> m_goToLineSheet;
    QPointer<Vx5EncodingCompatibilityPanel> m_encodingCompatiCheckSheet;
    QPointer<Vx5SortSheet> m_sortSheet;
    QPointer<Vx5TrimSettingsPanel> m_trimSettingsSheet;
    QPointer<Vx5PrefixSheet> m_prefixSheet;
    QPointer<Vx5FixGrabledSheet> m_fixGrabledSheet;
    QPointer<Vx5HanZenConvSheet> m_hanZenConvSheet;
    QPointer<Vx5PageLayoutSheet> m_pageLayoutSheet;
    QPointer<Vx5RuledPaperSheet> m_ruledPaperSheet;
};
