// The label-and-button window of bench_label_button_window, made from an interface file
// (bench/interface/label_button.ui) by the reader velloro-sms makes its screens with
// (platform/ui/InterfaceReader, built into this program with pugixml and nothing else of
// ours). Set beside that window, the launch benchmark tells what reading an interface file
// costs at start-up: the reader's code, pugixml's, and the reading of the file. The class
// registry and the binding of outlets and actions, which velloro-sms adds, are not in it.

#include "platform/ui/InterfaceReader.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QFile file(QStringLiteral(VELLORO_BENCH_INTERFACE_DIR "/label_button.ui"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    plat::InterfaceReader reader(
        [](const QString& className, QWidget* parent, const QString&) -> QWidget* {
            if (className == QLatin1String("QLabel"))
                return new QLabel(parent);
            if (className == QLatin1String("QPushButton"))
                return new QPushButton(parent);
            if (className == QLatin1String("QWidget"))
                return new QWidget(parent);
            return nullptr;
        });
    std::unique_ptr<QWidget> window = reader.read(file.readAll());
    for (const QString& problem : reader.problems())
        std::fprintf(stderr, "%s: %s\n", qPrintable(file.fileName()), qPrintable(problem));
    if (!window)
        return 1;
    window->show();
    return QApplication::exec();
}
