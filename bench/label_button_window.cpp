// The floor the launch benchmark holds velloro-sms to: a Qt Widgets program whose window, of
// the device's size (352 x 583 with its menu bar, on the offscreen platform), shows one label
// and one button, and so pays what any program that draws text pays (the fonts). It does
// nothing else.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("label and button"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("No messages to be sent"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("Add"), &window));
    window.resize(352, 583);
    window.show();
    return QApplication::exec();
}
