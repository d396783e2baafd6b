// Printing as the user reaches it: File ▸ Page Setup and File ▸ Print with the print dialog
// (answered here by a responder that points the printer at a PDF file), from the page view and
// the window view, a selection, the pre-print sheet of a long text; the pages are read back
// from the PDF with poppler's tools.
#include "RuledPaperInk.h"
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5Document.h"
#include "document/Vx5PageLayoutSheet.h"
#include "document/Vx5PageSetupSheet.h"
#include "document/Vx5PrePrintSheet.h"
#include "document/Vx5PrintAccessoryView.h"
#include "document/Vx5PrintJob.h"
#include "document/Vx5RuledPaperSheet.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "pageview/PageStrip.h"
#include "pageview/PrintInfo.h"
#include "pageview/Vx5SharedPrintInfo.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"
#include "platform/text/TextContainer.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/MenuDriving.h"
#include "support/PdfPages.h"
#include "support/PrivateCups.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

using platform::Range;

namespace {

platform::UserDefaults &printSettings()
{
    return platform::UserDefaults::standard();
}

QString numberedLines(int count, const QString &word = QStringLiteral("line"))
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1 %2\n").arg(word).arg(i);
    return text;
}

// The share of a page image's pixels that are dark (text) or coloured.
struct PaperInk
{
    int dark = 0;
    // Strong red, such as coloured text; a pixel counted here is not counted as dark.
    int red = 0;
    int filled = 0; // neither white nor dark: a background colour
};

// Sorts each pixel into at most one class; a null area means the whole image, and any other is
// clipped to it so that no pixel outside is asked for. Near-white pixels, with a lightness of 245
// or more, count as bare paper. The background (200, 220, 255) has a lightness of (255 + 200) / 2
// = 227 and so counts as filled.
PaperInk inkOf(const QImage &image, const QRect &area = QRect())
{
    PaperInk ink;
    const QRect box = area.isNull() ? image.rect() : area.intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Red is tested before darkness, because a deep red can be both: (181, 0, 0) has a
            // lightness of 90, which the next test would take for dark text.
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++ink.red;
            else if (c.lightness() < 110)
                ++ink.dark;
            else if (c.lightness() < 245)
                ++ink.filled;
        }
    }
    return ink;
}

// Plays the user for the print tests. Responders installed in SetUp answer the print dialog and
// the sheets, and the fields below steer them: a test sets a hook or an answer, chooses the menu
// command, then reads the counters and the PDF. The hooks run while the command or the print is
// under way, so they have to be set beforehand.
class Printing : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        printSettings().setString(QStringLiteral("Vx5PlainFontName"),
                                  QStringLiteral("DejaVu Sans Mono"));
        printSettings().setDouble(QStringLiteral("Vx5PlainFontSize"), 12.0);
        printSettings().setBool(QStringLiteral("Vx5PlainText"), true);
        pdf = QDir(temporaryFolder()).filePath(QStringLiteral("print.pdf"));
        // Stands in for the user at the print dialog. The hook sees the dialog before the printer
        // is pointed at the PDF and given a range; the returned value is the user's answer, where
        // false means Cancel.
        Vx5PrintJob::setPanelResponder([this](QPrintDialog *dialog, QPrinter *printer) {
            ++panels;
            lastDialog = dialog;
            if (inspectPanel)
                inspectPanel(dialog);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            // Pages count from 1, so a first page of 0 means that the test set no range and the
            // printer's own setting stays.
            if (range.first > 0) {
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(range.first, range.second);
            }
            return printAnswer;
        });
        // One responder for all sheets. Pre-print sheets are only recorded, page setup goes to its
        // own hook, and the last hook gets whatever sheet comes, page setup and pre-print sheets
        // included, so a hook set there has to check the type before it acts.
        Vx5SheetController::setResponder([this](QDialog *sheet) {
            if (auto *preprint = qobject_cast<Vx5PrePrintSheet *>(sheet))
                prePrintSheets.append(preprint);
            if (auto *setup = qobject_cast<Vx5PageSetupSheet *>(sheet); setup && answerSetup)
                answerSetup(setup);
            if (answerOtherSheet)
                answerOtherSheet(sheet);
        });
    }
    void TearDown() override
    {
        // The responders are static and hold a pointer to this fixture, or references to a test's
        // local variables, so they must be taken out before either is gone. The coloring store is
        // shared as well and is reloaded because a test may have put its own dictionary in it.
        Vx5PrintJob::setPanelResponder(nullptr);
        Vx5PrintJob::setDirectPrinterSetup(nullptr);
        Vx5SheetController::setResponder(nullptr);
        Vx5SyntaxColoringStore::sharedInstance().reload();
        EditorFixture::TearDown();
    }

    // Each file of a test a name of its own: a path still open would answer its document.
    Vx5Document *open(const QByteArray &contents, bool pageView)
    {
        // The counter is raised while it is tested: the first call sees 0 and takes print.txt, the
        // second sees 1, finds 2 in the counter and takes print-2.txt. Tests that open several
        // documents therefore compare with fileName and not with a fixed name.
        fileName =
            opened++ ? QStringLiteral("print-%1.txt").arg(opened) : QStringLiteral("print.txt");
        Vx5Document *document =
            Vx5Document::openDocumentWithPath(makeFile(fileName, contents), nullptr);
        // GoogleTest's ASSERT macros return without a value, so they can't be used in a function
        // that returns a document. The failure is recorded here and null is returned, which
        // callers check with an ASSERT of their own.
        EXPECT_TRUE(document);
        if (!document)
            return nullptr;
        EXPECT_TRUE(waitUntilOpened({document}));
        document->window()->resize(700, 600);
        document->window()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(document->window()));
        // Page view is reached through the menu, as a user would. Queued events are handled before
        // the strip is asked for, so that a caller gets a document already laid out on pages.
        if (pageView) {
            EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
            eventloopwaits::queuedEventsHandled();
            EXPECT_TRUE(document->pageStrip());
        }
        return document;
    }
    // File ▸ Print, and the print carried to its end.
    bool print(Vx5Document *document, int tag = menutag::file::print)
    {
        // False when the command could not be chosen, in which case there is no job to wait for.
        if (!menudriving::choose(document, tag))
            return false;
        // The document lets go of its job when the print is over, and that is the sign waited for.
        // It comes after a cancelled print too, so true means that the job ended and not that a
        // PDF was written.
        return eventually([document] { return !document->printJob(); });
    }
    static Vx5TextView *textView(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }

    // Path that the responder gives the printer. A later print in the same test writes to the same
    // path, so a test that expects no output has to remove the earlier file first.
    QString pdf;
    QString fileName;
    int opened = 0;
    // Print dialogs shown so far. It adds up over the prints of a test, so a loop that checks one
    // print at a time sets it back to 0.
    int panels = 0;
    bool printAnswer = true;
    // First and last page to print, counted from 1; {0, 0} leaves the range alone.
    std::pair<int, int> range{0, 0};
    QPointer<QPrintDialog> lastDialog;
    std::function<void(QPrintDialog *)> inspectPanel;
    std::function<void(Vx5PageSetupSheet *)> answerSetup;
    std::function<void(QDialog *)> answerOtherSheet;
    // Guarded pointers turn null when a sheet is deleted but stay in the list, so its size still
    // counts the sheets that were shown.
    QList<QPointer<Vx5PrePrintSheet>> prePrintSheets;
};

TEST_F(Printing, TheFileMenuOffersPageSetupPrintAndPrintSelection)
{
    Vx5Document *document = open("text\n", false);
    ASSERT_TRUE(document);
    // Two characters are selected first, so that Print Selection has something to print.
    textView(document)->setSelectedRange(Range{0, 2});
    for (int tag : {menutag::file::pageSetup, menutag::file::print, menutag::file::printSelection})
        EXPECT_TRUE(menudriving::isEnabled(document, tag)) << tag;
}

TEST_F(Printing, APageViewPrintHasTheStripsPagesEachOfThePapersSize)
{
    Vx5Document *document = open(numberedLines(150).toUtf8(), true);
    ASSERT_TRUE(document);
    const int pages = document->pageStrip()->numberOfPages();
    ASSERT_GT(pages, 1);
    // Noted before the print and compared after it: printing must not mark the document as edited,
    // nor clear a mark it already has.
    const bool edited = document->isDocumentEdited();
    ASSERT_TRUE(print(document));
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(pdfpages::pageCount(pdf), pages);
    const QSizeF paper = document->printInfo().paperSize();
    // Measured on the second page, since a paper size applied to the first page alone would go
    // unnoticed there.
    const QSizeF printed = pdfpages::pageSize(pdf, 2);
    EXPECT_NEAR(printed.width(), paper.width(), 1);
    EXPECT_NEAR(printed.height(), paper.height(), 1);
    const QString second = pdfpages::text(pdf, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("- 2 / %1 -").arg(pages))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("print.txt"))); // the header
    // The last line is missing from page 1 and present on the last page, so the text really runs
    // on over the pages and is not cut off or repeated.
    EXPECT_FALSE(pdfpages::text(pdf, 1).contains(QStringLiteral("line 149")));
    EXPECT_TRUE(pdfpages::text(pdf, pages).contains(QStringLiteral("line 149")));
    EXPECT_EQ(document->isDocumentEdited(), edited);
}

// With the range {2, 2} the PDF has a single page, yet its footer still says 2: a page keeps its
// number in the whole document and is not counted anew within the range.
TEST_F(Printing, TheDialogsPageRangeAndCancelDecideWhatPrints)
{
    Vx5Document *document = open(numberedLines(150).toUtf8(), true);
    ASSERT_TRUE(document);
    range = {2, 2};
    ASSERT_TRUE(print(document));
    EXPECT_EQ(pdfpages::pageCount(pdf), 1);
    EXPECT_TRUE(pdfpages::text(pdf).contains(QStringLiteral("- 2 /")));
    // The file of the first print has to go, or the check after the cancelled print would find it.
    QFile::remove(pdf);
    printAnswer = false;
    ASSERT_TRUE(print(document));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(Printing, TheDialogHasTheEditorsOptionsTabAndThePagesAsRange)
{
    Vx5Document *document = open(numberedLines(150).toUtf8(), true);
    ASSERT_TRUE(document);
    bool sawTab = false;
    int maxPage = 0;
    // The hook copies what it sees into local variables and the test checks them after the print,
    // so nothing touches the dialog once it may be gone.
    inspectPanel = [&](QPrintDialog *dialog) {
        sawTab = dialog->findChild<Vx5PrintAccessoryView *>() != nullptr;
        maxPage = dialog->maxPage();
    };
    ASSERT_TRUE(print(document));
    EXPECT_TRUE(sawTab);
    EXPECT_EQ(maxPage, document->pageStrip()->numberOfPages());
}

TEST_F(Printing, AWindowViewPrintIsLaidOutOnTheDocumentsPaperAndLeavesNothingBehind)
{
    Vx5Document *document = open(numberedLines(150).toUtf8(), false);
    ASSERT_TRUE(document);
    // A print from the window lays the text out with a layout manager of its own, attached to the
    // same text storage. The count before the print is what must be left afterwards; one manager
    // too many would go on following the user's edits.
    const size_t managers = document->textStorage()->layoutManagers().size();
    ASSERT_TRUE(print(document));
    const int pages = pdfpages::pageCount(pdf);
    EXPECT_GT(pages, 1);
    EXPECT_TRUE(pdfpages::text(pdf, pages).contains(QStringLiteral("line 149")));
    EXPECT_TRUE(pdfpages::text(pdf, 1).contains(QStringLiteral("line 0")));
    // The count is read only after pending events have been handled, so that clean-up left for the
    // event loop is included.
    settle();
    EXPECT_EQ(document->textStorage()->layoutManagers().size(), managers);
    // The same text in page view gives as many pages.
    ASSERT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    EXPECT_EQ(document->pageStrip()->numberOfPages(), pages);
}

TEST_F(Printing, ASelectionPrintsOnlyItsText)
{
    Vx5Document *document = open(numberedLines(40).toUtf8(), false);
    ASSERT_TRUE(document);
    const QString text = document->string();
    const qsizetype start = text.indexOf(QStringLiteral("line 10\n"));
    const qsizetype end = text.indexOf(QStringLiteral("line 13\n"));
    textView(document)->setSelectedRange(Range{start, end - start});
    ASSERT_TRUE(print(document, menutag::file::printSelection));
    const QString printed = pdfpages::text(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("line 10")));
    EXPECT_TRUE(printed.contains(QStringLiteral("line 12")));
    EXPECT_FALSE(printed.contains(QStringLiteral("line 13")));
    EXPECT_FALSE(printed.contains(QStringLiteral("line 9\n")));
}

TEST_F(Printing, AnEmptySelectionPrintsNothingAndAnEmptyTextPrintsAPage)
{
    Vx5Document *document = open("", false);
    ASSERT_TRUE(document);
    // Called directly and not through the menu, so that the call itself is shown to do nothing
    // without a selection: there is no job right after it and no dialog was counted.
    document->printSelection(nullptr);
    EXPECT_FALSE(document->printJob());
    EXPECT_EQ(panels, 0);
    // An empty text is different from an empty selection: printing the document still gives one
    // blank sheet.
    ASSERT_TRUE(print(document));
    EXPECT_EQ(pdfpages::pageCount(pdf), 1);
}

TEST_F(Printing, ALongTextShowsThePrePrintSheetAndCancelPrintsNothing)
{
    struct Case
    {
        qsizetype length;
        bool sheet;
    };
    // The two rows lie on both sides of the limit: 5000 characters print without the sheet and
    // 5001 bring it up. The print dialog follows once in both cases, without the test answering
    // the sheet.
    for (const Case row : {Case{5000, false}, Case{5001, true}}) {
        QByteArray text(row.length, 'a');
        // Line feeds replace characters and are not added, so the length stays exactly that of the
        // row while the text is broken into lines of 79 letters.
        for (qsizetype i = 79; i < row.length; i += 80)
            text[i] = '\n';
        Vx5Document *document = open(text, false);
        ASSERT_TRUE(document);
        prePrintSheets.clear();
        ASSERT_TRUE(print(document));
        EXPECT_EQ(prePrintSheets.size(), row.sheet ? 1 : 0) << row.length;
        EXPECT_EQ(panels, 1);
        // Set back for the next row, which again expects exactly one dialog.
        panels = 0;
        document->window()->close();
        settle();
    }
}

TEST_F(Printing, CancellingThePrePrintSheetPrintsNothingAndDropsItsLayout)
{
    // 3000 numbered lines make 28,890 characters, far beyond the 5000 that print without the
    // pre-print sheet.
    Vx5Document *document = open(numberedLines(3000).toUtf8(), false);
    ASSERT_TRUE(document);
    const size_t managers = document->textStorage()->layoutManagers().size();
    // Chosen directly and not through print(), which would wait for the end of the job; the test
    // needs the job while its sheet is still up.
    ASSERT_TRUE(menudriving::choose(document, menutag::file::print));
    ASSERT_EQ(prePrintSheets.size(), 1);
    ASSERT_TRUE(document->printJob());
    // The job's own layout manager hangs on the text storage while the pages are counted.
    // Rejecting the sheet must end the job and take this manager away again, which the last check
    // compares with the count before.
    EXPECT_EQ(document->textStorage()->layoutManagers().size(), managers + 1);
    prePrintSheets.first()->reject();
    ASSERT_TRUE(eventually([document] { return !document->printJob(); }));
    settle();
    EXPECT_EQ(panels, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(document->textStorage()->layoutManagers().size(), managers);
}

// A start that was not dropped would open the print dialog and raise the counter, so a count of 0
// after the event loop has settled shows that the cancel won. The document is asked for its job at
// the end, as the local pointer may no longer be valid by then.
TEST_F(Printing, ACancelAfterTheLastPageButBeforePrintingDropsTheStart)
{
    Vx5Document *document = open(numberedLines(3000).toUtf8(), false);
    ASSERT_TRUE(document);
    ASSERT_TRUE(menudriving::choose(document, menutag::file::print));
    Vx5PrintJob *job = document->printJob();
    ASSERT_TRUE(job);
    // Pagination reaches the end; the start waits for the next turn of the event loop.
    ASSERT_TRUE(eventually([&] { return job->layoutManager()->isLayoutComplete(); }));
    job->cancel();
    settle();
    EXPECT_EQ(panels, 0);
    EXPECT_FALSE(document->printJob());
}

TEST_F(Printing, WithoutTheDialogAFailureIsAnAlertNamingTheFile)
{
    Vx5Document *document = open("text\n", false);
    ASSERT_TRUE(document);
    const QString unwritable = QStringLiteral("/nonexistent-folder/print.pdf");
    // Without the dialog this set-up function is what points the printer at a file, so the panel
    // responder is not called and its counter stays 0. The folder in the path does not exist,
    // which makes the print fail.
    Vx5PrintJob::setDirectPrinterSetup([&](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(unwritable);
    });
    // The call returns while the job may still be running, so the end is waited for before the
    // alerts are read.
    document->printShowingPrintPanel(false);
    ASSERT_TRUE(eventually([document] { return !document->printJob(); }));
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_TRUE(alertTitles().first().contains(QStringLiteral("could not be printed")));
    EXPECT_TRUE(alertMessages().first().contains(unwritable));
    EXPECT_EQ(panels, 0);

    // The same document prints again, now to a path that can be written: a failed print must not
    // block the next one. Alerts add up over the test, so a count that is still 1 means that this
    // print raised none.
    Vx5PrintJob::setDirectPrinterSetup([&](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    });
    document->printShowingPrintPanel(false);
    ASSERT_TRUE(eventually([document] { return !document->printJob(); }));
    EXPECT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(pdfpages::pageCount(pdf), 1);
}

TEST_F(Printing, PageSetupOkReFitsThePagesAndCancelChangesNothing)
{
    Vx5Document *document = open(numberedLines(150).toUtf8(), true);
    ASSERT_TRUE(document);
    // A copy, because the comparison after the cancelled sheet would otherwise be made between the
    // document's print information and itself.
    const pageview::PrintInfo before = document->printInfo();
    // The sheet gets the same three changes in both rounds and only the last call differs, so a
    // difference in the document comes from accepting it and not from touching its fields.
    answerSetup = [](Vx5PageSetupSheet *sheet) {
        sheet->selectPaper(QPageSize::A5);
        sheet->landscapeButton()->setChecked(true);
        sheet->scaleField()->setValue(80);
        sheet->reject();
    };
    ASSERT_TRUE(menudriving::choose(document, menutag::file::pageSetup));
    settle();
    EXPECT_TRUE(document->printInfo() == before);
    EXPECT_FALSE(document->documentAttributes().paperSize); // nothing chosen, nothing saved
    answerSetup = [](Vx5PageSetupSheet *sheet) {
        sheet->selectPaper(QPageSize::A5);
        sheet->landscapeButton()->setChecked(true);
        sheet->scaleField()->setValue(80);
        sheet->accept();
    };
    ASSERT_TRUE(menudriving::choose(document, menutag::file::pageSetup));
    settle();
    const pageview::PrintInfo &after = document->printInfo();
    const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    // A5 is about 420 by 595 points upright, and landscape swaps the sides, so the width is
    // compared with the paper's height.
    EXPECT_NEAR(after.paperSize().width(), a5.height(), 1);
    // The next save keeps the paper and margins with the file.
    const DocumentAttributeRecord saved = document->documentAttributes();
    ASSERT_TRUE(saved.paperSize);
    EXPECT_NEAR(saved.paperSize->width(), a5.height(), 1);
    EXPECT_EQ(saved.leftMargin, after.margins().left());
    EXPECT_DOUBLE_EQ(after.scalingFactor(), 0.8);
    // The pages are the paper at 80 %: larger sheets on screen (in the layout's units), the
    // paper's size on paper.
    EXPECT_NEAR(document->pageStrip()->paperSize().width(),
                a5.height() * pageview::PrintInfo::layoutUnitsPerPoint() / 0.8, 1);
    ASSERT_TRUE(print(document));
    // On paper the scale is gone again: the page is 595 by 420 points, while the text on it is
    // smaller.
    const QSizeF printed = pdfpages::pageSize(pdf);
    EXPECT_NEAR(printed.width(), a5.height(), 1);
    EXPECT_NEAR(printed.height(), a5.width(), 1);
    EXPECT_EQ(pdfpages::pageCount(pdf), document->pageStrip()->numberOfPages());
}

TEST_F(Printing, AFirstQuestionForThePaperShowsTheWaitPanelOnce)
{
    Vx5Document *document = open("text\n", false);
    ASSERT_TRUE(document);
    // The sheet is cancelled, and the flag must be off all the same: it depends on the question
    // having been asked and not on the answer.
    answerSetup = [](Vx5PageSetupSheet *sheet) { sheet->reject(); };
    ASSERT_TRUE(menudriving::choose(document, menutag::file::pageSetup));
    EXPECT_FALSE(gShowWaitMessageForPrintInfo);
}

// The window's line is twice the paper's, so fitting it whole takes a scale of 1 / 2 = 0.5. A
// limit of 0.5 just allows that and 0 sets no bound, so both rows expect 0.5. The factory setting
// does not shrink, and a negative number or a text counts as the factory setting, so those rows
// expect 1.
TEST_F(Printing, TheAutoScaleLimitShrinksWideWindowLinesOnlyAsFarAsAllowed)
{
    struct Case
    {
        const char *name;
        QVariant limit;
        qreal fitRatio; // of a window twice as wide as the paper's line
    };
    const Case cases[] = {{"factory", QVariant(), 1.0},
                          {"half", 0.5, 2.0},
                          {"no limit", 0.0, 2.0},
                          {"negative acts as factory", -0.5, 1.0},
                          {"text acts as factory", QStringLiteral("big"), 1.0}};
    for (const Case &row : cases) {
        Vx5Document *document = open(QByteArray(400, 'x') + "\n", false);
        ASSERT_TRUE(document);
        const qreal paperLine = document->printInfo().virtualWidth(false);
        document->changeDocumentWidth(float(2 * paperLine), 0);
        // An invalid variant stands for no stored setting at all. The key has to be removed then,
        // or the value of an earlier row would still apply.
        if (row.limit.isValid())
            printSettings().setObject(settingskey::printAutoScaleLimit, row.limit);
        else
            printSettings().removeObject(settingskey::printAutoScaleLimit);
        qreal sheetScale = 0;
        // Read while the dialog is up, since the document no longer has the job once print()
        // returns.
        inspectPanel = [&](QPrintDialog *) { sheetScale = document->printJob()->sheetScale(); };
        ASSERT_TRUE(print(document)) << row.name;
        EXPECT_NEAR(sheetScale, 1.0 / row.fitRatio, 0.03) << row.name;
        document->window()->close();
        settle();
    }
}

TEST_F(Printing, SyntaxColoursReachPaperOnlyWhenThePrintAsksAndNeverTheText)
{
    // One coloring set with one rule, which colours what starts with RED. Its target pattern asks
    // for files ending in .test and the documents here end in .txt, so the set is chosen by hand
    // below and does not come from the file name.
    Vx5SyntaxColoringStore::sharedInstance().setColoringDictionary(QVariantMap{
        {"Test", QVariantMap{{languageset::targetFiles, "\\.test$"},
                             {languageset::continuousColoring, true},
                             {languageset::ruleArray,
                              QVariantList{QVariantMap{{languageset::startString, "RED"},
                                                       {languageset::endString, ""},
                                                       {languageset::exclusiveData, false},
                                                       {languageset::ignoreCase, false},
                                                       {languageset::color, "redColor"}}}}}}});
    for (const bool pageView : {false, true}) {
        for (const bool colors : {true, false}) {
            printSettings().setBool(settingskey::printSyntaxColoring, colors);
            Vx5Document *document = open("RED RED RED RED\nplain\n", pageView);
            ASSERT_TRUE(document);
            // The document is handed a menu action and finds the set by its title, so the title
            // has to be the key used in the dictionary.
            QAction set(QStringLiteral("Test"));
            document->setSyntaxColoring(&set);
            // Coloring arrives some time after the set is chosen. A print started earlier would
            // have no colours to carry and the check for red would fail for the wrong reason.
            ASSERT_TRUE(eventually([&] {
                return textView(document)->layoutManager()->temporaryAttributesAt(0).contains(
                    platform::ForegroundColorAttributeName);
            }));
            const bool edited = document->isDocumentEdited();
            const int undoSteps = document->undoManager()->undoCount();
            ASSERT_TRUE(print(document));
            // At 72 dpi a pixel is a point. Only a count above 20 means coloured text, so a few
            // stray pixels don't decide the result.
            const PaperInk ink = inkOf(pdfpages::image(pdf, 1, 72));
            EXPECT_EQ(ink.red > 20, colors) << "page view " << pageView << " colours " << colors;
            EXPECT_EQ(document->isDocumentEdited(), edited);
            EXPECT_EQ(document->undoManager()->undoCount(), undoSteps);
            // Screen colours are temporary attributes of the layout manager. Had the print written
            // them into the text storage, they would have become part of the document, so the
            // storage is checked for them and the layout manager for still having them.
            EXPECT_FALSE(document->textStorage()->attributesAt(0).contains(
                platform::ForegroundColorAttributeName));
            // The screen keeps its colours.
            EXPECT_TRUE(textView(document)->layoutManager()->temporaryAttributesAt(0).contains(
                platform::ForegroundColorAttributeName));
            document->window()->close();
            settle();
        }
    }
}

// Each row sets four print settings and says what must show on the paper. Number mode 0 follows
// the document, which shows no line numbers here, 1 never prints them and 2 always does, so only
// the last row expects any.
TEST_F(Printing, ColourModesHeaderFooterAndNumbersOnPaper)
{
    struct Case
    {
        const char *name;
        int colorMode;
        bool header;
        bool footer;
        int numberMode;
        bool filled; // the paper carries the background colour
        bool headerPrinted;
        bool footerPrinted;
        bool numbersPrinted; // the document shows none
    };
    const Case cases[] = {
        {"mode 0 fills the paper", 0, true, true, 0, true, true, true, false},
        {"mode 1 leaves it white", 1, true, true, 0, false, true, true, false},
        {"mode 2 leaves it white", 2, true, true, 0, false, true, true, false},
        {"no header", 0, false, true, 0, true, false, true, false},
        {"no footer", 0, true, false, 0, true, true, false, false},
        {"numbers never", 0, true, true, 1, true, true, true, false},
        {"numbers always", 0, true, true, 2, true, true, true, true},
    };
    for (const Case &row : cases) {
        printSettings().setInteger(settingskey::printColorMode, row.colorMode);
        printSettings().setBool(settingskey::printHeader, row.header);
        printSettings().setBool(settingskey::printFooter, row.footer);
        printSettings().setInteger(settingskey::printNumberMode, row.numberMode);
        Vx5Document *document = open(numberedLines(5).toUtf8(), true);
        ASSERT_TRUE(document);
        // Light enough to count as filled and not as dark, so the margin check below can tell it
        // from both text and white paper.
        document->setBackColor(QColor(200, 220, 255));
        ASSERT_TRUE(print(document)) << row.name;
        const QString text = pdfpages::text(pdf, 1);
        // The header carries the file name, and each row opens a file with a name of its own, so
        // the name of the current one is looked for.
        EXPECT_EQ(text.contains(fileName), row.headerPrinted) << row.name;
        EXPECT_EQ(text.contains(QStringLiteral("- 1 / 1 -")), row.footerPrinted) << row.name;
        const QImage page = pdfpages::image(pdf, 1, 36);
        // At 36 dpi a pixel is two points, so this square covers 4 to 24 points from the left
        // edge, halfway down the page. It holds 100 pixels, and more than half of them must be
        // filled.
        const QRect corner(2, page.height() / 2, 10, 10); // beside the text, in the margin
        EXPECT_EQ(inkOf(page, corner).filled > 50, row.filled) << row.name;
        EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("^\\s*1:?\\s+line 0"),
                                                   QRegularExpression::MultilineOption)),
                  row.numbersPrinted)
            << row.name << text.toStdString();
        document->window()->close();
        settle();
    }
}

TEST_F(Printing, InvisibleMarksPrintOnlyWhenAsked)
{
    int darkWithout = 0, darkWith = 0;
    for (const bool marks : {false, true}) {
        printSettings().setBool(settingskey::printInvisibles, marks);
        Vx5Document *document = open("a\t\t\tb\n\n\n\nc   d\n", true);
        ASSERT_TRUE(document);
        // The screen shows the marks in both rounds, so the print setting is the only difference
        // between the two pages.
        if (!document->showsInvisibles())
            document->toggleInvisibles();
        ASSERT_TRUE(print(document));
        // Marks may be drawn lighter than the text and then count as filled, so both classes are
        // added up. The text is the same in both rounds, and the surplus has to come from the
        // marks.
        const PaperInk ink = inkOf(pdfpages::image(pdf, 1, 72));
        (marks ? darkWith : darkWithout) = ink.dark + ink.filled;
        document->window()->close();
        settle();
    }
    EXPECT_GT(darkWith, darkWithout + 5);
}

// Printing without the dialog goes to the default printer: here the default queue of a CUPS
// server of the test's own, whose device is a socket of this test that keeps the job. The
// print runs in a child run of this program, as the CUPS library keeps the first server it
// was asked about for the life of a process.
TEST_F(Printing, WithoutTheDialogTheDefaultCupsQueueGetsThePdfWithItsPages)
{
    // The variable is set only in the child run. Without this check a child that ran this test
    // would start a child of its own.
    if (qEnvironmentVariableIsSet("VX_PRINT_CHILD_FILE"))
        GTEST_SKIP() << "the child run prints only";
    if (!PrivateCups::isInstalled())
        GTEST_SKIP() << "cupsd is not installed (scripts/setup installs cups)";
    QTcpServer listener;
    // No port is given, so the system picks a free one. The listener has to be up before the queue
    // is added, because the queue's device is this port.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    QByteArray job;
    bool jobEnded = false;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = listener.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&, socket] { job += socket->readAll(); });
        // Bytes may still wait in the socket when the other end closes, so the rest is read before
        // the job counts as complete.
        QObject::connect(socket, &QTcpSocket::disconnected, [&, socket] {
            job += socket->readAll();
            jobEnded = true;
        });
    });
    PrivateCups cups(temporaryFolder());
    if (!cups.start()) {
        // Its configuration runs jobs as lp, which only root may ask for.
        if (geteuid() != 0)
            GTEST_SKIP() << "cupsd did not start for this user: " << cups.error().toStdString();
        FAIL() << cups.error().toStdString();
    }
    ASSERT_TRUE(cups.addDefaultQueue(QStringLiteral("vellox"), listener.serverPort()))
        << cups.error().toStdString();

    const QString file = makeFile(QStringLiteral("cups.txt"), numberedLines(150).toUtf8());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set only in the child's environment, so that its CUPS library finds the private server from
    // its first question on and the default queue there is the one made above.
    environment.insert(QStringLiteral("CUPS_SERVER"), cups.socketPath());
    environment.insert(QStringLiteral("VX_PRINT_CHILD_FILE"), file);
    child.setProcessEnvironment(environment);
    // Errors and normal output arrive as one text, which holds the line with the page count and
    // also serves as the message when the child fails.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Printing.ChildPrintsItsFileWithoutTheDialog")});
    // This wait keeps the event loop turning. A blocking wait for the process would leave the
    // listener unable to accept and read the job that the server may send meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60000));
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    // Has to match the line that the child test prints at its end; the two processes share nothing
    // else about the page count.
    static const QRegularExpression pagesLine(QStringLiteral("strip pages: (\\d+)"));
    const QRegularExpressionMatch pages = pagesLine.match(output);
    ASSERT_TRUE(pages.hasMatch()) << output.toStdString();
    // The child only hands its job to the server, which may still be sending it after the child
    // has ended, so the end of the connection is waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobEnded; }, 30000));
    ASSERT_TRUE(job.startsWith("%PDF")) << job.left(40).toStdString();
    // The PDF tools read from a file, so the received bytes are saved where the other tests have
    // their output.
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(job);
    kept.close();
    EXPECT_EQ(pdfpages::pageCount(pdf), pages.captured(1).toInt());
    EXPECT_TRUE(pdfpages::text(pdf).contains(QStringLiteral("line 149")));
}

TEST_F(Printing, ChildPrintsItsFileWithoutTheDialog)
{
    // In an ordinary run the variable is missing and the test skips itself; it does its work only
    // when the queue test starts the program again with a file to print.
    const QString file = qEnvironmentVariable("VX_PRINT_CHILD_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "run by the CUPS queue test";
    Vx5Document *document = Vx5Document::openDocumentWithPath(file, nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    document->window()->show();
    ASSERT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    ASSERT_TRUE(document->pageStrip());
    document->printShowingPrintPanel(false);
    ASSERT_TRUE(eventually([document] { return !document->printJob(); }));
    EXPECT_TRUE(alertTitles().isEmpty()) << alertMessages().join(' ').toStdString();
    // The parent reads the page count from this line, so its wording and the pattern there have to
    // change together.
    std::printf("strip pages: %d\n", document->pageStrip()->numberOfPages());
}

TEST_F(Printing, UntickingTheHeaderInTheDialogsTabLeavesItOffThisPrint)
{
    Vx5Document *document = open(numberedLines(5).toUtf8(), true);
    ASSERT_TRUE(document);
    inspectPanel = [](QPrintDialog *dialog) {
        auto *tab = dialog->findChild<Vx5PrintAccessoryView *>();
        ASSERT_TRUE(tab);
        // A click sends the signals that a user's click would, whereas setting the state from code
        // would not send clicked().
        tab->chkboxHeader()->click();
    };
    ASSERT_TRUE(print(document));
    const QString text = pdfpages::text(pdf, 1);
    EXPECT_FALSE(text.contains(fileName));
    EXPECT_TRUE(text.contains(QStringLiteral("- 1 / 1 -")));
    // The tab changes the stored setting, so the header stays off for later prints too, until it
    // is ticked again.
    EXPECT_FALSE(printSettings().boolForKey(settingskey::printHeader));
}

TEST_F(Printing, ColourModeTwoPrintsColouredTextBlack)
{
    Vx5Document *document = open("red words\n", true);
    ASSERT_TRUE(document);
    document->changeForeColor(QColor(255, 0, 0));
    // The document stays the same in both rounds and only the setting changes. Mode 0 must give
    // red text and hardly any dark pixels, mode 2 dark text and hardly any red.
    for (const int mode : {0, 2}) {
        printSettings().setInteger(settingskey::printColorMode, mode);
        ASSERT_TRUE(print(document));
        const PaperInk ink = inkOf(pdfpages::image(pdf, 1, 72));
        EXPECT_EQ(ink.red > 20, mode == 0) << mode;
        EXPECT_EQ(ink.dark > 20, mode == 2) << mode;
    }
}

TEST_F(Printing, WithoutWrappingToThePaperLinesKeepTheWindowsWidth)
{
    for (const bool wraps : {true, false}) {
        printSettings().setBool(settingskey::printWrapsLines, wraps);
        Vx5Document *document = open(QByteArray(400, 'x') + "\n", false);
        ASSERT_TRUE(document);
        const qreal paperLine = document->printInfo().virtualWidth(false);
        // Half as wide again as the paper's line, so that wrapping to the paper and keeping the
        // window's width give clearly different results.
        document->changeDocumentWidth(float(1.5 * paperLine), 0);
        const qreal windowWidth = textView(document)->textContainer()->width();
        qreal printWidth = 0;
        inspectPanel = [&](QPrintDialog *) {
            // Taken from the job's own layout while the dialog is up; the width on screen is not
            // touched by the print and would prove nothing.
            printWidth = document->printJob()->layoutManager()->textContainer()->wrapWidth();
        };
        ASSERT_TRUE(print(document));
        if (wraps)
            EXPECT_NEAR(printWidth, paperLine, 1);
        else
            EXPECT_NEAR(printWidth, windowWidth - 10, 1); // the padding at both ends
        document->window()->close();
        settle();
    }
}

// A font prints at its size in points: 12-point DejaVu Sans Mono (a line is 1.164 of its size)
// gives lines 14 points apart on paper, as far apart as the layout's taken to points.
TEST_F(Printing, TextPrintsAtItsPointSize)
{
    Vx5Document *document = open(numberedLines(40).toUtf8(), false);
    ASSERT_TRUE(document);
    const QFont font = textView(document)->layoutManager()->font();
    ASSERT_EQ(font.pointSizeF(), 12);
    platform::LayoutManager *layout = textView(document)->layoutManager();
    const qreal pitch = layout->lineFragmentRectForGlyphAtIndex(8).top() -
                        layout->lineFragmentRectForGlyphAtIndex(0).top();
    ASSERT_TRUE(print(document));
    const QImage page = pdfpages::image(pdf, 1, 72); // a pixel a point
    const QMarginsF margins = document->printInfo().margins();
    // The top of each band of ink in the text area is a line's top.
    QList<int> lineTops;
    bool inInk = false;
    // Goes down the text area row by row. A row with a dark pixel in its first 200 points belongs
    // to a line, and only the step from a blank row to an inked one records a top.
    for (int y = int(margins.top()); y < page.height() - int(margins.bottom()); ++y) {
        bool ink = false;
        for (int x = int(margins.left()); x < int(margins.left()) + 200 && !ink; ++x)
            ink = page.pixelColor(x, y).lightness() < 110;
        if (ink && !inInk)
            lineTops.append(y);
        inInk = ink;
    }
    ASSERT_GE(lineTops.size(), 20);
    // The average over all the gaps evens out tops that are rounded to whole pixels: 21 tops have
    // 20 gaps between them.
    const qreal printedPitch = qreal(lineTops.last() - lineTops.first()) / (lineTops.size() - 1);
    // 12 * 1.164 is 13.97 points. The second check takes the pitch on screen to points, which must
    // come to the same.
    EXPECT_NEAR(printedPitch, 12 * 1.164, 0.6);
    EXPECT_NEAR(printedPitch, pitch / pageview::PrintInfo::layoutUnitsPerPoint(), 0.5);
}

// A Japanese file down the whole road: A4 at 80 % in page setup, a footer from the page layout
// sheet, grid paper from the ruled-paper sheet (which puts the text on pages), vertical text,
// printed through the dialog: the PDF holds the strip's pages with their footers and the grid,
// and printing left the document as it was.
TEST_F(Printing, AJapaneseFileOnVerticalGridPaperPrintsAsItsPagesShowIt)
{
    QString text;
    for (int i = 1; i <= 60; ++i)
        text += QStringLiteral("第%1行、縦書きの原稿です。\n").arg(i);
    Vx5Document *document = open(text.toUtf8(), false);
    ASSERT_TRUE(document);
    answerSetup = [](Vx5PageSetupSheet *sheet) {
        sheet->selectPaper(QPageSize::A4);
        sheet->scaleField()->setValue(80);
        sheet->accept();
    };
    ASSERT_TRUE(menudriving::choose(document, menutag::file::pageSetup));
    settle();
    // Set only after page setup is done. The hook serves both sheets opened below and tells them
    // apart by type.
    answerOtherSheet = [](QDialog *dialog) {
        if (auto *layout = qobject_cast<Vx5PageLayoutSheet *>(dialog)) {
            layout->footerTextView()->clear();
            layout->footerTextView()->insertPlainText(QStringLiteral("p."));
            // The popups act on the activated signal, which Qt sends for a user's choice and not
            // when the index is set from code, so the test emits it itself.
            layout->footerVariablePopup()->activated(1); // %page
            layout->footerTextView()->insertPlainText(QStringLiteral(" of "));
            layout->footerVariablePopup()->activated(2); // %total
            EXPECT_TRUE(layout->setClicked());
        }
        if (auto *ruled = qobject_cast<Vx5RuledPaperSheet *>(dialog)) {
            ruled->useCheckBox()->click();
            ruled->paperTypePopup()->setCurrentIndex(Vx6RuledPaper::Grid);
            emit ruled->paperTypePopup()->activated(Vx6RuledPaper::Grid);
            ruled->setClicked();
        }
    };
    ASSERT_TRUE(menudriving::choose(document, menutag::file::pageLayout));
    settle();
    ASSERT_TRUE(menudriving::choose(document, menutag::format::ruledPaper));
    settle();
    ASSERT_TRUE(document->pageStrip()) << "grid paper puts the text on pages";
    ASSERT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
    settle();
    ASSERT_TRUE(document->pageStrip()->isVertical());
    // Counted after paper, footer, grid and direction are all in place, since each of them may
    // change how many pages the text needs.
    const int pages = document->pageStrip()->numberOfPages();
    ASSERT_GE(pages, 2);
    const bool edited = document->isDocumentEdited();
    const bool undoable = document->undoManager()->canUndo();

    ASSERT_TRUE(print(document));
    EXPECT_TRUE(alertTitles().isEmpty()) << alertTitles().join(u'|').toStdString();
    ASSERT_EQ(pdfpages::pageCount(pdf), pages);
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    EXPECT_NEAR(pdfpages::pageSize(pdf).width(), a4.width(), 1);
    // The footer's words on every page (poppler reads no digits out of the CJK font the
    // ruled paper gave the text; the strip's own text of the footer has them).
    for (int page = 1; page <= pages; ++page) {
        const QString printed = pdfpages::text(pdf, page);
        EXPECT_TRUE(printed.contains(QStringLiteral("p.")) &&
                    printed.contains(QStringLiteral(" of")))
            << "footer of page " << page << ": " << printed.toStdString();
    }
    // The strip counts pages from 0 here, so page 1 is the second one and reads "p.2 of" the
    // total.
    EXPECT_EQ(document->pageStrip()->footerTextForPage(1), QStringLiteral("p.2 of %1").arg(pages));
    // The grid's rules: long straight runs of the rule colour down and across the page.
    const QImage first = pdfpages::image(pdf, 1, 72);
    // Black, grey and white have equal red, green and blue and fail both tests, so text and bare
    // paper are not taken for rules.
    const auto isRule = [&first](int x, int y) {
        const QColor pixel = first.pixelColor(x, y);
        return pixel.red() > pixel.blue() + 25 && pixel.red() > pixel.green();
    };
    // Longest unbroken run of rule pixels in one column, then in one row. The run grows by one on
    // a rule pixel and falls back to 0 at a gap, so scattered pixels stay small; at 72 dpi, 100
    // pixels are 100 points.
    int down = 0, across = 0;
    for (int x = 0; x < first.width(); ++x)
        for (int y = 0, run = 0; y < first.height(); ++y)
            down = std::max(down, run = isRule(x, y) ? run + 1 : 0);
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0, run = 0; x < first.width(); ++x)
            across = std::max(across, run = isRule(x, y) ? run + 1 : 0);
    EXPECT_GT(down, 100);
    EXPECT_GT(across, 100);
    EXPECT_EQ(document->isDocumentEdited(), edited);
    EXPECT_EQ(document->undoManager()->canUndo(), undoable);
}

// Vertical text from the page view and from the window: columns from the right edge of the
// text area, each taller than wide, and the left of the page left blank.
class VerticalPrinting : public Printing, public ::testing::WithParamInterface<bool>
{
};

TEST_P(VerticalPrinting, ColumnsRunFromTheRightOfThePage)
{
    const QString column = QStringLiteral("縦書きの文章を印刷します。");
    Vx5Document *document =
        open((column + u'\n' + column + u'\n' + column + u'\n').toUtf8(), false);
    ASSERT_TRUE(document);
    ASSERT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
    ASSERT_TRUE(document->verticalLayoutFlag());
    // The text is made vertical before page view is switched on, so the true case also covers a
    // strip that is built for text already vertical.
    if (GetParam()) {
        ASSERT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
        eventloopwaits::queuedEventsHandled();
        ASSERT_TRUE(document->pageStrip());
    }
    ASSERT_TRUE(print(document));
    EXPECT_TRUE(alertTitles().isEmpty()) << alertTitles().join(u'|').toStdString();
    EXPECT_EQ(panels, 1);
    ASSERT_EQ(pdfpages::pageCount(pdf), 1);
    const QSizeF paper = document->printInfo().paperSize();
    const QSizeF printed = pdfpages::pageSize(pdf);
    EXPECT_NEAR(printed.width(), paper.width(), 1);
    EXPECT_NEAR(printed.height(), paper.height(), 1);

    const QImage page = pdfpages::image(pdf, 1, 72); // a pixel a point
    const QMarginsF margins = document->printInfo().margins();
    // From points to whole pixels, with two pixels to spare on each side so that ink at the very
    // edge of the text area is not lost to rounding. The header and footer should stay outside it.
    const QRect textArea =
        QRectF(QPointF(margins.left(), margins.top()),
               QPointF(paper.width() - margins.right(), paper.height() - margins.bottom()))
            .toAlignedRect()
            .adjusted(-2, -2, 2, 2);
    // Three columns of 13 characters: a band at the right, far taller than wide.
    QRect ink;
    // Grows a rectangle around the dark pixels; uniting with a null rectangle gives the other one,
    // so the first pixel starts it.
    for (int y = textArea.top(); y <= textArea.bottom(); ++y)
        for (int x = textArea.left(); x <= textArea.right(); ++x)
            if (page.pixelColor(x, y).lightness() < 110)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    // Three columns must fit within 100 points of the right edge. Horizontal lines would begin at
    // the left margin and fail here as well as in the check of the shape below.
    EXPECT_GE(ink.left(), textArea.right() - 100) << "the columns start at the right";
    EXPECT_LE(ink.top(), textArea.top() + 20);
    EXPECT_GT(ink.height(), 2 * ink.width()) << "columns, not lines";
}

INSTANTIATE_TEST_SUITE_P(Views, VerticalPrinting, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "fromThePageView" : "fromTheWindow");
});

// A text whose last line feed ends the last line a page holds prints that page and no empty one
// after it.
TEST_F(Printing, ATextEndingInALineFeedAtAPagesBottomPrintsNoEmptyPage)
{
    // Opened only to learn how many lines a page holds with this font and paper. The text is
    // longer than a page, so the first one is full.
    Vx5Document *probe = open(numberedLines(200).toUtf8(), true);
    ASSERT_TRUE(probe);
    const int perPage = probe->pageStrip()->flow()->page(0).lineCount;
    ASSERT_GT(perPage, 10);
    // Exactly two full pages. If a page holds 50 lines, these are 100 lines with 100 line feeds,
    // and the last feed opens an empty line that would be the first of a third page.
    Vx5Document *document = open(numberedLines(2 * perPage).toUtf8(), true);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->pageStrip()->numberOfPages(), 2);
    ASSERT_TRUE(print(document));
    EXPECT_EQ(pdfpages::pageCount(pdf), 2);
}

namespace {

// Format ▸ Ruled Paper, the paper switched on with the type, Set.
void answerRuledPaper(std::function<void(QDialog *)> &answer, int type)
{
    // The type is captured by value, because the hook runs only when the sheet opens, long after
    // this function has returned.
    answer = [type](QDialog *dialog) {
        if (auto *ruled = qobject_cast<Vx5RuledPaperSheet *>(dialog)) {
            ruled->useCheckBox()->click();
            ruled->paperTypePopup()->setCurrentIndex(type);
            emit ruled->paperTypePopup()->activated(type);
            ruled->setClicked();
        }
    };
}

// Nine full-width characters and a line feed in each line, so that a line fills nine squares of
// the paper.
QString squareFillingText(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("原稿用紙の升目に字\n");
    return text;
}

} // namespace

TEST_F(Printing, FittedRulesReachTheBottomOfTheTextAreaOnPaper)
{
    Vx5Document *document = open(squareFillingText(80).toUtf8(), true);
    ASSERT_TRUE(document);
    answerRuledPaper(answerOtherSheet, Vx6RuledPaper::Lines);
    ASSERT_TRUE(menudriving::choose(document, menutag::format::ruledPaper));
    settle();
    // Makes sure that the sheet was really answered; otherwise the search for rules would fail
    // without telling why.
    ASSERT_TRUE(document->ruledPaper().drawRuledPaper());
    ASSERT_TRUE(print(document));
    constexpr int dpi = 144;
    const QImage page = pdfpages::image(pdf, 1, dpi);
    const double perPoint = dpi / 72.0;
    const QMarginsF margins = document->printInfo().margins();
    const QSizeF paper = document->printInfo().paperSize();
    const double textBottom = paper.height() - margins.bottom();
    // The pitch comes in layout units and is taken to points, as the margins and the paper are.
    const double pitch = document->ruledPaper().rowPitchWithVerticalFlag(false) /
                         pageview::PrintInfo::layoutUnitsPerPoint();
    const QRect area = QRectF(QPointF(margins.left(), margins.top()) * perPoint,
                              QPointF(paper.width() - margins.right(), textBottom) * perPoint)
                           .toAlignedRect();
    // Only the text area is searched, so positions count from its top; that is why area.top() is
    // added again below.
    const QList<int> rules = ruledpaperink::rulesAcross(page.copy(area));
    ASSERT_GT(rules.size(), 20);
    // If the last rule lay more than one pitch above the bottom, another would have fitted in
    // between. One point is allowed for rounding.
    EXPECT_GT((area.top() + rules.last()) / perPoint, textBottom - pitch - 1);
}

TEST_F(Printing, VerticalTextOnBoxesPrintsOneCharacterInEachBox)
{
    Vx5Document *document = open(squareFillingText(12).toUtf8(), true);
    ASSERT_TRUE(document);
    ASSERT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
    settle();
    answerRuledPaper(answerOtherSheet, Vx6RuledPaper::Boxes);
    ASSERT_TRUE(menudriving::choose(document, menutag::format::ruledPaper));
    settle();
    ASSERT_TRUE(print(document));
    constexpr int dpi = 288;
    const QImage page = pdfpages::image(pdf, 1, dpi);
    const double perPoint = dpi / 72.0;
    // Pixels for one layout unit: 288 dpi is 4 pixels a point, and with 96 / 72 units to a point
    // that makes 3 pixels a unit.
    const double perUnit = perPoint / pageview::PrintInfo::layoutUnitsPerPoint();
    const Vx6RuledPaper paper = document->ruledPaper();
    const double pitch = paper.rowPitchWithVerticalFlag(true) * perUnit;
    const double box = paper.cellSizeWithVerticalFlag(true).width() * perUnit;
    const QMarginsF margins = document->printInfo().margins();
    const double right = (document->printInfo().paperSize().width() - margins.right()) * perPoint;
    // Cuts out the first three columns, counted from the right margin, and their first six boxes,
    // with a few pixels to spare. There are twelve lines of nine characters, so the boxes in this
    // cut have text to show.
    const QRect start =
        QRectF(right - 3 * pitch, margins.top() * perPoint - 4, 3 * pitch + 4, 6 * box + 12)
            .toAlignedRect();
    // The check for one character in each box works along rows, so the cut-out columns are turned
    // into rows first.
    const QImage turned = ruledpaperink::rowsLeftToRight(page.copy(start), true);
    ruledpaperink::expectOneCharacterInEachBox(turned, box, 2);
}

} // namespace
