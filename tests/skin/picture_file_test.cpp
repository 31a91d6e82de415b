// Picture files are read by the format their name gives, without loading every image plugin,
// and by their content when the name does not match it.
#include "skin_test_support.h"

#include "skin/picture_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qelvar {
namespace {

// Whether a Qt image plugin of `name` (such as "qsvg") is loaded into this process.
bool ImagePluginLoaded(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("imageformats/lib" + name + ".so") != std::string::npos;
}

// Pictures of 40 x 20 pixels whose pixel (x, y) is (x, y, 77), kept as files: Qt's writers
// load every image plugin, which is what the test looks for.
const std::string kPictures = std::string(QELVAR_TEST_DATA_DIR) + "/pictures/";
constexpr QSize kSize(40, 20);

TEST(PictureFileTest, EachFileIsReadByItsNameOrElseByItsContent) {
    test::EnsureApplication();
    const QImage expected = test::CoordinateImage(kSize).convertToFormat(QImage::Format_RGB32);

    // The formats built into Qt are read without loading any image plugin.
    for (const char* name : {"coordinates.bmp", "coordinates.png"}) {
        const QString path = QString::fromStdString(kPictures + name);
        EXPECT_EQ(PictureFileSize(path), kSize) << name;
        EXPECT_EQ(ReadPictureFile(path).convertToFormat(QImage::Format_RGB32), expected) << name;
    }
    for (const char* plugin : {"qsvg", "qgif", "qico", "qjpeg"})
        EXPECT_FALSE(ImagePluginLoaded(plugin)) << plugin;

    // A name that tells another format, or none, is read by the content; what is not a
    // picture, or not there, is not.
    test::TempDir dir;
    const std::string pngNamedBmp = dir.File("png-inside.bmp"), noSuffix = dir.File("picture");
    for (const std::string& copy : {pngNamedBmp, noSuffix})
        std::filesystem::copy_file(kPictures + "coordinates.png", copy);
    const std::string text = dir.File("text.png"), missing = dir.File("missing.png");
    ASSERT_TRUE(test::WriteText(text, "not a picture"));
    for (const std::string& file : {pngNamedBmp, noSuffix}) {
        const QString path = QString::fromStdString(file);
        EXPECT_EQ(PictureFileSize(path), kSize) << file;
        EXPECT_EQ(ReadPictureFile(path).convertToFormat(QImage::Format_RGB32), expected) << file;
    }
    for (const std::string& file : {text, missing}) {
        const QString path = QString::fromStdString(file);
        EXPECT_FALSE(PictureFileSize(path).isValid()) << file;
        EXPECT_TRUE(ReadPictureFile(path).isNull()) << file;
    }
}

} // namespace
} // namespace qelvar
