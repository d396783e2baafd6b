// The per-file records of documents on real files: built from one document, written beside its
// file, tested for validity and applied to the document that opens the file next.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Anchor.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentFileWriter.h"
#include "fileio/PathHelpers.h"
#include "fileio/ResourceForkAttributes.h"
#include "platform/UserDefaults.h"
#include "support/FileTestHelpers.h"
#include "support/PlainDocumentFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6FileDrawer.h"
#include "windows/Vx6FileDrawerView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QFileInfo>
#include <QTest>

#include <functional>

using platform::NotFound;
using platform::Range;

namespace {

// Stores attribute records with files, opens the files and checks which values reach the document,
// then checks what a document gives back for saving. OtherAttributeRecord carries view settings
// and bookmarks along with the digest and date that decide whether the records still fit;
// DocumentAttributeRecord carries zoom, page values and document information, and is taken only
// together with a valid first record. The order is fixed: write the file, derive digest and date
// from it, store the records, then open. Text ranges are a start and a length in the decoded text,
// not in the file's bytes.
const QByteArray kRecordedText = "first line\nsecond line\nthird line\n";

// Runs the focused view's idle tick until its queued selection has been applied.
bool appliedSelection(Vx5Document *document, Range expected)
{
    // qWaitFor handles events between its calls of the lambda, so the view is fetched anew in each
    // round. The pending request is tested as well as the range, because the view might already
    // have the expected range by chance while a request is still waiting.
    return QTest::qWaitFor(
        [&] {
            auto *view = document->splitView()->focusTextView();
            view->spendTime();
            return !view->hasSelectionChangeRequest() && view->selectedRange() == expected;
        },
        3000);
}

} // namespace

class DocumentRecords : public PlainDocumentFixture
{
protected:
    // Writes the records into the file's fork as the editor would have saved them; the digest
    // and the date are the test's to choose.
    static void storeRecords(const QString &path, OtherAttributeRecord other,
                             const std::optional<DocumentAttributeRecord> &document = {})
    {
        // The save functions return something that tests true on failure. A failed ASSERT leaves
        // only this helper, and the calling test carries on.
        ASSERT_FALSE(ResourceForkAttributes::saveOtherAttribute(path, other));
        if (document) {
            ASSERT_FALSE(ResourceForkAttributes::saveDocumentAttribute(path, *document));
        }
    }

    // Taken over the raw bytes, so a change of encoding or line endings alone gives another
    // digest.
    static QString digestOf(const QString &path) { return digestMD5For(filetest::readBytes(path)); }
    static QDateTime dateOf(const QString &path) { return QFileInfo(path).lastModified(); }

    // A record that is valid for the file by its digest.
    static OtherAttributeRecord validRecordFor(const QString &path)
    {
        OtherAttributeRecord record;
        record.md5Digest = digestOf(path);
        record.savedDate = dateOf(path);
        return record;
    }
};

// --- records built from one document, applied to the next

struct SettingsCase
{
    const char *name;
    std::function<void(Vx5Document &)> change;
    std::function<bool(const Vx5Document &)> holds;
};

TEST_F(DocumentRecords, ViewSettingsBuiltFromOneDocumentApplyToTheNext)
{
    // A new row needs a value that differs from the default, or its check would pass on a document
    // to which no record was applied.
    const SettingsCase cases[] = {
        {"tab width", [](Vx5Document &d) { d.setTabWidth(41); },
         [](const Vx5Document &d) { return d.tabWidth() == 41; }},
        {"invisibles", [](Vx5Document &d) { d.setShowsInvisibles(0x25); },
         [](const Vx5Document &d) { return d.showsInvisibles() == 0x25; }},
        {"narrow line numbers", [](Vx5Document &d) { d.showNumbersInNarrow(); },
         [](const Vx5Document &d) { return d.lineNumberVisible() && d.lineNumberWidth() == 24; }},
        {"word wrapping", [](Vx5Document &d) { d.setWordWrappingMode(2); },
         [](const Vx5Document &d) { return d.wordWrappingMode() == 2; }},
        {"auto indent", [](Vx5Document &d) { d.toggleAutoIndent(); },
         [](const Vx5Document &d) {
             // A toggle has no fixed outcome, so the row asks that the document differ from the
             // default it would otherwise start with.
             return d.autoIndent() !=
                    platform::UserDefaults::standard().boolForKey(QStringLiteral("Vx5AutoIndent"));
         }},
        {"spaces for tab", [](Vx5Document &d) { d.setSpacesForTab(true); },
         [](const Vx5Document &d) { return d.spacesForTab(); }},
        {"colours",
         [](Vx5Document &d) {
             d.setForeColor(QColor(1, 2, 3));
             d.setBackColor(QColor(250, 240, 230));
         },
         [](const Vx5Document &d) {
             return d.foreColor() == QColor(1, 2, 3) && d.backColor() == QColor(250, 240, 230);
         }},
        {"ruler", [](Vx5Document &d) { d.setRulerVisible(true); },
         [](const Vx5Document &d) { return d.rulerVisible(); }},
        {"read only", [](Vx5Document &d) { d.setEditable(false); },
         [](const Vx5Document &d) { return !d.isEditable(); }},
        {"hyphenation", [](Vx5Document &d) { d.setHyphenationFactor(0.5f); },
         [](const Vx5Document &d) { return d.hyphenationFactor() == 0.5f; }},
        {"document width", [](Vx5Document &d) { d.setDocWidth(333); },
         [](const Vx5Document &d) { return d.docWidth() == 333; }},
    };
    for (const SettingsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            makeFile(QStringLiteral("%1.txt").arg(QString::fromLatin1(c.name)), kRecordedText);
        Vx5Document *source = Vx5Document::openUntitled(false, nullptr);
        c.change(*source);
        // Makes sure that the change took hold at the source, so a failure further down points at
        // the records.
        EXPECT_TRUE(c.holds(*source));
        OtherAttributeRecord other = source->otherAttributes();
        // The source never read this file, so its own digest would not match; with the file's
        // digest put in, the record is accepted at open.
        other.md5Digest = digestOf(path);
        storeRecords(path, other, source->documentAttributes());

        Vx5Document *opened = open(path);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(c.holds(*opened));
    }
}

TEST_F(DocumentRecords, ZoomOrientationAndDocumentInformationApply)
{
    const QString path = makeFile(QStringLiteral("info.txt"), kRecordedText);
    DocumentAttributeRecord document;
    document.viewZoom = 200;
    document.textOrientation = 1;
    document.author = QString::fromUtf8("作者");
    document.keywords = QStringList{QStringLiteral("one"), QStringLiteral("two")};
    // The zoom and the information are accepted on the strength of the other record, so a valid
    // one has to be stored with them.
    storeRecords(path, validRecordFor(path), document);
    Vx5Document *opened = open(path);
    ASSERT_TRUE(opened);
    // The stored zoom runs opposite to the factor, which is 100 / viewZoom: 200 gives 0.5, and the
    // 400 used further down gives 0.25.
    EXPECT_EQ(opened->scaleFactor(), 0.5f);
    EXPECT_TRUE(opened->verticalLayoutFlag());
    EXPECT_EQ(opened->settings().author, QString::fromUtf8("作者"));
    // Stored as a list but held as one string joined with spaces; the way back below splits it
    // again.
    EXPECT_EQ(opened->settings().keywords, QStringLiteral("one two"));
    EXPECT_FALSE(opened->openDocumentAttribute()); // released once applied

    // The opened record has been released by now, so these values come from the document itself: a
    // factor of 0.5 turns back into 200.
    const DocumentAttributeRecord back = opened->documentAttributes();
    EXPECT_EQ(back.viewZoom, 200.0);
    EXPECT_EQ(back.keywords, document.keywords);
}

// --- the validity rule at open

struct ValidityCase
{
    const char *name;
    enum { Equal, Different, None } digest;
    std::optional<int> savedSecondsBeforeFile; // nullopt: no save date
    bool applied;
};

TEST_F(DocumentRecords, OpenAppliesOnlyARecordThatStillDescribesTheFile)
{
    // A digest decides alone where there is one: an equal one accepts a record an hour old, and a
    // different one refuses it even at the same date. Without a digest the two dates must lie less
    // than 10 seconds apart in either direction, so 5 and -5 pass while 10 and 11 fail. With
    // neither, nothing is applied.
    const ValidityCase cases[] = {
        {"equal digest, old date", ValidityCase::Equal, 3600, true},
        {"different digest, same date", ValidityCase::Different, 0, false},
        {"no digest, 5 s apart", ValidityCase::None, 5, true},
        {"no digest, 5 s ahead", ValidityCase::None, -5, true},
        {"no digest, 11 s apart", ValidityCase::None, 11, false},
        {"no digest, exactly 10 s", ValidityCase::None, 10, false},
        {"no digest, no date", ValidityCase::None, std::nullopt, false},
    };
    for (const ValidityCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            makeFile(QStringLiteral("%1.txt").arg(QString::fromLatin1(c.name)), kRecordedText);
        OtherAttributeRecord other;
        // Serves as the marker: a width of 77 after opening means that the record was applied.
        other.tabWidth = 77;
        if (c.digest == ValidityCase::Equal)
            other.md5Digest = digestOf(path);
        else if (c.digest == ValidityCase::Different)
            other.md5Digest = QStringLiteral("0123456789abcdef0123456789abcdef");
        // The sign is turned round, since the field counts seconds before the file's date: 5 gives
        // addSecs(-5), and -5 gives addSecs(5), a save date later than the file.
        if (c.savedSecondsBeforeFile)
            other.savedDate = dateOf(path).addSecs(-*c.savedSecondsBeforeFile);
        DocumentAttributeRecord document;
        document.viewZoom = 400;
        storeRecords(path, other, document);

        Vx5Document *opened = open(path);
        ASSERT_TRUE(opened);
        // Compares two truth values, so the same line checks acceptance in some rows and refusal
        // in others.
        EXPECT_EQ(opened->tabWidth() == 77, c.applied);
        EXPECT_EQ(opened->scaleFactor() == 0.25f, c.applied); // taken only with a valid pair
        EXPECT_EQ(opened->openOtherAttribute().has_value(), c.applied);
    }
}

// --- bookmarks

class DocumentBookmarks : public DocumentRecords
{
protected:
    // A file whose record holds one bookmark over "second" and was saved `secondsAgo` before
    // the file's date.
    QString fileWithBookmark(const QString &name, int secondsAgo)
    {
        const QString path = makeFile(name, kRecordedText);
        auto root = Vx5BookMark::makeRoot();
        // "first line" and its line break take 11 characters, so "second" is at 11 with length 6.
        // The identifier 42.5 is what the tests later look the bookmark up by.
        root->addChildBookMark(
            std::make_unique<Vx5BookMark>(42.5, QStringLiteral("second"), Range{11, 6}));
        OtherAttributeRecord other = validRecordFor(path);
        // Only the date moves. The digest still matches, so the record as a whole stays valid and
        // the age affects just the bookmarks.
        other.savedDate = dateOf(path).addSecs(-secondsAgo);
        other.rootBookMark = root->toArchive();
        storeRecords(path, other);
        return path;
    }
};

TEST_F(DocumentBookmarks, ModifiedFileAsksAndEachAnswerDoesWhatItSays)
{
    const QString question = QStringLiteral(
        "Saved Bookmarks may not match correct locations because this File has been modified "
        "with other than Vellox.");
    struct Case
    {
        int answer;
        int children;
        Range anchor;
    } cases[] = {{0, 0, {NotFound, 0}}, {1, 1, {11, 6}}}; // Clear Bookmarks, Restore Bookmarks
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        const QString path = fileWithBookmark(QStringLiteral("asked%1.txt").arg(c.answer), 60);
        // The alert comes up inside open(), so its answer has to be waiting beforehand.
        answerAlerts({c.answer});
        Vx5Document *opened = open(path);
        ASSERT_TRUE(opened);
        // The titles pile up over both passes: one question after answer 0, two after answer 1.
        EXPECT_EQ(alertTitles().count(question), c.answer + 1);
        // Clearing removes the children but leaves the root in place with its name.
        EXPECT_EQ(opened->rootBookMark()->childCount(), c.children);
        EXPECT_EQ(opened->rootBookMark()->displayName(), QStringLiteral("root bookmark"));
        EXPECT_EQ(opened->findRangeOfBookMark(42.5), c.anchor);
    }
}

TEST_F(DocumentBookmarks, FileSavedWithinTenSecondsRestoresWithoutAsking)
{
    // Exactly 10 seconds still counts as recent for bookmarks, unlike the date rule for a record
    // without a digest, which refuses 10.
    const QString path = fileWithBookmark(QStringLiteral("recent.txt"), 10);
    Vx5Document *opened = open(path);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_EQ(opened->findRangeOfBookMark(42.5), (Range{11, 6}));
    // Putting bookmarks back into the text at open must not count as an edit by the user.
    EXPECT_FALSE(opened->isDocumentEdited());
}

// --- save and reopen

// Shift_JIS with CR LF: after an edit, a save and a reopen the bytes are the old ones plus the
// edit, and the selection, the scroll position, the bookmarks and the links are back.
// The whole road: a Shift_JIS file with CR LF opened, edited by typing, saved with the Save
// command, closed and opened again.
TEST_F(DocumentRecords, SavedRecordsBringSelectionScrollBookmarksAndLinksBack)
{
    // Two bytes decode to one character, so byte offsets and text positions drift apart in this
    // file. A piece such as "行 1" is three characters long.
    const QByteArray line = "\x8d\x73 "; // "行 " in Shift_JIS
    QByteArray bytes;
    for (int i = 0; i < 200; ++i)
        bytes += line + QByteArray::number(i) + "\r\n";
    const QString path = makeFile(QStringLiteral("round trip.txt"), bytes);
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    ASSERT_EQ(numberOf(document->openLineEndings()), 2);
    const platform::StringEncoding encoding = document->openNSEncoding();
    const qsizetype second = document->string().indexOf(QString::fromUtf8("行 1\n"));
    const qsizetype third = document->string().indexOf(QString::fromUtf8("行 2\n"));
    document->setTabWidth(56);
    // The anchor ties the bookmark to the text: it moves along with edits, and the bookmark's
    // range is brought up to date from it when the records are built. Both must carry the same
    // identifier, here 7.25.
    document->textStorage()->addAttribute({second, 3}, Vx5Anchor::attributeName(),
                                          Vx5Anchor{7.25, QString::fromUtf8("行 1")}.toVariant());
    document->rootBookMark()->addChildBookMark(
        std::make_unique<Vx5BookMark>(7.25, QString::fromUtf8("行 1"), Range{second, 3}));
    Vx5LinkBookMark link;
    link.markName = QString::fromUtf8("行 1");
    link.identifier = 7.25;
    link.range = {third, 3};
    document->setLinkBookMarks({link});
    auto *view = document->splitView()->focusTextView();
    view->setFocus();
    view->setSelectedRange({0, 0});
    // With the Return below this puts four characters at the start, so every later position shifts
    // by 4; the expected ranges after reopening are therefore second + 4 and third + 4.
    QTest::keyClicks(view, QStringLiteral("NEW"));
    QTest::keyClick(view, Qt::Key_Return); // moves both
    ASSERT_TRUE(document->string().startsWith(QStringLiteral("NEW\n")));
    // Position 400 falls on "行 81", far enough down that the view has to scroll.
    view->setSelectedRange({400, 12});
    view->scrollRangeToVisible({400, 12});
    const QPointF scroll = document->currentScrollPosition();
    // A position of 0 would look restored on reopening even if it had never been stored.
    ASSERT_GT(scroll.y(), 0);
    bool saved = false;
    document->saveDocument(false, true, false, [&](bool ok) { saved = ok; });
    // Relies on the callback having run before saveDocument returns; a later call would leave
    // saved false here.
    ASSERT_TRUE(saved) << alertTitles().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(document->isDocumentEdited());
    // The typed line break is written as CR LF like the rest of the file, and the old bytes follow
    // unchanged.
    EXPECT_EQ(filetest::readBytes(path), "NEW\r\n" + bytes);
    // Copied before close(), after which the document may no longer be used.
    const QString digest = document->md5DigestString();
    document->close();
    settle();

    Vx5Document *reopened = open(path);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_EQ(reopened->openNSEncoding(), encoding);
    EXPECT_EQ(numberOf(reopened->openLineEndings()), 2);
    EXPECT_EQ(reopened->tabWidth(), 56);
    // These two are the values taken over from the record; whether the view really follows them is
    // checked next, after its idle ticks.
    EXPECT_EQ(reopened->initialSelectedRange(), (Range{400, 12}));
    EXPECT_EQ(reopened->initialScrollPosition(), scroll);
    EXPECT_TRUE(appliedSelection(reopened, {400, 12}));
    // The selection is then kept in view, which may move the position by about a line.
    EXPECT_NEAR(reopened->currentScrollPosition().y(), scroll.y(), 24);
    // Fatal, because childAt(0) below needs a child to exist.
    ASSERT_EQ(reopened->rootBookMark()->childCount(), 1);
    // The range is checked in two places: here as stored in the bookmark, and below as found
    // through its anchor in the text.
    EXPECT_EQ(reopened->rootBookMark()->childAt(0)->range(), (Range{second + 4, 3}));
    EXPECT_EQ(reopened->findRangeOfBookMark(7.25), (Range{second + 4, 3}));
    const QList<Vx5LinkBookMark> links = reopened->linkBookMarkArray();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].range, (Range{third + 4, 3}));
    EXPECT_EQ(reopened->md5DigestString(), digest);
}

TEST_F(DocumentRecords, AttachingRecordsChangesNothingOnTheDocument)
{
    const QString path = makeFile(QStringLiteral("still.txt"), kRecordedText);
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    document->rootBookMark()->addChildBookMark(
        std::make_unique<Vx5BookMark>(3, QStringLiteral("gone"), Range{0, 5})); // no anchor
    SaveRequest request;
    request.documentType = -7;
    // Building the records looks up the bookmarks' ranges by their anchors. Done on the live tree,
    // that would wipe out the {0, 5} of this bookmark, so the document's own copy is checked
    // first.
    document->attachAttributeRecords(request);
    ASSERT_TRUE(request.otherAttributes && request.documentAttributes);
    EXPECT_EQ(document->rootBookMark()->childAt(0)->range(), (Range{0, 5}));
    const auto archived = Vx5BookMark::fromArchive(*request.otherAttributes->rootBookMark);
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->childAt(0)->range(), (Range{NotFound, 0})); // refreshed in the copy only
    EXPECT_EQ(request.otherAttributes->md5Digest, document->md5DigestString());
    EXPECT_FALSE(document->isDocumentEdited());

    // The request still holds the record from the first call, so with the setting off
    // attachAttributeRecords has to remove it and not merely skip filling it in.
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5AttachOtherAttributes"), false);
    request.documentType = -2; // RTF
    document->attachAttributeRecords(request);
    EXPECT_FALSE(request.otherAttributes);
}

TEST_F(DocumentRecords, StoredWindowSizeAppliesOnlyToAWindowOfItsOwn)
{
    const QString first = makeFile(QStringLiteral("first.txt"), kRecordedText);
    const QString second = makeFile(QStringLiteral("second.txt"), kRecordedText);
    for (const QString &path : {first, second}) {
        DocumentAttributeRecord document;
        // The sizes differ, so it shows if the second file's record resizes the window it is
        // opened into.
        document.viewSize = path == first ? QSizeF(640, 480) : QSizeF(900, 700);
        OtherAttributeRecord other = validRecordFor(path);
        other.windowOrigin = QPointF(33, 44);
        storeRecords(path, other, document);
    }
    Vx5Document *a = open(first);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->window()->size(), QSize(640, 480));
    EXPECT_EQ(a->initialWindowFrame().topLeft(), QPoint(33, 44));
    EXPECT_EQ(a->window()->pos(), QPoint(33, 44));
    // Passing the controller of a puts the second file into the same window as another tab, where
    // its stored 900 by 700 must have no effect.
    Vx5Document *b =
        Vx5DocumentController::sharedDocumentController()->openFile(second, a->windowController());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->window(), a->window());
    EXPECT_EQ(a->window()->size(), QSize(640, 480));
}

TEST_F(DocumentRecords, AStoredFolderOpensTheWindowsFileDrawerOnIt)
{
    const QString path = makeFile(QStringLiteral("with drawer.txt"), kRecordedText);
    const QString folder = QFileInfo(path).absolutePath();
    OtherAttributeRecord other = validRecordFor(path);
    other.fileDrawerPath = folder;
    storeRecords(path, other);

    Vx5Document *opened = open(path);
    // The drawer is opened only when opening finishes, so looking at it right after open() would
    // be too early.
    ASSERT_TRUE(opened && waitUntilOpened({opened}));
    Vx6FileDrawerView *files = opened->windowController()->fileDrawerView(false);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->drawer()->state(), DrawerDock::Open);
    EXPECT_EQ(files->rootPath(), folder);
}

TEST_F(DocumentRecords, ValuesWithoutTheirSubsystemYetTravelBackIntoTheNextSave)
{
    const QString path = makeFile(QStringLiteral("carried.txt"), kRecordedText);
    OtherAttributeRecord other = validRecordFor(path);
    other.toolbarVisible = false;
    other.drawerState = 2;
    other.fileDrawerPath = QStringLiteral("/some/folder");
    // Arbitrary bytes and not real archives: they must come back unchanged, even though nothing
    // could be decoded from them.
    other.header = QByteArray("archived header");
    other.ruledPaper2 = QByteArray("archived ruled paper");
    other.printScaleFactor = 0.75;
    DocumentAttributeRecord document;
    document.paperSize = QSizeF(595, 842);
    document.leftMargin = 36;
    storeRecords(path, other, document);

    Vx5Document *opened = open(path);
    ASSERT_TRUE(opened);
    // Read before the wait below, while the drawer values are still requests that have not been
    // carried out.
    EXPECT_EQ(opened->requestToShowDrawer(), 2);
    EXPECT_EQ(opened->requestToFileDrawer(), QStringLiteral("/some/folder"));
    // The drawer request is carried out when opening finishes; a save records the drawer.
    ASSERT_TRUE(waitUntilOpened({opened}));
    const OtherAttributeRecord back = opened->otherAttributes();
    EXPECT_EQ(back.toolbarVisible, false);
    EXPECT_EQ(back.drawerState, 2);
    EXPECT_EQ(back.fileDrawerPath, QStringLiteral("/some/folder"));
    EXPECT_EQ(back.header, QByteArray("archived header"));
    EXPECT_EQ(back.ruledPaper2, QByteArray("archived ruled paper"));
    EXPECT_EQ(back.printScaleFactor, 0.75);
    // The page values go the same way through the second record.
    const DocumentAttributeRecord backDocument = opened->documentAttributes();
    EXPECT_EQ(backDocument.paperSize, QSizeF(595, 842));
    EXPECT_EQ(backDocument.leftMargin, 36.0);
}
