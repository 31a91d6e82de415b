// The references of the start-up benchmark: the smallest Qt Widgets program that opens a window
// of the main window's size ("--hidden": that makes the window and does not show it), and the
// same window showing one line of text ("--text"): any program that shows text first reads
// the system's font configuration and fills Qt's font database, which a window without text
// never does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    bool hidden = false, text = false;
    for (int i = 1; i < argc; ++i) {
        hidden = hidden || std::strcmp(argv[i], "--hidden") == 0;
        text = text || std::strcmp(argv[i], "--text") == 0;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1000, 700);
    if (text)
        new QLabel(QStringLiteral("Z713RGB V2 Keyboard"), &window);
    if (!hidden)
        window.show();
    return app.exec();
}
