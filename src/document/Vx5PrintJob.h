// One print of a document. A page-view document prints its own pages. The text of a
// window-view document, or a selection, is first laid out off screen on pages of the
// document's paper, with its own layout manager (over the document's storage, or over a copy of
// the selection); a long text shows the pre-print sheet meanwhile and can be cancelled. Then the
// print dialog (with the editor's options tab) or the default printer, and the pages painted.
// Printing never changes the document: the colours to print are copied from the view's
// temporary attributes, not made real in the text.
#pragma once

#include "document/Vx5PrePrintSheet.h"
#include "pageview/PrintInfo.h"
#include "platform/Range.h"

#include <QObject>
#include <QPointer>
#include <QPrintDialog>

#include <functional>
#include <memory>

class QPrinter;
class QTimer;
class Vx5Document;
class Vx5LayoutManager;
class Vx5TextStorage;

namespace pageview {
class PageStrip;
}
namespace platform {
class LayoutManager;
class TextContainer;
} // namespace platform

class Vx5PrintJob : public QObject
{
    Q_OBJECT
public:
    // Texts longer than this show the pre-print sheet while they are laid out.
    static constexpr qsizetype LongTextLength = 5000;

    enum class Source { PageView, WholeText, Selection };
    Vx5PrintJob(Vx5Document *document, Source source, bool showPanel);
    ~Vx5PrintJob() override;

    // Lays out the pages (at once, or behind the pre-print sheet) and goes on to the print.
    void start();
    // Stops the layout; nothing prints and the job finishes.
    void cancel();

    Source source() const { return m_source; }
    bool isPaginating() const { return m_paginating; }
    int pageCount() const;
    // The pages printed from, and the layout manager they show.
    pageview::PageStrip *pageStrip() const { return m_strip; }
    platform::LayoutManager *layoutManager() const;
    Vx5PrePrintSheet *prePrintSheet() const { return m_sheet; }
    // How much a page is enlarged on paper (below 1: shrunk).
    qreal sheetScale() const { return m_sheetScale; }

    // Tests answer the print dialog instead of a person: the dialog is made (with its options
    // tab) but not shown; the responder sets up the printer and returns whether to print.
    using PanelResponder = std::function<bool(QPrintDialog *dialog, QPrinter *printer)>;
    static void setPanelResponder(PanelResponder responder);
    // Tests point a print without dialog at a printer of their own (a PDF file).
    using PrinterSetup = std::function<void(QPrinter *printer)>;
    static void setDirectPrinterSetup(PrinterSetup setup);

signals:
    // Once, at the end: printed or not (cancelled, refused, failed).
    void finished(bool printed);

private:
    void layOutOffScreen(const pageview::PrintInfo &info);
    void layOutSlice();
    void paginationDone();
    void openPanel();
    void panelEnded(bool accepted);
    void printPages();
    bool paperDiffers() const;
    void finish(bool printed);
    void reportFailure(const QString &reason);
    std::unique_ptr<QPrinter> makePrinter() const;

    QPointer<Vx5Document> m_document;
    Source m_source;
    bool m_showPanel;
    bool m_paginating = false;
    bool m_finished = false;
    pageview::PrintInfo m_info;
    qreal m_fitRatio = 1.0;
    qreal m_sheetScale = 1.0;
    platform::Range m_selection;
    pageview::PageStrip *m_strip = nullptr;
    // Off-screen pages: their layout manager, container and, for a selection, storage.
    std::unique_ptr<Vx5TextStorage> m_storage;
    std::unique_ptr<platform::TextContainer> m_container;
    Vx5LayoutManager *m_layoutManager = nullptr;
    QPointer<Vx5PrePrintSheet> m_sheet;
    QTimer *m_sliceTimer = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QPrintDialog> m_dialog;
};
