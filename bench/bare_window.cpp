// The bare Qt Widgets program the launch benchmark sets beside velloro-sms: one window, the
// size of the device's window (352 x 583 with its menu bar, on the offscreen platform), shown
// at once. It does nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(352, 583);
    window.show();
    return QApplication::exec();
}
