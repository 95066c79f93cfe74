#include <QApplication>

#include <gtest/gtest.h>

// Every test binary runs with a real QApplication on Qt's offscreen platform.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName("velloro-sms");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
