// The reference of the start-up benchmark: the smallest Qt Widgets program that opens a window
// of the main window's size ("--hidden": that makes the window and does not show it).
#include <QApplication>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1000, 700);
    if (!(argc > 1 && std::strcmp(argv[1], "--hidden") == 0))
        window.show();
    return app.exec();
}
