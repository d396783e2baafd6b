// Replays every input kept under fuzz/ (the seeds, and each input that once crashed a target)
// through the target's own entry function: none may crash, hang or trip a check.
#include "entries/FuzzEntries.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

QStringList keptInputsOf(std::string_view target, const QString &kind)
{
    const QDir folder(QStringLiteral(VX_FUZZ_DIR "/%1/%2")
                          .arg(kind, QString::fromLatin1(target.data(), target.size())));
    QStringList paths;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

QByteArray regressionBytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FuzzRegressions : public ::testing::TestWithParam<vxfuzz::Target>
{
};

} // namespace

TEST_P(FuzzRegressions, KeptInputsPassThroughTheEntryFunction)
{
    const vxfuzz::Target target = GetParam();
    const QStringList seeds = keptInputsOf(target.name, QStringLiteral("corpus"));
    EXPECT_FALSE(seeds.isEmpty()) << "every target has seeds";
    for (const QString &path : seeds + keptInputsOf(target.name, QStringLiteral("regressions"))) {
        SCOPED_TRACE(path.toStdString());
        target.run(regressionBytesOf(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(vxfuzz::kTargets),
                         [](const auto &info) { return std::string(info.param.name); });
