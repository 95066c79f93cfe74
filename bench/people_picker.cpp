// The people picker opened over an address book of 100,000 people, as the editor opens it: the
// book read from a vCard file in a fresh container (the file phones export: 3.0 and 2.1 cards,
// quoted-printable names, one to three numbers, companies without a person's name), the people
// sorted by name, the picker presented over a screen in a shown window on the offscreen platform
// and its first frame drawn. Then the list is scrolled page by page through the whole book.
// The figures: the open time and its three parts (they add up), against the goal of under a
// second; each page's scroll and draw; the cells the list made for all those rows.
//
//     bench_people_picker [PEOPLE] [RUNS]    (default 100000 people, 5 runs)

#include "platform/contacts/AddressBook.h"
#include "platform/contacts/picker/PeoplePickerNavigationController.h"
#include "platform/contacts/picker/PeoplePickerScreens.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/automation/PlatformClasses.h"
#include "platform/ui/controls/ViewAnimation.h"
#include "platform/ui/table/TableView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const char* const kFirst[] = {"Anna",   "Björn",   "Chloé", "Dmitri",  "Élodie",
                              "Fatima", "Günter",  "Hana",  "Ignacio", "Jörg",
                              "Kenji",  "Léa",     "María", "Nils",    "Olivia",
                              "Piotr",  "Quentin", "Renée", "Søren",   "Tomás"};
const char* const kLast[] = {"Adler",    "Berg",   "Çelik",     "Dubois",   "Eriksson",
                             "Fischer",  "García", "Håkansson", "Ivanova",  "Jansen",
                             "Kowalski", "López",  "Müller",    "Nakamura", "Østergaard",
                             "Peña",     "Quist",  "Rossi",     "Šimek",    "Torres"};
const char* const kCompany[] = {"Plumbing", "Dental", "Pizza", "Taxi", "Bakery", "Garage"};

QByteArray quotedPrintable(const QByteArray& utf8) {
    QByteArray out;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || c == '=')
            out += '=' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

// A book as phones export it: mostly 3.0 cards, every seventh a 2.1 card with a quoted-printable
// name, every thirteenth a company alone.
QByteArray makeBook(int people) {
    QByteArray book;
    book.reserve(qsizetype(people) * 170);
    for (int i = 0; i < people; ++i) {
        const QByteArray first = kFirst[i % 20];
        const QByteArray last = QByteArray(kLast[(i / 20) % 20]) + QByteArray::number(i / 400);
        const QByteArray number = "+49 170 " + QByteArray::number(1000000 + i);
        if (i % 13 == 0) {
            book += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nORG:" + last + ' ' + kCompany[i % 6] +
                    "\r\nTEL;TYPE=WORK:" + number + "\r\nEND:VCARD\r\n";
        } else if (i % 7 == 0) {
            book += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
                    quotedPrintable(last) + ';' + quotedPrintable(first) +
                    ";;;\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
                    quotedPrintable(first + ' ' + last) + "\r\nTEL;CELL:" + number +
                    "\r\nEND:VCARD\r\n";
        } else {
            book += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + last + ';' + first + ";;;\r\nFN:" + first +
                    ' ' + last + "\r\nTEL;TYPE=CELL:" + number + "\r\n";
            if (i % 3 == 0)
                book += "TEL;TYPE=HOME:030 " + QByteArray::number(200000 + i) + "\r\n";
            if (i % 5 == 0)
                book += "EMAIL:" + first + '.' + last + "@example.org\r\n";
            book += "END:VCARD\r\n";
        }
    }
    return book;
}

void settle() {
    QCoreApplication::processEvents();
    plat::finishTransitions();
    plat::ViewAnimation::finishAll();
    QCoreApplication::processEvents();
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Open {
    double read = 0; // the book read and parsed
    double sort = 0; // the picker made: names and their order
    double show = 0; // presented, laid out and its first frame drawn
    double total = 0;
};

struct Stage {
    std::unique_ptr<plat::Window> window;
    std::shared_ptr<plat::ViewController> editor;
    std::shared_ptr<plat::NavigationController> nav;
};

Stage makeStage() {
    Stage stage;
    stage.editor = std::make_shared<plat::ViewController>();
    stage.nav = plat::NavigationController::initWithRootViewController(stage.editor);
    stage.window = std::make_unique<plat::Window>();
    stage.window->setRootViewController(stage.nav);
    stage.window->makeKeyAndVisible();
    settle();
    return stage;
}

// One opening, as the editor's addNumber does it; the picker stays open in `picker`.
Open openOnce(Stage& stage, std::shared_ptr<plat::PeoplePickerNavigationController>& picker) {
    Open open;
    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<plat::AddressBook> book = plat::AddressBook::load();
    open.read = double(clock.nsecsElapsed()) / 1e6;
    picker = std::make_shared<plat::PeoplePickerNavigationController>(book);
    picker->setDisplayedProperties(plat::Array{plat::Value(int(plat::kABPersonPhoneProperty))});
    open.sort = double(clock.nsecsElapsed()) / 1e6 - open.read;
    stage.editor->presentModalViewController(picker, true);
    settle();
    stage.window->repaint(); // the first frame, drawn now
    open.total = double(clock.nsecsElapsed()) / 1e6;
    open.show = open.total - open.read - open.sort;
    return open;
}

} // namespace

int main(int argc, char** argv) {
    const int people = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 5;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velloro-sms"));
    plat::registerPlatformClasses();
    plat::ViewAnimation::setManualTiming(true);

    QTemporaryDir container;
    if (!container.isValid())
        return 1;
    plat::Container::setPath(container.path());
    const QString path = container.path() + QStringLiteral("/Contacts/contacts.vcf");
    QDir().mkpath(container.path() + QStringLiteral("/Contacts"));
    const QByteArray bytes = makeBook(people);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    Stage stage = makeStage();
    std::vector<Open> opens;
    std::shared_ptr<plat::PeoplePickerNavigationController> picker;
    for (int run = 0; run < runs; ++run) {
        if (picker) {
            stage.editor->dismissModalViewControllerAnimated(false);
            picker.reset();
            settle();
        }
        opens.push_back(openOnce(stage, picker));
    }
    const int listed = int(picker->listedPeople().size());

    // Scrolling: page by page from the top to the bottom, each page drawn before the next.
    auto list =
        std::dynamic_pointer_cast<plat::PeoplePickerListScreen>(picker->topViewController());
    plat::TableView* table = list ? list->tableView() : nullptr;
    if (!table) {
        std::fprintf(stderr, "the picker shows no list of people\n");
        return 1;
    }
    const int page = table->viewport()->height();
    const int pages = table->contentHeight() / page + 1;
    std::vector<double> pageTimes;
    pageTimes.reserve(std::size_t(pages));
    QElapsedTimer clock;
    for (int p = 0; p < pages; ++p) {
        clock.start();
        table->setContentOffset(p * page);
        table->viewport()->repaint();
        pageTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double scrollTotal = [&] {
        double sum = 0;
        for (double t : pageTimes)
            sum += t;
        return sum;
    }();
    const bool reachedEnd =
        table->contentOffset() + page >= table->contentHeight() && !list->visibleRows().empty();

    // The run whose whole is the median, with its own parts, so the figures add up.
    std::vector<Open> byTotal = opens;
    std::sort(byTotal.begin(), byTotal.end(),
              [](const Open& a, const Open& b) { return a.total < b.total; });
    const Open middle = byTotal[byTotal.size() / 2];
    const double total = middle.total;
    std::printf("people picker over %d people (%d listed; vCard file of %.1f MB), %d runs\n",
                people, listed, double(bytes.size()) / 1e6, runs);
    std::printf("  open, the median run: %.0f ms = read the book %.0f + sort %.0f + show and "
                "draw %.0f ms (fastest %.0f, slowest %.0f)\n",
                total, middle.read, middle.sort, middle.show, byTotal.front().total,
                byTotal.back().total);
    std::printf("  goal < 1000 ms: ratio %.2fx, %s\n", total / 1000.0,
                total < 1000.0 ? "met" : "NOT MET");
    std::printf("  scroll: %d pages of %d px to the end in %.0f ms, a page median %.2f ms, worst "
                "%.2f ms; the end reached: %s\n",
                pages, page, scrollTotal, median(pageTimes),
                *std::max_element(pageTimes.begin(), pageTimes.end()), reachedEnd ? "yes" : "NO");
    std::printf("  cells made in all %d (held %d) for %d rows\n", table->cellsEverAdopted(),
                table->cellCount(), table->totalNumberOfRows());

    stage.editor->dismissModalViewControllerAnimated(false);
    picker.reset();
    settle();
    return reachedEnd ? 0 : 1;
}
