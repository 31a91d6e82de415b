// Helpers of the skin tests: one offscreen Qt application for the whole test program (with its
// runtime, config and data folders in a private temporary folder), and synthetic input events.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <string>

namespace qelvar::test {

// Creates the application on first use.
void EnsureApplication();

// The generated skin folder beside the built programs.
QString GeneratedSkinFolder();

// Input delivered straight to a widget, positions in the widget's coordinates.
void SendPress(QWidget& widget, QPoint pos, Qt::MouseButtons held = Qt::LeftButton);
void SendRelease(QWidget& widget, QPoint pos);
void SendDoubleClick(QWidget& widget, QPoint pos);
void SendMove(QWidget& widget, QPoint pos, Qt::MouseButtons held);
void SendEnter(QWidget& widget);
void SendLeave(QWidget& widget);
void SendKey(QWidget& widget, int key);
// A wheel event; a touchpad that reports pixels only sends angleDelta 0 and pixelDelta.
void SendWheel(QWidget& widget, int angleDelta, int pixelDelta = 0);

// A picture of one colour, and a picture whose pixel (x, y) is (x % 256, y % 256, 77).
QImage SolidImage(QSize size, QRgb colour);
QImage CoordinateImage(QSize size);

// Writes an INI file (whole text) and a picture; false on failure.
bool WriteText(const std::string& path, const std::string& text);
bool WritePicture(const QImage& image, const std::string& path);

} // namespace qelvar::test
