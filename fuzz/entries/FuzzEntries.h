// What each fuzz target does with one input. The libFuzzer targets (fuzz/targets) and the
// regression test that replays fuzz/regressions (tests/fileio/FuzzRegressionsTest) both call
// these, so a kept input goes through exactly the road that once failed on it.
#pragma once

#include "coloring/Vx5ColoringPass.h"
#include "coloring/Vx5ColoringRule.h"
#include "coloring/Vx5ColoringSetEditing.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "fileio/DocumentAttributeRecord.h"
#include "fileio/DocumentTypes.h"
#include "fileio/MediaDimensions.h"
#include "fileio/OtherAttributeRecord.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/RtfReader.h"
#include "fileio/Vx5EncodingManager.h"
#include "fileio/Vx5ReadingEngine.h"
#include "fileio/rich/OldFormatReader.h"
#include "fileio/rich/RichFormatCodec.h"
#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5KeysetConversion.h"
#include "pageview/PrintInfo.h"
#include "pageview/Vx5RuledPaper.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/AppleDouble.h"
#include "platform/Archive.h"
#include "platform/ArchivedParagraphText.h"
#include "platform/PropertyList.h"
#include "platform/Regex.h"
#include "platform/ResourceFile.h"
#include "platform/text/RichTextAttributes.h"
#include "views/KeyBindingFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <string_view>

namespace vxfuzz {

// Something an input may never bring about: the fuzzer reports it as a crash.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

inline void propertyList(const QByteArray &input)
{
    const platform::PropertyListReadResult result = platform::PropertyList::fromData(input);
    require(result || !result.error.isEmpty());
}

inline void archive(const QByteArray &input)
{
    const platform::ArchiveResult record = platform::Archive::read(input, "Color", 1);
    if (record) {
        for (const QString &key : {"red", "space", "alpha"}) {
            record.record->real(key);
            record.record->string(key);
            record.record->record(key, "Color", 1);
            record.record->records(key, "Color", 1);
        }
    }
    platform::Archive::readList(input, "Array", "Item", 1);
    platform::ArchivedParagraphText::unarchive(input);
}

inline void records(const QByteArray &input)
{
    if (const auto other = OtherAttributeRecord::fromArchive(input))
        require(OtherAttributeRecord::fromArchive(other->toArchive()).has_value());
    if (const auto document = DocumentAttributeRecord::fromArchive(input))
        require(DocumentAttributeRecord::fromArchive(document->toArchive()).has_value());
}

// The input as a fork (the extended attribute's payload) and as a `._` sidecar holding one.
inline void resourceFork(const QByteArray &input)
{
    if (const auto fork = platform::ResourceFile::fromBytes(input)) {
        if (const auto written = fork->toBytes())
            require(platform::ResourceFile::fromBytes(*written).has_value());
    }
    ResourceForkAttributes::recordsFromFork(input);
    if (const auto sidecar = platform::AppleDouble::fromBytes(input)) {
        if (sidecar->resourceFork)
            ResourceForkAttributes::recordsFromFork(*sidecar->resourceFork);
    }
}

inline void rtf(const QByteArray &input)
{
    RtfReader::isRtf(input);
    RtfReader::plainText(input);
}

// What a user meets after a read: every attachment laid out, so its picture is decoded.
inline void showAttachments(const platform::AttributedString &text)
{
    for (qsizetype at = 0; at < text.length(); ++at) {
        if (text.characterAt(at) != platform::AttachmentCharacter)
            continue;
        const QVariant value = text.attributeAt(platform::AttachmentAttributeName, at);
        if (value.canConvert<platform::TextAttachment>())
            value.value<platform::TextAttachment>().picture();
    }
}

inline void readRich(int documentType, const QByteArray &input, const QString &path = {})
{
    const rich::RichReadOutcome outcome =
        rich::codecForDocumentType(documentType)->read(input, {path, -1});
    require(outcome.ok || !outcome.fault.isEmpty());
    if (outcome.ok)
        showAttachments(outcome.document.text);
}

inline void word(const QByteArray &input)
{
    readRich(DocumentTypeWord, input);
}

inline void richRtf(const QByteArray &input)
{
    readRich(DocumentTypeRTF, input);
}

inline void docx(const QByteArray &input)
{
    readRich(DocumentTypeOfficeOpenXML, input);
}

inline void odt(const QByteArray &input)
{
    readRich(DocumentTypeOpenDocument, input);
}

inline void webArchive(const QByteArray &input)
{
    readRich(DocumentTypeWebArchive, input);
}

// A folder of the process's own, holding a small picture that documents may name.
inline QString scratchFolder(const QString &name)
{
    static QTemporaryDir root;
    const QString folder = root.filePath(name);
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(QDir(folder).filePath(QStringLiteral("picture.png")), "PNG");
    }
    return folder;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// The input as the HTML file of a folder that holds a picture.
inline void html(const QByteArray &input)
{
    const QString folder = scratchFolder(QStringLiteral("html"));
    readRich(DocumentTypeHTMLRich, input, QDir(folder).filePath(QStringLiteral("page.html")));
}

// The input as the "TXT.rtf" of a package that holds a picture.
inline void rtfd(const QByteArray &input)
{
    const QString folder = scratchFolder(QStringLiteral("Package.rtfd"));
    writeFile(QDir(folder).filePath(QStringLiteral("TXT.rtf")), input);
    readRich(DocumentTypeRTFD, {}, folder);
}

// The input as the resource fork of a file in the older own format and of a text clipping.
inline void oldFormat(const QByteArray &input)
{
    const std::optional<platform::ResourceFile> fork = platform::ResourceFile::fromBytes(input);
    if (!fork)
        return;
    LegacyRequest request;
    request.contents = QByteArray("\x93\xFA\x96\x7B"
                                  "ab \rcd",
                                  10);
    request.documentForm = true;
    const LegacyRead document = OldFormatReader::readWithFork(request, *fork);
    if (document.ok)
        showAttachments(document.attributedText);
    const LegacyRead clipping = OldFormatReader::readClippingFork(LegacyRequest{}, *fork);
    if (clipping.ok)
        showAttachments(clipping.attributedText);
}

// Detection without dialogs, then decoding as the plain-text loader does it.
inline void encoding(const QByteArray &input)
{
    ReadingSettings settings;
    settings.detection.enabledSniffers = Vx5EncodingManager::factoryEnabledSniffers();
    const Vx5ReadingEngine engine(settings, nullptr, nullptr);
    ReadResult result;
    engine.loadPlainTextRepresentation(input, QStringLiteral("NSPlainText"),
                                       QStringLiteral("/nonexistent/fuzz.txt"), 0, result);
}

// First byte: syntax; second: option bits; then the pattern, a zero byte and the subject.
inline void regex(const QByteArray &input)
{
    if (input.size() < 2)
        return;
    const auto syntax = platform::Regex::Syntax(quint8(input[0]) % platform::Regex::SyntaxCount);
    const platform::Regex::Options options = quint8(input[1]) & 0x1FF;
    const QByteArray rest = input.mid(2);
    const qsizetype split = rest.indexOf('\0');
    const QString pattern = QString::fromUtf8(split < 0 ? rest : rest.left(split));
    const QString subject = split < 0 ? QString() : QString::fromUtf8(rest.mid(split + 1));
    const platform::Regex regex(pattern, options, syntax);
    if (!regex.isValid())
        return;
    const platform::Range whole{0, subject.size()};
    int count = 0;
    regex.enumerateMatches(subject, whole,
                           [&](const platform::RegexMatch &) { return ++count < 1000; });
    if (const auto match = regex.firstMatch(subject))
        regex.replaceAll(subject, whole, QStringLiteral("[$1\\0]"));
}

// The input as a film or Flash header: the readers answer a size or nothing, within their budget.
inline void media(const QByteArray &input)
{
    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    if (const auto size = MediaDimensions::isoMovieSize(buffer))
        require(size->width() > 0 && size->height() > 0);
    require(MediaDimensions::lastBytesRead() <= MediaDimensions::maxBytesRead);
    MediaDimensions::mpegSize(input.left(MediaDimensions::maxBytesRead));
    if (const auto size = MediaDimensions::flashSize(input.left(MediaDimensions::maxBytesRead)))
        require(size->width() > 0 && size->height() > 0);
}

// A language-set file (the bytes before the first zero byte) imported into the store, then
// every rule of every set it holds run over the text after that byte, as a colouring pass does.
inline void languageSet(const QByteArray &input)
{
    const qsizetype split = input.indexOf('\0');
    const QString path = QDir(scratchFolder(QStringLiteral("languagesets")))
                             .filePath(QStringLiteral("ImportedColoring.plist"));
    writeFile(path, split < 0 ? input : input.left(split));
    const QString text = split < 0 ? QString() : QString::fromUtf8(input.mid(split + 1));
    const Vx5ColoringSetEditing::ImportedSets imported = Vx5ColoringSetEditing::readSetsFile(path);
    if (!imported.error.isEmpty())
        return;
    Vx5SyntaxColoringStore &store = Vx5SyntaxColoringStore::sharedInstance();
    store.setColoringDictionary(imported.root);
    for (const QString &name : store.setNames()) {
        store.coloringSyntaxNameFor(QStringLiteral("/tmp/fuzz.c"));
        QStringList problems;
        QList<Vx5ColoringRule> rules;
        for (const QVariant &rule : store.ruleArray(name))
            rules.append(Vx5ColoringRule::fromDictionary(rule.toMap(), &problems));
        Vx5ColoringPass pass(text, platform::Range{0, text.size()}, nullptr);
        pass.apply(rules, &problems);
        const platform::Range covered = pass.covered();
        require(covered.location == 0 && covered.end() <= text.size());
        // The same pass taken on a few characters at a time colours alike, the marks before
        // where each part ends already as in one go.
        Vx5ColoringPass inParts(text, platform::Range{0, text.size()}, nullptr);
        inParts.start(rules);
        for (qsizetype final = 0; !inParts.isFinished();) {
            const qsizetype from = final;
            final = inParts.advanceTo(from + 7, &problems);
            require(final >= from + 7 || inParts.isFinished());
            for (qsizetype i = from; i < std::min(final, covered.end()); ++i)
                require(inParts.markAt(i) == pass.markAt(i));
        }
        require(inParts.covered() == covered);
        for (qsizetype i = 0; i < covered.end(); ++i)
            require(inParts.markAt(i) == pass.markAt(i));
    }
}

// A ruled-paper record in either form, its rows and columns for a page of the paper a print
// record names (the input read as a document record), and its rules drawn on an A4 page.
inline void ruledPaper(const QByteArray &input)
{
    std::optional<Vx6RuledPaper> paper = Vx6RuledPaper::unarchive(input);
    if (!paper) {
        if (const auto older = Vx5RuledPaper::unarchive(input))
            paper = Vx6RuledPaper(*older);
    }
    pageview::PrintInfo print;
    if (const auto record = DocumentAttributeRecord::fromArchive(input)) {
        const QMarginsF margins(record->leftMargin.value_or(0), record->topMargin.value_or(0),
                                record->rightMargin.value_or(0), record->bottomMargin.value_or(0));
        print = pageview::PrintInfo(record->paperSize.value_or(QSizeF(595, 842)), margins);
    }
    if (!paper)
        return;
    require(Vx6RuledPaper::unarchive(paper->archive()).has_value());
    for (bool vertical : {false, true}) {
        const QSizeF sheet = print.sheetSize();
        paper->maxRowsInPage(sheet, vertical);
        paper->maxColumnsInPage(sheet, vertical);
        paper->maxRowsInSheet(sheet, vertical);
        paper->maxColumnsInSheet(sheet, vertical);
        QImage page(120, 170, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&page);
        painter.scale(0.2, 0.2);
        paper->drawDocumentRect(&painter, QRectF(0, 0, 515, 762), vertical);
    }
}

// A key-binding set file as Import reads it, and the same bytes as the text key-binding file;
// every key kept goes to a menu shortcut and into the stored hex form and back.
inline void keyBindingSet(const QByteArray &input)
{
    const QString path = QDir(scratchFolder(QStringLiteral("keybindings")))
                             .filePath(QStringLiteral("keybindings(fuzz).plist"));
    writeFile(path, input);
    const Vx5KeyBindingSets::LoadResult loaded = Vx5KeyBindingSets::loadSetFile(path);
    require(loaded.error.isEmpty() || loaded.set.isEmpty());
    for (auto it = loaded.set.cbegin(); it != loaded.set.cend(); ++it) {
        require(Vx5KeyBindingSets::isBindableValue(it.value()));
        Vx5KeysetConversion::keysetOfShortcut(Vx5KeysetConversion::shortcutOfKeyset(it.key()));
        require(Vx5KeysetConversion::fromHex(Vx5KeysetConversion::toHex(it.key())) == it.key());
    }
    views::KeyBindingFile::bindingsFromData(input);
}

struct Target
{
    std::string_view name;
    void (*run)(const QByteArray &input);
};

inline constexpr Target kTargets[] = {
    {"property_list", propertyList},
    {"archive", archive},
    {"records", records},
    {"resource_fork", resourceFork},
    {"rtf", rtf},
    {"encoding", encoding},
    {"regex", regex},
    {"word", word},
    {"rich_rtf", richRtf},
    {"rtfd", rtfd},
    {"html", html},
    {"docx", docx},
    {"odt", odt},
    {"web_archive", webArchive},
    {"old_format", oldFormat},
    {"media", media},
    {"language_set", languageSet},
    {"ruled_paper", ruledPaper},
    {"key_binding_set", keyBindingSet},
};

} // namespace vxfuzz
