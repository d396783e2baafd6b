// What each fuzz target does with one input. The libFuzzer targets (fuzz/targets) and the
// regression test that replays fuzz/regressions (tests/fuzzregressions) both call these, so a
// kept input goes through exactly the road that once failed on it.
#pragma once

#include "fileio/DocumentAttributeRecord.h"
#include "fileio/DocumentTypes.h"
#include "fileio/OtherAttributeRecord.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/RtfReader.h"
#include "fileio/Vx5EncodingManager.h"
#include "fileio/Vx5ReadingEngine.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/AppleDouble.h"
#include "platform/Archive.h"
#include "platform/ArchivedParagraphText.h"
#include "platform/PropertyList.h"
#include "platform/Regex.h"
#include "platform/ResourceFile.h"

#include <QByteArray>
#include <QString>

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

inline void word(const QByteArray &input)
{
    rich::codecForDocumentType(DocumentTypeWord)->read(input, {});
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
};

} // namespace vxfuzz
