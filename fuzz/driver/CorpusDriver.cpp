// Runs a fuzz target over kept inputs without libFuzzer, so any compiler can run the corpus:
// each argument is a file or a folder of files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

// The target linked with this driver defines both entry points; main calls the first once, then
// the second once per file, all in one process.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            // Sorted by name, so runs keep the same order; subfolders are not entered.
            for (const QString& name : QDir(arg).entryList(QDir::Files, QDir::Name))
                files.append(arg + "/" + name);
        } else {
            files.append(arg);
        }
        for (const QString& path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 2;
            }
            const QByteArray bytes = file.readAll();
            // Printed before the call: if the target aborts, the last path shown is the input that
            // caused it.
            std::fprintf(stderr, "%s\n", qPrintable(path));
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size()));
            ++inputs;
        }
    }
    std::fprintf(stderr, "%d inputs ran\n", inputs);
    // Zero inputs counts as failure, so an empty folder exits with 1 instead of passing unnoticed.
    return inputs > 0 ? 0 : 1;
}
