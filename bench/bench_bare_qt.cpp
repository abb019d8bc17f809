// The yardstick of the start-up benchmark: a Qt Widgets program that does nothing but start,
// show an empty main window on the offscreen platform and end.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    QApplication::processEvents();
    window.close();
    return 0;
}
