// Save As into another format on the real save panel, as a user does it: the format chosen in
// the panel's pop-up renames the file in the name field, the question about replacing names the
// file that will be written, that file is written in the format, and nothing else in the folder
// changes. A text with pictures is offered only the formats that keep them.
#include "SaveRoadFixture.h"

#include "document/SaveFormatTags.h"
#include "document/Vx5SavePanel.h"
#include "document/Vx5SaveRTFDAccessoryView.h"
#include "document/Vx5SaveRichAccessoryView.h"
#include "fileio/DocumentTypes.h"
#include "names/Vx5MenuTags.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QProcess>
#include <QPushButton>

using filetest::readBytes;
using filetest::writeBytes;
using namespace SaveFormatTags;

namespace {

// Save As moves the document to the file it writes, and the format rows wait for that new name.
// Save To leaves the document with its own file, which the picture test needs to find docx
// preselected on every pass.
constexpr int kSaveAsItem = menutag::file::saveAs;
constexpr int kSaveToItem = menutag::file::saveTo;
constexpr int kMakePlainOrRichItem = menutag::format::makePlainOrRichText;

// The picture is encoded at run time. Its 12 by 8 pixels are repeated as \picw12 and \pich8 in the
// RTF below, so the two must be changed together.
QByteArray pngBytes()
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// RTF carries picture data as hexadecimal digits, hence toHex. A document opened from this text
// gets the package accessory, with RTFD and web archive, instead of the rich one.
QByteArray rtfWithPicture()
{
    return "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Before the picture "
           "{\\pict\\pngblip\\picw12\\pich8 " +
           pngBytes().toHex() + "} after it.}";
}

// Every file under the folder with its bytes, by its path inside the folder.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    // A QMap is ordered by key, so two snapshots compare equal whatever order the folder was
    // walked in.
    QMap<QString, QByteArray> contents;
    // Hidden and system files are included so that a stray temporary or backup file shows up as a
    // difference. Subfolders are walked so that the inside of a package counts too, as
    // "t2.rtfd/TXT.rtf".
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString file = walk.next();
        contents.insert(QDir(folder).relativeFilePath(file), readBytes(file));
    }
    return contents;
}

// What is left once every file of the written document is taken out.
QMap<QString, QByteArray> without(QMap<QString, QByteArray> contents, const QString &written)
{
    // The map is taken by value, so the caller's snapshot stays whole. erase returns the next
    // entry, which is why the iterator advances only when an entry is kept. The slash in the
    // prefix takes out "t2.rtfd/TXT.rtf" but would leave a neighbour called "t2.rtfd2".
    for (auto it = contents.begin(); it != contents.end();) {
        if (*it == written || it.key() == written || it.key().startsWith(written + u'/'))
            it = contents.erase(it);
        else
            ++it;
    }
    return contents;
}

// A zip file opens with these four bytes. Entry names are stored uncompressed, so a part's name
// can be found in the raw bytes without unpacking; the same goes for the OpenDocument type, which
// the format keeps in an uncompressed entry.
bool isZipWith(const QByteArray &bytes, const QByteArray &part)
{
    return bytes.startsWith("PK\x03\x04") && bytes.contains(part);
}

} // namespace

// Works the real panel through its own widgets. openPanel returns once the file list matches the
// folder, chooseFormat and clickSave act as the user would and let the event loop settle, and
// replaceQuestions reads back what was asked. Answers to alerts must be queued before clickSave.
class SaveAsFormatChange : public SaveRoadFixture
{
protected:
    void SetUp() override
    {
        SaveRoadFixture::SetUp();
        Vx5Document::setSavePanelResponder(nullptr); // the real panel
        defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    }

    // Chooses the menu item and waits for the panel; its file list has read the folder.
    Vx5SavePanel *openPanel(Vx5Document *document, int item)
    {
        // EXPECT is used because the ASSERT macros need a function returning void. The caller has
        // to assert the returned pointer instead.
        EXPECT_TRUE(chooseMenuItem(document, item));
        Vx5SavePanel *panel = nullptr;
        // The panel may appear only after the menu action has returned, so it is looked up afresh
        // on each try.
        EXPECT_TRUE(eventually([&] {
            panel = document->window()->findChild<Vx5SavePanel *>();
            return panel && panel->isVisible();
        }));
        if (!panel)
            return nullptr;
        // A document made rich from plain text is untitled: the user goes to its folder.
        if (QFileInfo(panel->directory().path()) != QFileInfo(temporaryFolder()))
            panel->setDirectory(temporaryFolder());
        // The rows are compared with the entries counted on disk, since the list may fill some
        // time after the panel shows. Without the wait a test could act on a half-read folder.
        auto *list = panel->findChild<QListView *>(QStringLiteral("listView"));
        const int files = int(filetest::entries(temporaryFolder()).size());
        EXPECT_TRUE(list &&
                    eventually([&] { return list->model()->rowCount(list->rootIndex()) == files; }))
            << "the panel's list never showed the folder";
        settle();
        return panel;
    }

    static QLineEdit *nameField(Vx5SavePanel *panel)
    {
        return panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    }

    // The document decides which accessory the panel carries: the rich one, or the package one for
    // text with pictures. Null means that neither is there.
    static QComboBox *formatPopUp(Vx5SavePanel *panel)
    {
        if (auto *rich = panel->findChild<Vx5SaveRichAccessoryView *>())
            return rich->popupDocFormat();
        auto *package = panel->findChild<Vx5SaveRTFDAccessoryView *>();
        return package ? package->popupDocFormat() : nullptr;
    }

    // A choice in the open pop-up, as the mouse makes it.
    static void chooseFormat(Vx5SavePanel *panel, int tag)
    {
        QComboBox *popUp = formatPopUp(panel);
        ASSERT_TRUE(popUp);
        const int index = popUp->findData(tag);
        ASSERT_GE(index, 0) << tag;
        // A mouse click would take the focus away from the name field, so the focus moves first
        // and the field sees its focus-out before the format changes.
        popUp->setFocus();
        popUp->setCurrentIndex(index);
        emit popUp->activated(index);
        settle();
    }

    static void clickSave(Vx5SavePanel *panel)
    {
        auto *buttons = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(buttons);
        // The button is picked by its role, so its wording does not matter. It must be enabled,
        // because click() does nothing on a disabled button and the test would only fail later,
        // for a less obvious reason.
        for (QAbstractButton *button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                ASSERT_TRUE(button->isEnabled());
                button->click();
                settle();
                return;
            }
        }
        FAIL() << "no Save button";
    }

    // Keeps only the questions about replacing a file. The question about converting to plain text
    // goes through the same alerts and would otherwise be counted here.
    QStringList replaceQuestions() const
    {
        QStringList asked;
        for (const platform::AlertSpec &spec : alerts) {
            if (spec.title.contains(QStringLiteral("already exists")))
                asked.append(spec.title);
        }
        return asked;
    }
};

// --- each format change, with and without a file of the new name beside the document

struct FormatChange
{
    const char *label;
    const char *source;       // the document's file
    QByteArray (*contents)(); // its bytes
    bool makeRichFirst;       // Format > Make Rich Text before Save As
    std::vector<int> choices; // the pop-up items chosen in turn (none: the preselected one)
    const char *written;      // the name the field shows, and the file written
    // Takes a path and not bytes, because a written RTFD document is a folder.
    bool (*isWrittenKind)(const QString &path);
    bool fileOfNewNameExists;
};

// GoogleTest finds this function by its name and prints the label in failure messages instead of a
// raw dump of the struct.
void PrintTo(const FormatChange &change, std::ostream *out)
{
    *out << change.label;
}

class SaveAsFormatChangeRows : public SaveAsFormatChange,
                               public ::testing::WithParamInterface<FormatChange>
{
};

namespace {
// The word "bold" is a styled run of its own. The HTML check looks for that word, and the plain
// text check expects the sentence to join up again as "Hello bold world."
QByteArray styledRtf()
{
    return "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Hello {\\b bold} world.}";
}
QByteArray plainText()
{
    return "Hello plain world.\n";
}
bool isOdt(const QString &path)
{
    return isZipWith(readBytes(path), "application/vnd.oasis.opendocument.text");
}
bool isDocx(const QString &path)
{
    return isZipWith(readBytes(path), "word/document.xml");
}
bool isHtml(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    return bytes.startsWith("<!DOCTYPE html") && bytes.contains("bold");
}
// An exact match: the braces and control words must be gone, and no line end may be added.
bool isPlainHello(const QString &path)
{
    return readBytes(path) == "Hello bold world.";
}
bool isRtf(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    return bytes.startsWith("{\\rtf1") && bytes.contains("Hello plain world.");
}
// At least three entries are required, TXT.rtf and two more, so a package written without its
// picture does not pass. Neither does the old package left in place, which holds TXT.rtf alone.
bool isRtfd(const QString &path)
{
    const QByteArray rtf = readBytes(path + QStringLiteral("/TXT.rtf"));
    return QFileInfo(path).isDir() && rtf.startsWith("{\\rtf1") &&
           rtf.contains("Before the picture") && filetest::entries(path).size() >= 3;
}
bool isWebArchive(const QString &path)
{
    // The signature at the start of every binary property list of this version, the form a web
    // archive is saved in.
    return readBytes(path).startsWith("bplist00");
}

// Each change becomes two rows, without and with a file of the new name, so the seven changes give
// fourteen tests.
std::vector<FormatChange> formatChanges()
{
    const std::vector<FormatChange> changes = {
        {"RtfToOdt", "t2.rtf", styledRtf, false, {RichOpenDocument}, "t2.odt", isOdt},
        {"RtfToDocx", "t2.rtf", styledRtf, false, {RichOfficeOpenXML}, "t2.docx", isDocx},
        {"RtfToHtml", "t2.rtf", styledRtf, false, {RichHTML}, "t2.html", isHtml},
        {"RtfToPlainText", "t2.rtf", styledRtf, false, {RichPlainText}, "t2.txt", isPlainHello},
        {"PlainMadeRichToRtf", "t2.txt", plainText, true, {}, "t2.rtf", isRtf},
        {"RtfWithPictureToRtfd",
         "t2.rtf",
         rtfWithPicture,
         false,
         {PackageWebArchive, PackageRTFD},
         "t2.rtfd",
         isRtfd},
        {"RtfWithPictureToWebArchive",
         "t2.rtf",
         rtfWithPicture,
         false,
         {PackageWebArchive},
         "t2.webarchive",
         isWebArchive},
    };
    std::vector<FormatChange> rows;
    // Copied by value, since the source list is const and the last field is set differently for
    // each of the two rows.
    for (FormatChange change : changes) {
        change.fileOfNewNameExists = false;
        rows.push_back(change);
        change.fileOfNewNameExists = true;
        rows.push_back(change);
    }
    return rows;
}
} // namespace

// Follows one Save As from the menu to the folder: the name in the field, the question about
// replacing, the kind of file written, and everything else left byte for byte as it was.
TEST_P(SaveAsFormatChangeRows, NameFieldQuestionAndFileFollowTheFormat)
{
    const FormatChange &change = GetParam();
    const QString written = QString::fromLatin1(change.written);
    makeFile(QStringLiteral("neighbour.txt"), "left alone\n");
    if (change.fileOfNewNameExists) {
        // An RTFD document is a folder, so the old one has to be made as a folder with its text
        // inside for the question about replacing to concern a package.
        if (written.endsWith(QLatin1String(".rtfd"))) {
            QDir(temporaryFolder()).mkpath(written);
            makeFile(written + QStringLiteral("/TXT.rtf"), "{\\rtf1 the old package}");
        } else {
            makeFile(written, "the old file\n");
        }
    }
    Vx5Document *document = open(QString::fromLatin1(change.source), change.contents());
    ASSERT_TRUE(document);
    if (change.makeRichFirst) {
        ASSERT_TRUE(chooseMenuItem(document, kMakePlainOrRichItem));
        ASSERT_TRUE(eventually([&] { return document->isRichText(); }));
    }
    // Taken after the old file, the source and the neighbour are all in place, so any later
    // difference comes from the save.
    const QMap<QString, QByteArray> before = folderContents(temporaryFolder());

    Vx5SavePanel *panel = openPanel(document, kSaveAsItem);
    ASSERT_TRUE(panel);
    for (int tag : change.choices)
        chooseFormat(panel, tag);
    EXPECT_EQ(nameField(panel)->text(), written);

    // Replace, then OK to the conversion to plain text.
    alertAnswers = change.fileOfNewNameExists ? std::deque<int>{1, 0} : std::deque<int>{0};
    // The queued answers are used in order: 1 replaces the file, where 0 would cancel, and the 0
    // after it accepts the conversion. A row that asks nothing more leaves the second answer
    // unused.
    clickSave(panel);
    // The document takes the new name when Save As has gone through, which makes the name the
    // signal to wait for before the folder is read.
    ASSERT_TRUE(eventually([&] { return document->documentName() == path(written); }))
        << document->documentName().toStdString();
    const QStringList asked = replaceQuestions();
    if (change.fileOfNewNameExists)
        EXPECT_EQ(asked, QStringList{QStringLiteral("“%1” already exists. Do you want to replace "
                                                    "it?")
                                         .arg(written)});
    else
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_TRUE(change.isWrittenKind(path(written)))
        << readBytes(path(written)).left(80).constData();
    // The written document is taken out of both snapshots, since its old contents may have been
    // replaced. What remains includes the source: after t2.rtf is saved as t2.odt, t2.rtf must
    // hold the same bytes as before.
    EXPECT_EQ(without(folderContents(temporaryFolder()), written), without(before, written));
}

INSTANTIATE_TEST_SUITE_P(EachFormat, SaveAsFormatChangeRows, ::testing::ValuesIn(formatChanges()),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique. The suffix tells the two rows of one
                             // label apart, as in RtfToOdt_BesideAnExistingFile.
                             return std::string(info.param.label) + (info.param.fileOfNewNameExists
                                                                         ? "_BesideAnExistingFile"
                                                                         : "_InAFolderWithout");
                         });

TEST_F(SaveAsFormatChange, EveryChoiceRenamesTheTypedNameAndTheQuestionNamesTheFileWritten)
{
    // Both older files stand in the way, but only the format chosen last may be asked about: the
    // docx passed on the way must not raise a question.
    makeFile(QStringLiteral("t2.odt"), "an older odt\n");
    makeFile(QStringLiteral("t2.docx"), "an older docx\n");
    Vx5Document *document = open(QStringLiteral("t2.rtf"), styledRtf());
    ASSERT_TRUE(document);
    Vx5SavePanel *panel = openPanel(document, kSaveAsItem);
    ASSERT_TRUE(panel);
    EXPECT_EQ(nameField(panel)->text(), QStringLiteral("t2.rtf"));
    // Each choice has to replace the extension in the field, not add to it, so the name goes from
    // t2.docx to t2.odt and never grows. OpenDocument comes twice to show that going back to RTF
    // in between leaves nothing behind.
    const std::pair<int, const char *> steps[] = {{RichOfficeOpenXML, "t2.docx"},
                                                  {RichOpenDocument, "t2.odt"},
                                                  {RichRTF, "t2.rtf"},
                                                  {RichOpenDocument, "t2.odt"}};
    for (const auto &[tag, name] : steps) {
        chooseFormat(panel, tag);
        EXPECT_EQ(nameField(panel)->text(), QString::fromLatin1(name)) << tag;
    }
    alertAnswers = {0}; // Cancel: the panel stays up and nothing is written
    clickSave(panel);
    EXPECT_EQ(replaceQuestions(),
              QStringList{QStringLiteral("“t2.odt” already exists. Do you want to replace it?")});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(readBytes(path(QStringLiteral("t2.odt"))), "an older odt\n");
    panel->reject();
    settle();
    // This is the name that would result if the new extension were put after the old one.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("t2.rtf.odt"))));
}

// --- a text with pictures, from a file another program made

TEST_F(SaveAsFormatChange, APictureDocumentIsOfferedOnlyFormatsThatKeepThePicture)
{
    makeFile(QStringLiteral("pic.png"), pngBytes());
    makeFile(QStringLiteral("in.md"), "Text before.\n\n![](pic.png)\n\nText after.\n");
    QProcess pandoc;
    pandoc.setWorkingDirectory(temporaryFolder());
    pandoc.start(QStringLiteral("pandoc"),
                 {QStringLiteral("in.md"), QStringLiteral("-o"), QStringLiteral("pic.docx")});
    // pandoc must be installed: waitForFinished returns false when it cannot start or takes longer
    // than a minute, and the test fails here with whatever it printed.
    ASSERT_TRUE(pandoc.waitForFinished(60000) && pandoc.exitCode() == 0)
        << pandoc.readAllStandardError().constData();
    // The sources have done their work once the docx exists; with the picture's own file gone, the
    // copies can only get it from the document.
    QFile::remove(path(QStringLiteral("in.md")));
    QFile::remove(path(QStringLiteral("pic.png")));
    Vx5Document *document = open(QStringLiteral("pic.docx"), readBytes(path("pic.docx")));
    ASSERT_TRUE(document);
    // U+FFFC is the character that stands in the text for an embedded object, so finding it proves
    // the picture was read before any saving is tried.
    ASSERT_TRUE(document->string().contains(QChar(0xFFFC)));

    struct Offered
    {
        int tag;
        const char *file;
        QByteArray picturePart; // what shows the picture is inside
    };
    // Each mark is specific to how the format stores a picture: a control word in RTF, an element
    // in Word XML, and a folder inside the zip for docx and odt.
    const Offered keepers[] = {{RichRTF, "copy.rtf", "\\pngblip"},
                               {RichWordXML, "copy.xml", "binData"},
                               {RichOfficeOpenXML, "copy.docx", "word/media/"},
                               {RichOpenDocument, "copy.odt", "Pictures/"}};
    for (const Offered &offered : keepers) {
        SCOPED_TRACE(offered.file);
        Vx5SavePanel *panel = openPanel(document, kSaveToItem);
        ASSERT_TRUE(panel);
        QComboBox *popUp = formatPopUp(panel);
        ASSERT_TRUE(popUp);
        QStringList items;
        for (int i = 0; i < popUp->count(); ++i)
            items.append(popUp->itemText(i));
        // Five of the rich pop-up's seven items: HTML and doc are missing for this document. Plain
        // text stays on offer although it is not among the formats tried here.
        EXPECT_EQ(items, QStringList({"Rich Text (RTF)", "XML Document (.xml)", "Plain Text",
                                      "Document (.docx)", "OpenDocument Text (.odt)"}));
        // Must hold on every pass. The copy saved by the pass before has not changed the
        // document's own type.
        EXPECT_EQ(popUp->currentData().toInt(), int(RichOfficeOpenXML));
        chooseFormat(panel, offered.tag);
        // The name is typed after the format is chosen, because a choice rewrites the extension in
        // the field.
        nameField(panel)->setText(QString::fromLatin1(offered.file));
        clickSave(panel);
        ASSERT_TRUE(eventually([&] { return QFile::exists(path(offered.file)); }));
        EXPECT_TRUE(readBytes(path(offered.file)).contains(offered.picturePart));
    }
    // No answers were queued, and none of the four copies should have asked or reported anything.
    // Any alert is listed with its text, so a failure says what the user would have seen.
    for (const platform::AlertSpec &spec : alerts)
        ADD_FAILURE() << spec.title.toStdString() << ": " << spec.message.toStdString();
}
