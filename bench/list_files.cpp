// The list files' load and rewrite (messages::ListFiles) beside libplist's own parse and write
// of the same bytes, for lists of 10, 1,000 and 100,000 message records, in the Documents folder
// of a fresh temporary container (TMPDIR chooses where it is made).
//
//   ours_load          ListFiles::loadChangeable: the file read, parsed by libplist, and turned
//                      into the list the reader changes.
//   libplist_parse     the file read and plist_from_memory; the tree freed.
//   ours_rewrite       ListFiles::rewrite: the list encoded (a libplist tree built, plist_to_xml)
//                      and written atomically: a temporary file, fsync, rename, fsync of the
//                      folder.
//   libplist_write     plist_to_xml of a tree parsed beforehand, the bytes written over the file;
//                      no fsync.
//   libplist_write_fsync  the same bytes written through the same atomic steps as ours: the fair
//                      comparison for ours_rewrite.
//
// Wall time decides the iterations and both wall and CPU time are printed: the rewrites wait on
// the disk, which CPU time leaves out.
//
//     bench_list_files [Google Benchmark options]

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::vector<int> kSizes = {10, 1000, 100000};

struct Sample {
    QString path;      // the list file read by the loads
    QString writePath; // the file the writes replace
    QByteArray bytes;  // the file's bytes, as ListFiles::rewrite wrote them
    plat::Array list;  // the list they hold
    plist_t tree = nullptr;
};
std::map<int, Sample> gSamples;

plat::Array makeList(int records) {
    plat::Array list;
    list.reserve(std::size_t(records));
    const double first = 1806192000.0; // 2027-03-28T00:00:00Z
    for (int i = 0; i < records; ++i)
        list.push_back(messages::makeRecord(
            plat::Date::fromUnixSeconds(first + 60.0 * i),
            QStringLiteral("+1555%1").arg(i, 7, 10, QChar('0')),
            i % 3 ? QString() : QStringLiteral("Person %1").arg(i),
            QStringLiteral("Message number %1, a text of an ordinary length.").arg(i)));
    return list;
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeWhole(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

bool setUp() {
    for (int records : kSizes) {
        Sample& sample = gSamples[records];
        const QString name = QStringLiteral("list-%1.plist").arg(records);
        sample.path = messages::ListFiles::pathInDocuments(name);
        sample.writePath = messages::ListFiles::pathInDocuments(QStringLiteral("written-") + name);
        sample.list = makeList(records);
        if (!messages::ListFiles::rewrite(sample.path, sample.list))
            return false;
        sample.bytes = readWhole(sample.path);
        plist_from_memory(sample.bytes.constData(), uint32_t(sample.bytes.size()), &sample.tree);
        if (!sample.tree || plist_array_get_size(sample.tree) != uint32_t(records))
            return false;
    }
    return true;
}

Sample& sampleOf(const benchmark::State& state) {
    return gSamples.at(int(state.range(0)));
}

void setBytes(benchmark::State& state, const Sample& sample) {
    state.SetBytesProcessed(int64_t(state.iterations()) * sample.bytes.size());
    state.counters["file_bytes"] = double(sample.bytes.size());
}

void BM_OursLoad(benchmark::State& state) {
    const Sample& sample = sampleOf(state);
    for (auto _ : state) {
        std::optional<plat::Array> list = messages::ListFiles::loadChangeable(sample.path);
        if (!list || list->size() != sample.list.size()) {
            state.SkipWithError("the list did not load whole");
            return;
        }
        benchmark::DoNotOptimize(list->data());
    }
    setBytes(state, sample);
}

void BM_LibplistParse(benchmark::State& state) {
    const Sample& sample = sampleOf(state);
    for (auto _ : state) {
        const QByteArray bytes = readWhole(sample.path);
        plist_t root = nullptr;
        plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
        if (!root) {
            state.SkipWithError("libplist did not parse the file");
            return;
        }
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
    setBytes(state, sample);
}

void BM_OursRewrite(benchmark::State& state) {
    const Sample& sample = sampleOf(state);
    for (auto _ : state) {
        if (!messages::ListFiles::rewrite(sample.writePath, sample.list)) {
            state.SkipWithError("the rewrite failed");
            return;
        }
    }
    setBytes(state, sample);
}

// plist_to_xml and the bytes written; through a temporary file, fsync and rename as ours when
// durable, else straight over the file.
template <bool durable> void BM_LibplistWrite(benchmark::State& state) {
    const Sample& sample = sampleOf(state);
    const QByteArray target = QFile::encodeName(sample.writePath);
    const QByteArray folder = QFile::encodeName(plat::Container::documentsDirectory());
    for (auto _ : state) {
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(sample.tree, &xml, &length);
        if (!xml) {
            state.SkipWithError("plist_to_xml gave nothing");
            return;
        }
        bool written = false;
        if (durable) {
            QByteArray temporary = folder + "/.written.XXXXXX";
            const int fd = ::mkstemp(temporary.data());
            written = fd >= 0 && writeWhole(fd, xml, length) && ::fsync(fd) == 0;
            written = fd >= 0 && ::close(fd) == 0 && written &&
                      ::rename(temporary.constData(), target.constData()) == 0;
            const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd >= 0) {
                ::fsync(dirFd);
                ::close(dirFd);
            }
        } else {
            const int fd =
                ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            written = fd >= 0 && writeWhole(fd, xml, length);
            written = fd >= 0 && ::close(fd) == 0 && written;
        }
        plist_to_xml_free(xml);
        if (!written) {
            state.SkipWithError("the bytes could not be written");
            return;
        }
    }
    setBytes(state, sample);
}

// Prints as the console does (no colours into a pipe or a log), and keeps each run's wall and
// CPU time per iteration, in microseconds, for the ratios; keyed by name and records alone, as
// the full name carries the run's options (min_time, real_time) too.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    struct Times {
        double wall = 0, cpu = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double toMicro = 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            times[run.run_name.function_name + "/" + run.run_name.args] = {
                run.GetAdjustedRealTime() * toMicro, run.GetAdjustedCPUTime() * toMicro};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Times> times;
};

void printRatio(const Collector& collector, const char* ours, const char* theirs, int records) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "/%d", records);
    const auto a = collector.times.find(std::string(ours).append(suffix));
    const auto b = collector.times.find(std::string(theirs).append(suffix));
    if (a == collector.times.end() || b == collector.times.end())
        return;
    std::printf("  %7d records  %-14s %12.1f us wall %12.1f us CPU | %-20s %12.1f us wall "
                "%12.1f us CPU | ratio %5.2fx wall %5.2fx CPU\n",
                records, ours, a->second.wall, a->second.cpu, theirs, b->second.wall, b->second.cpu,
                a->second.wall / b->second.wall, a->second.cpu / b->second.cpu);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velloro-sms"));
    plat::setLogEchoesToStandardError(false);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir container;
    if (!container.isValid()) {
        std::fprintf(stderr, "cannot make a temporary container\n");
        return 1;
    }
    plat::Container::setPath(container.path());
    if (!setUp()) {
        std::fprintf(stderr, "cannot write the list files in %s\n", qPrintable(container.path()));
        return 1;
    }

    auto sized = [](benchmark::internal::Benchmark* b) {
        for (int records : kSizes)
            b->Arg(records);
        b->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);
    };
    sized(benchmark::RegisterBenchmark("ours_load", BM_OursLoad));
    sized(benchmark::RegisterBenchmark("libplist_parse", BM_LibplistParse));
    sized(benchmark::RegisterBenchmark("ours_rewrite", BM_OursRewrite));
    sized(benchmark::RegisterBenchmark("libplist_write", BM_LibplistWrite<false>));
    sized(benchmark::RegisterBenchmark("libplist_write_fsync", BM_LibplistWrite<true>));

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\nin %s\n", qPrintable(container.path()));
    for (int records : kSizes) {
        printRatio(collector, "ours_load", "libplist_parse", records);
        printRatio(collector, "ours_rewrite", "libplist_write_fsync", records);
        printRatio(collector, "ours_rewrite", "libplist_write", records);
    }

    for (auto& [records, sample] : gSamples)
        plist_free(sample.tree);
    plat::Container::setPath(QString());
    benchmark::Shutdown();
    return 0;
}
