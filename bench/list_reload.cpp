// The list screen's reload of a pending list of 10,000 records beside the plain load of the same
// file (messages::ListFiles::loadReadOnly). The screen is the root of a navigation stack in a
// shown window, on the offscreen platform, as the main interface file makes it; its reload
// reads the file anew and reloads its table, which makes cells for the rows in view only. The
// figures: each operation's time, their ratio (goal <= 1.2x), and the cells the table has made
// in all (a screenful, reused from reload to reload).
//
//     bench_list_reload [RECORDS] [Google Benchmark options]    (default 10000 records)

#include "bench/support/Collector.h"
#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "platform/ui/automation/PlatformClasses.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewController.h"
#include "screens/RecordCell.h"
#include "screens/Velloro_SMSViewController.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// Times two operations on one scene and prints their ratio. main takes the record count from the
// command line, has setUp write the list file and show the screen, then publishes the scene
// through gScene, which is how the two benchmark functions reach it. Their times and counters come
// back through the collector, and main judges them against the goals. The record count must be
// final before setUp runs, and the scene has to outlive the benchmark run.
int gRecords = 10000;

// Members are destroyed in reverse order, so the window goes before the controllers it shows, and
// the temporary directory with the list file goes last.
struct Scene {
    QTemporaryDir container;
    QString pendingPath;
    std::shared_ptr<Velloro_SMSViewController> screen;
    std::shared_ptr<plat::NavigationController> nav;
    std::unique_ptr<plat::Window> window;
    // Borrowed from the screen and valid only while that lives; null until setUp has shown the
    // window.
    plat::TableView* table = nullptr;
};
// Benchmark functions receive only their State, so the scene reaches them here. It is set just
// before the run and cleared before teardown.
Scene* gScene = nullptr;

// Events are processed first so that pending ones can start their transitions and animations,
// which are then forced to their end; the second pass delivers what that ending posted.
void settle() {
    QCoreApplication::processEvents();
    plat::finishTransitions();
    plat::ViewAnimation::finishAll();
    QCoreApplication::processEvents();
}

// The order matters: the container path is set before the list's path is asked for, and the file
// is written before the screen exists to read it. Returns false on an invalid directory, a failed
// write or a missing table.
bool setUp(Scene& scene) {
    if (!scene.container.isValid())
        return false;
    plat::Container::setPath(scene.container.path());
    scene.pendingPath = messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
    plat::Array list;
    list.reserve(std::size_t(gRecords));
    const double first = 1806192000.0; // 2027-03-28T00:00:00Z
    // Records are one minute apart with distinct numbers: i = 42 gives +15550000042 and "Person
    // 42", while i = 43 has an empty name, since only multiples of 3 are named.
    for (int i = 0; i < gRecords; ++i)
        list.push_back(messages::makeRecord(
            plat::Date::fromUnixSeconds(first + 60.0 * i),
            QStringLiteral("+1555%1").arg(i, 7, 10, QChar('0')),
            i % 3 ? QString() : QStringLiteral("Person %1").arg(i),
            QStringLiteral("Message number %1, a text of an ordinary length.").arg(i)));
    if (!messages::ListFiles::rewrite(scene.pendingPath, list))
        return false;

    plat::ViewAnimation::setManualTiming(true);
    scene.screen = std::make_shared<Velloro_SMSViewController>();
    scene.nav = plat::NavigationController::initWithRootViewController(scene.screen);
    scene.window = std::make_unique<plat::Window>();
    scene.window->setRootViewController(scene.nav);
    scene.window->makeKeyAndVisible();
    settle();
    scene.table = scene.screen->tableView();
    return scene.table != nullptr;
}

void BM_ListFileLoad(benchmark::State& state) {
    std::size_t records = 0;
    for (auto _ : state) {
        // Built afresh in each pass, so creating and freeing the list is part of the measured
        // time.
        plat::Array list;
        messages::ListFiles::loadReadOnly(gScene->pendingPath, list);
        records = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["records"] = double(records);
}

void BM_ListScreenReload(benchmark::State& state) {
    // Taken on each call, so the difference below covers this call's reloads alone, while the
    // total also includes cells made when the screen was first shown.
    const int madeBefore = gScene->table->cellsEverAdopted();
    for (auto _ : state)
        gScene->screen->reloadData();
    state.counters["rows"] = gScene->table->totalNumberOfRows();
    state.counters["cells_made_in_all"] = gScene->table->cellsEverAdopted();
    state.counters["cells_made_while_timed"] =
        double(gScene->table->cellsEverAdopted() - madeBefore);
    state.counters["cells_held"] = gScene->table->cellCount();
}

} // namespace

int main(int argc, char** argv) {
    // A leading positive number is removed by shifting the rest down, leaving only options for the
    // libraries: "500 --benchmark_filter=x" becomes "--benchmark_filter=x". An option parses as 0
    // and stays.
    if (argc > 1 && std::atoi(argv[1]) > 0) {
        gRecords = std::atoi(argv[1]);
        for (int i = 1; i < argc - 1; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    // Must precede the QApplication, which picks its platform plugin on construction; a value
    // already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VELLORO_SMS_RESOURCES"))
        qputenv("VELLORO_SMS_RESOURCES", VELLORO_RESOURCES_DIR);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velloro-sms"));
    plat::registerPlatformClasses();

    benchmark::Initialize(&argc, argv);
    int status = 0;
    {
        auto scene = std::make_unique<Scene>();
        if (!setUp(*scene)) {
            std::fprintf(stderr, "cannot write the list file in a fresh container, or the list "
                                 "screen shows no table\n");
            return 1;
        }
        gScene = scene.get();
        benchmark::RegisterBenchmark("list_file_load", BM_ListFileLoad)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("list_screen_reload", BM_ListScreenReload)
            ->Unit(benchmark::kMicrosecond);
        bench::Collector collector;
        benchmark::RunSpecifiedBenchmarks(&collector);

        const bench::Collector::Times* load = collector.find("list_file_load");
        const bench::Collector::Times* reload = collector.find("list_screen_reload");
        std::printf("\nlist of %d records\n", gRecords);
        // A filter option can leave either benchmark out; without both there is no ratio, and the
        // exit status becomes 1. A missed goal is only printed.
        if (load && reload) {
            const double ratio = reload->wallUs / load->wallUs;
            const double cells = reload->counter("cells_made_in_all");
            // For example, 400 px with 80 px rows gives 5 + 1 = 6, as a half-row scroll shows six.
            const int height = gScene->table->viewport()->height();
            // The rows a view of that height can show at once, one cut at each edge.
            const int screenful = int(std::ceil(height / RecordCell::kRowHeight)) + 1;
            std::printf("  file load %.0f us, screen reload %.0f us%s\n", load->wallUs,
                        reload->wallUs, reload->median ? " (medians of the repetitions)" : "");
            std::printf("  reload beside load: ratio %.2fx, goal <= 1.20x: %s\n", ratio,
                        ratio <= 1.2 ? "met" : "NOT MET");
            std::printf("  cells made in all %.0f (held %.0f) for %.0f rows; goal: a screenful, "
                        "%d rows: %s\n",
                        cells, reload->counter("cells_held"), reload->counter("rows"), screenful,
                        cells <= screenful ? "met" : "NOT MET");
        } else {
            std::printf("  the screen's reload was not measured\n");
            status = 1;
        }
        // Teardown happens while the QApplication still exists, and the last settle runs before
        // the container directory is removed.
        gScene = nullptr;
        scene->window.reset();
        scene->nav.reset();
        scene->screen.reset();
        settle();
    }
    benchmark::Shutdown();
    return status;
}
