// The list files' load and rewrite (messages::ListFiles) beside libplist's own parse and write
// of the same bytes, for lists of 10, 1,000, 10,000 and 100,000 message records, in the
// Documents folder of a fresh temporary container (TMPDIR chooses where it is made).
//
// Before anything is timed, the bytes are checked: what the rewrite writes must equal what
// libplist writes for the same list built as a libplist tree of its own; the list of 10,000
// records sent in 2099 (beyond libplist's 32-bit dates) must be that list's file with only the
// years changed; and Python's plistlib must read the files of 100,000 and of 2099 back as the
// lists they are. The program ends with status 1, timing nothing, when one of them fails.
//
//   ours_load          ListFiles::loadChangeable: the file read, parsed and turned into the
//                      list the reader changes; the list freed.
//   libplist_parse     the file read and plist_from_memory; the tree freed.
//   ours_rewrite       ListFiles::rewrite: the list printed and written atomically: a temporary
//                      file, fsync, rename, fsync of the folder.
//   ours_rewrite_2099  the same for the list of 10,000 records sent in 2099.
//   libplist_write     plist_to_xml of a tree parsed beforehand, the bytes written over the file;
//                      no fsync.
//   libplist_write_fsync  the same bytes written through the same atomic steps as ours: the fair
//                      comparison for ours_rewrite.
//   log_dump_to_file   NSLog("savearray=%@") of the list of 100,000 as the sender has it
//                      (loaded from its file: a list, or none), the sender's first line,
//                      through the log as the program writes it (echo to standard error on),
//                      standard error a file opened for appending, emptied (untimed) between
//                      lines.
//   log_text_to_file   NSLog("savearray=%@") of that list's description made beforehand, the
//                      same log to the same file: the cost of the text alone, which the dump
//                      should not much exceed.
//   log_dump_to_null, log_text_to_null  the same two with standard error /dev/null: the
//                      lines' making alone, the writing left out of both.
//
// Repetitions run interleaved (seven of each, in random order), and the ratios are of the
// medians; wall time decides the iterations, and wall and CPU time are both printed: the
// rewrites wait on the disk, which CPU time leaves out.
//
//     bench_list_files [Google Benchmark options]

#include "bench/support/Collector.h"
#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/CivilTime.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::vector<int> kSizes = {10, 1000, 10000, 100000};
constexpr int kFarRecords = 10000; // the list sent in 2099
constexpr int kLargest = 100000;

struct Sample {
    QString path;      // the list file read by the loads
    QString writePath; // the file the writes replace
    QByteArray bytes;  // the file's bytes, as ListFiles::rewrite wrote them
    plat::Array list;  // the list they hold
    plist_t tree = nullptr;
};
std::map<int, Sample> gSamples; // sent in 2027, by records
Sample gFar;                    // kFarRecords sent in 2099
// The largest list as the sender logs it: loaded from its file, a list or none.
std::optional<plat::Array> gLoaded;
QString gDescription;            // of that list, as the log's %@ makes it
qsizetype gDescriptionBytes = 0; // in UTF-8

double secondsAt(std::int64_t year) {
    return *plat::CivilTime{year, 3, 28, 0, 0, 0}.toUnixSeconds();
}

// Records a minute apart from March 28 of the year, so that the lists of two years differ in
// the years of their dates alone.
plat::Array makeList(int records, std::int64_t year) {
    plat::Array list;
    list.reserve(std::size_t(records));
    const double first = secondsAt(year);
    for (int i = 0; i < records; ++i)
        list.push_back(messages::makeRecord(
            plat::Date::fromUnixSeconds(first + 60.0 * i),
            QStringLiteral("+1555%1").arg(i, 7, 10, QChar('0')),
            i % 3 ? QString() : QStringLiteral("Person %1").arg(i),
            QStringLiteral("Message number %1, a text of an ordinary length.").arg(i)));
    return list;
}

// libplist's XML of the list, from a tree built of the list itself (dates within libplist's
// 32-bit seconds from 2001): what the list files held when libplist wrote them.
QByteArray libplistXml(const plat::Array& list) {
    plist_t root = plist_new_array();
    for (const plat::Value& record : list) {
        plist_t r = plist_new_array();
        for (const plat::Value& element : record.toArray()) {
            if (element.isDate())
                plist_array_append_item(
                    r, plist_new_date(int32_t(element.toDate().unixSeconds() - 978307200.0), 0));
            else
                plist_array_append_item(r,
                                        plist_new_string(element.toString().toUtf8().constData()));
        }
        plist_array_append_item(root, r);
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    QByteArray bytes(xml, qsizetype(length));
    plist_to_xml_free(xml);
    plist_free(root);
    return bytes;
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

bool makeSample(Sample& sample, int records, std::int64_t year) {
    const QString name = QStringLiteral("list-%1-%2.plist").arg(records).arg(year);
    sample.path = messages::ListFiles::pathInDocuments(name);
    sample.writePath = messages::ListFiles::pathInDocuments(QStringLiteral("written-") + name);
    sample.list = makeList(records, year);
    if (!messages::ListFiles::rewrite(sample.path, sample.list))
        return false;
    sample.bytes = readWhole(sample.path);
    plist_from_memory(sample.bytes.constData(), uint32_t(sample.bytes.size()), &sample.tree);
    return sample.tree && plist_array_get_size(sample.tree) == uint32_t(records);
}

// What plistlib reads of a list file: its length, and the first and last record's send time
// (UNIX seconds) and text.
std::optional<QJsonArray> plistlibRead(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import calendar, json, plistlib, sys
with open(sys.argv[1], 'rb') as f:
    items = plistlib.load(f)
ends = [items[0], items[-1]]
print(json.dumps([len(items)] + [[calendar.timegm(r[0].utctimetuple()), r[3]] for r in ends]))
)"),
                                             path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        std::fprintf(stderr, "python3 with plistlib could not read %s: %s\n", qPrintable(path),
                     python.readAllStandardError().constData());
        return std::nullopt;
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

bool plistlibReadsAsWritten(const Sample& sample) {
    const std::optional<QJsonArray> read = plistlibRead(sample.path);
    if (!read)
        return false;
    const QJsonArray expected{qsizetype(sample.list.size()),
                              QJsonArray{sample.list.front().toArray()[0].toDate().unixSeconds(),
                                         sample.list.front().toArray()[3].toString()},
                              QJsonArray{sample.list.back().toArray()[0].toDate().unixSeconds(),
                                         sample.list.back().toArray()[3].toString()}};
    if (*read != expected) {
        std::fprintf(stderr, "plistlib read %s as %s, not %s\n", qPrintable(sample.path),
                     QJsonDocument(*read).toJson(QJsonDocument::Compact).constData(),
                     QJsonDocument(expected).toJson(QJsonDocument::Compact).constData());
        return false;
    }
    return true;
}

// The checks before anything is timed.
bool bytesAsExpected() {
    for (int records : kSizes) {
        const Sample& sample = gSamples.at(records);
        if (sample.bytes != libplistXml(sample.list)) {
            std::fprintf(stderr, "the list of %d records is not written as libplist writes it\n",
                         records);
            return false;
        }
    }
    QByteArray expectedFar = gSamples.at(kFarRecords).bytes;
    expectedFar.replace("<date>2027-", "<date>2099-");
    if (gFar.bytes != expectedFar) {
        std::fprintf(stderr, "the list sent in 2099 is not the list of 2027 with its years "
                             "changed\n");
        return false;
    }
    if (!plistlibReadsAsWritten(gSamples.at(kLargest)) || !plistlibReadsAsWritten(gFar))
        return false;
    std::printf("checked: the rewrite's bytes equal libplist's for 10 to 100,000 records, the "
                "list of 2099 differs from 2027's in its years alone, and plistlib reads the "
                "lists of 100,000 and of 2099 back\n\n");
    return true;
}

// The dump and the line of its text log the same text (what a capture reads back of the bytes
// written).
bool dumpLogsItsText() {
    plat::LogCapture capture;
    plat::NSLog("savearray=%@", gLoaded);
    plat::NSLog("savearray=%@", gDescription);
    const QStringList lines = capture.lines();
    if (lines.size() != 2 || lines[0] != lines[1] || lines[1] != "savearray=" + gDescription) {
        std::fprintf(stderr, "the log dump of 100,000 records is not the line of its text\n");
        return false;
    }
    std::printf("checked: the log dump of 100,000 records logs the text of its description\n\n");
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

void rewriteLoop(benchmark::State& state, const Sample& sample) {
    for (auto _ : state) {
        if (!messages::ListFiles::rewrite(sample.writePath, sample.list)) {
            state.SkipWithError("the rewrite failed");
            return;
        }
    }
    setBytes(state, sample);
}

void BM_OursRewrite(benchmark::State& state) {
    rewriteLoop(state, sampleOf(state));
}

void BM_OursRewrite2099(benchmark::State& state) {
    rewriteLoop(state, gFar);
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

// Where the log's lines go while a log benchmark runs: standard error, as the program writes
// it, sent to a file of the container opened for appending (as `2>>log` does; emptied before
// each line, untimed, so that the disk holds one line), or to /dev/null, where the line's making
// is all there is to time.
enum class LogTo { File, Null };

class StandardErrorTo {
public:
    explicit StandardErrorTo(LogTo to) {
        const QByteArray path = to == LogTo::File
                                    ? QFile::encodeName(plat::Container::path() + "/bench.log")
                                    : QByteArray("/dev/null");
        m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        m_saved = ::dup(STDERR_FILENO);
        if (m_fd >= 0 && m_saved >= 0)
            ::dup2(m_fd, STDERR_FILENO);
    }
    ~StandardErrorTo() {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StandardErrorTo(const StandardErrorTo&) = delete;
    StandardErrorTo& operator=(const StandardErrorTo&) = delete;
    bool ok() const { return m_fd >= 0 && m_saved >= 0; }
    void empty() const { (void)::ftruncate(m_fd, 0); }

private:
    int m_fd = -1;
    int m_saved = -1;
};

// One line through the real log, echo on, each iteration; the file emptied between them.
template <class Log> void logLoop(benchmark::State& state, LogTo to, const Log& log) {
    StandardErrorTo destination(to);
    if (!destination.ok()) {
        state.SkipWithError("standard error cannot be sent to the log's destination");
        return;
    }
    plat::setLogEchoesToStandardError(true);
    for (auto _ : state) {
        log();
        state.PauseTiming();
        destination.empty();
        state.ResumeTiming();
    }
    plat::setLogEchoesToStandardError(false);
    state.counters["line_bytes"] = double(gDescriptionBytes);
}

template <LogTo to> void BM_LogDump(benchmark::State& state) {
    logLoop(state, to, [] { plat::NSLog("savearray=%@", gLoaded); });
}

template <LogTo to> void BM_LogText(benchmark::State& state) {
    logLoop(state, to, [] { plat::NSLog("savearray=%@", gDescription); });
}

struct Goal {
    const char* what;
    std::vector<const char*> ours;   // summed
    std::vector<const char*> theirs; // summed
    double atMost;
    bool byCpu = false; // CPU time instead of wall time
};

void printGoal(const bench::Collector& collector, const Goal& goal) {
    auto sum = [&](const std::vector<const char*>& names, bool& found) {
        double total = 0;
        for (const char* name : names) {
            const bench::Collector::Times* t = collector.find(name);
            if (!t) {
                found = false;
                return 0.0;
            }
            total += goal.byCpu ? t->cpuUs : t->wallUs;
        }
        return total;
    };
    bool found = true;
    const double ours = sum(goal.ours, found), theirs = sum(goal.theirs, found);
    if (!found || theirs <= 0)
        return;
    const double ratio = ours / theirs;
    std::printf("  %-58s %9.2f ms against %9.2f ms (%s): %5.2fx, goal at most %.2fx: %s\n",
                goal.what, ours / 1e3, theirs / 1e3, goal.byCpu ? "CPU" : "wall", ratio,
                goal.atMost, ratio <= goal.atMost ? "met" : "NOT MET");
}

void printRatio(const bench::Collector& collector, const char* ours, const char* theirs,
                int records) {
    // Built by appends: GCC 12 at -O3 takes "/" + std::string for an overlapping copy
    // (-Werror=restrict) and stops the Release build.
    std::string suffix(1, '/');
    suffix += std::to_string(records);
    const bench::Collector::Times* a = collector.find(ours + suffix);
    const bench::Collector::Times* b = collector.find(theirs + suffix);
    if (!a || !b)
        return;
    std::printf("  %7d records  %-14s %12.1f us wall %12.1f us CPU | %-20s %12.1f us wall "
                "%12.1f us CPU | ratio %5.2fx wall %5.2fx CPU\n",
                records, ours, a->wallUs, a->cpuUs, theirs, b->wallUs, b->cpuUs,
                a->wallUs / b->wallUs, a->cpuUs / b->cpuUs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velloro-sms"));
    plat::setLogEchoesToStandardError(false);
    // Repetitions interleaved by default, so that ours and libplist's run side by side under
    // the same load; options given after it still decide.
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments{argv[0], interleaved};
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    QTemporaryDir container;
    if (!container.isValid()) {
        std::fprintf(stderr, "cannot make a temporary container\n");
        return 1;
    }
    plat::Container::setPath(container.path());
    bool made = makeSample(gFar, kFarRecords, 2099);
    for (int records : kSizes)
        made = made && makeSample(gSamples[records], records, 2027);
    if (!made) {
        std::fprintf(stderr, "cannot write the list files in %s\n", qPrintable(container.path()));
        return 1;
    }
    if (!bytesAsExpected())
        return 1;
    gLoaded = messages::ListFiles::loadWithBytes(gSamples.at(kLargest).path).list;
    if (!gLoaded || *gLoaded != gSamples.at(kLargest).list) {
        std::fprintf(stderr, "the list of %d records does not load as it was written\n", kLargest);
        return 1;
    }
    gDescription = plat::describe(*gLoaded);
    gDescriptionBytes = gDescription.toUtf8().size();
    if (!dumpLogsItsText())
        return 1;

    auto timed = [](benchmark::internal::Benchmark* b) {
        b->UseRealTime()->MinTime(0.3)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(
            benchmark::kMicrosecond);
    };
    auto sized = [&](benchmark::internal::Benchmark* b) {
        for (int records : kSizes)
            b->Arg(records);
        timed(b);
    };
    sized(benchmark::RegisterBenchmark("ours_load", BM_OursLoad));
    sized(benchmark::RegisterBenchmark("libplist_parse", BM_LibplistParse));
    sized(benchmark::RegisterBenchmark("ours_rewrite", BM_OursRewrite));
    sized(benchmark::RegisterBenchmark("libplist_write", BM_LibplistWrite<false>));
    sized(benchmark::RegisterBenchmark("libplist_write_fsync", BM_LibplistWrite<true>));
    timed(benchmark::RegisterBenchmark("ours_rewrite_2099", BM_OursRewrite2099)->Arg(kFarRecords));
    timed(benchmark::RegisterBenchmark("log_dump_to_file", BM_LogDump<LogTo::File>)->Arg(kLargest));
    timed(benchmark::RegisterBenchmark("log_text_to_file", BM_LogText<LogTo::File>)->Arg(kLargest));
    timed(benchmark::RegisterBenchmark("log_dump_to_null", BM_LogDump<LogTo::Null>)->Arg(kLargest));
    timed(benchmark::RegisterBenchmark("log_text_to_null", BM_LogText<LogTo::Null>)->Arg(kLargest));

    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\nin %s; medians of the repetitions, run interleaved\n",
                qPrintable(container.path()));
    for (int records : kSizes) {
        printRatio(collector, "ours_load", "libplist_parse", records);
        printRatio(collector, "ours_rewrite", "libplist_write_fsync", records);
        printRatio(collector, "ours_rewrite", "libplist_write", records);
    }
    std::printf("\n");
    // The list files' goal is the first: load and rewrite together at most half of libplist's
    // parse and durable write. The rewrite alone waits on the disk's flush as long as
    // libplist's write does, so its own share is told by CPU time.
    const std::vector<Goal> goals = {
        {"load and rewrite of 100,000 records / libplist's parse and write",
         {"ours_load/100000", "ours_rewrite/100000"},
         {"libplist_parse/100000", "libplist_write_fsync/100000"},
         0.5},
        {"load of 100,000 records / libplist's parse",
         {"ours_load/100000"},
         {"libplist_parse/100000"},
         0.5},
        {"rewrite of 100,000 records / libplist's write, both flushed",
         {"ours_rewrite/100000"},
         {"libplist_write_fsync/100000"},
         0.5,
         true},
        {"rewrite of 10,000 sent in 2099 / of 10,000 sent in 2027",
         {"ours_rewrite_2099/10000"},
         {"ours_rewrite/10000"},
         1.1,
         true},
        {"log dump of 100,000 records / the log line of its text, to a file",
         {"log_dump_to_file/100000"},
         {"log_text_to_file/100000"},
         1.2,
         true},
        {"log dump of 100,000 records / the log line of its text, to /dev/null",
         {"log_dump_to_null/100000"},
         {"log_text_to_null/100000"},
         1.2,
         true},
    };
    for (const Goal& goal : goals)
        printGoal(collector, goal);

    for (auto& [records, sample] : gSamples)
        plist_free(sample.tree);
    plist_free(gFar.tree);
    plat::Container::setPath(QString());
    benchmark::Shutdown();
    return 0;
}
