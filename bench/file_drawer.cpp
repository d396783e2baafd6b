// The file drawer listing and sorting by name the folders of $VX_FILE_DRAWER_CORPUS (folders
// of 10,000 and 100,000 files); scripts/bench-file-drawer puts it beside `ls -f | sort -V`.
#include "BenchSupport.h"

#include "windows/FDFileSystemItem.h"

#include <QDir>

namespace {

void listAndSort(benchmark::State &state, const QString &folder)
{
    const FDListingFilter filter; // no hidden names, no lists
    size_t count = 0;
    for (auto _ : state) {
        const std::vector<FDEntryInfo> entries =
            FDFileSystemItem::listFolder(folder, FDSortByName, filter);
        count = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["files"] = double(count);
}

} // namespace

int main(int argc, char **argv)
{
    if (const char *corpus = std::getenv("VX_FILE_DRAWER_CORPUS")) {
        const QDir root(QString::fromLocal8Bit(corpus));
        for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            benchmark::RegisterBenchmark(("file_drawer/" + name.toStdString()).c_str(),
                                         listAndSort, root.filePath(name))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
        }
    }
    return vxbench::run(argc, argv);
}
