// The label-and-button window of bench_label_button_window, made from an interface file
// (bench/interface/label_button.ui) by Qt's interface loader, as velloro-sms makes its
// screens. Set beside that window, the launch benchmark tells what the loader costs at
// start-up: its libraries and their dependencies, and the reading of the file.
//
// The loader is made with the library paths empty, as velloro-sms makes it (no Designer
// plugins are looked for), so the difference is the loader's own.

#include <QApplication>
#include <QFile>
#include <QUiLoader>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    QUiLoader loader;
    QCoreApplication::setLibraryPaths(paths);
    QFile file(QStringLiteral(VELLORO_BENCH_INTERFACE_DIR "/label_button.ui"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    std::unique_ptr<QWidget> window(loader.load(&file));
    if (!window) {
        std::fprintf(stderr, "the loader made nothing of %s\n", qPrintable(file.fileName()));
        return 1;
    }
    window->show();
    return QApplication::exec();
}
