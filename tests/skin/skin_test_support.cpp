/*
 * Gives the skin tests a single QApplication, made by the first test that asks for it and
 * destroyed by a global test environment once all tests have run. The input helpers build an event
 * on the stack and hand it to the widget with sendEvent, so the widget has handled it by the time
 * they return. They need the application to exist, so EnsureApplication comes first. The picture
 * helpers make images with known pixels, which tests compare or write to files.
 */
#include "skin_test_support.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace qelvar::test {

namespace {

std::unique_ptr<TempDir> folders;
std::unique_ptr<QApplication> application;

// Ends the application after the last test, before the program's static objects go away.
class ApplicationEnvironment : public ::testing::Environment {
public:
    // The application goes first, while the folders its environment variables name still exist.
    // Both pointers are null if no test needed the application, and reset then does nothing.
    void TearDown() override {
        application.reset();
        folders.reset();
    }
};

// Registered during static initialisation, so before the tests start; GoogleTest owns the object
// and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

void EnsureApplication() {
    if (application)
        return;
    folders = std::make_unique<TempDir>();
    // Nothing of the user's own folders is touched, and no display is needed.
    setenv("XDG_RUNTIME_DIR", folders->Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", folders->File("config").c_str(), 1);
    setenv("XDG_DATA_HOME", folders->File("data").c_str(), 1);
    // The last argument 0 keeps a platform already set by the caller, so the tests can also run on
    // a real display. QApplication picks its platform when constructed, so this must come before
    // it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "qelvar_test_skin";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QApplication>(argc, argv);
}

QString GeneratedSkinFolder() {
    return QStringLiteral(QELVAR_PROGRAM_DIR "/Skins");
}

namespace {

void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QPointF global = widget.mapToGlobal(QPointF(pos));
    QMouseEvent event(type, QPointF(pos), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

void SendPress(QWidget& widget, QPoint pos, Qt::MouseButtons held) {
    SendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, held);
}

void SendRelease(QWidget& widget, QPoint pos) {
    // Qt's held buttons leave out the one just released, hence none here, while a press includes
    // its own.
    SendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// Stands in for the second press of a double click, so a release must follow to complete it.
void SendDoubleClick(QWidget& widget, QPoint pos) {
    SendMouse(widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
}

void SendMove(QWidget& widget, QPoint pos, Qt::MouseButtons held) {
    SendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, held);
}

void SendEnter(QWidget& widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget.mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(&widget, &event);
}

void SendLeave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

void SendKey(QWidget& widget, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void SendWheel(QWidget& widget, int angleDelta, int pixelDelta) {
    QPointF pos(2, 2);
    QWheelEvent event(pos, widget.mapToGlobal(pos), QPoint(0, pixelDelta), QPoint(0, angleDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

QImage SolidImage(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Colours repeat every 256 pixels: x = 300 gives red 44, the same as x = 44.
QImage CoordinateImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 77));
    return image;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

bool WritePicture(const QImage& image, const std::string& path) {
    // The file format follows from the suffix of the path.
    return image.save(QString::fromStdString(path));
}

} // namespace qelvar::test
