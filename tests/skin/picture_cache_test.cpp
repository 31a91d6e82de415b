// Decoded pictures kept between runs: a kept picture is taken only for the file as it was, a
// damaged or foreign cache file is passed over and replaced, and reading never depends on the
// cache being writable.
#include "skin_test_support.h"

#include "skin/picture_cache.h"
#include "skin/picture_cache_format.h"
#include "skin/picture_file.h"
#include "support/temp_dir.h"
#include "support/user_folders_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <utime.h>

namespace qelvar {
namespace {

namespace fs = std::filesystem;

constexpr QSize kSize(200, 120);

// Sets the file's modification time `secondsAgo` seconds back, as a skin installed a while ago.
void Age(const std::string& path, int secondsAgo = 60) {
    const time_t then = time(nullptr) - secondsAgo;
    utimbuf times{then, then};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

std::string OnlyCacheFile() {
    std::string found;
    for (const auto& entry : fs::directory_iterator(PictureCacheFolder()))
        found = entry.path().string();
    return found;
}

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        picture_ = test::CoordinateImage(kSize).convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(test::WritePicture(picture_, file_));
        Age(file_);
    }

    test::TempDir dir_;
    test::ScopedEnv cache_{"XDG_CACHE_HOME", dir_.File("cache")};
    std::string file_ = dir_.File("picture.png");
    QString path_ = QString::fromStdString(file_);
    QImage picture_;
};

TEST_F(PictureCacheTest, APictureReadOnceIsMappedFromItsCacheFileUntilItsFileChanges) {
    EXPECT_TRUE(KeptPicture(path_).isNull());
    EXPECT_EQ(ReadPictureFile(path_), picture_); // decoded, and kept
    const QImage kept = KeptPicture(path_);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept, picture_);
    EXPECT_EQ(KeptPictureSize(path_), kSize);
    EXPECT_EQ(ReadPictureFile(path_, QRect(30, 40, 50, 20)), picture_.copy(30, 40, 50, 20));
    EXPECT_EQ(PictureFileSize(path_), kSize);
    // Read again, the picture, a rectangle of it and its size come from the cache file: a pixel
    // changed there shows.
    const std::string cacheFile = OnlyCacheFile();
    std::string bytes = test::ReadFileBytes(cacheFile);
    const size_t firstPixel = bytes.size() - size_t(kSize.width() * kSize.height() * 4);
    bytes.replace(firstPixel, 4, std::string("\x01\x02\x03\xff", 4));
    ASSERT_TRUE(test::WriteFileBytes(cacheFile, bytes));
    EXPECT_EQ(ReadPictureFile(path_).pixel(0, 0), qRgb(3, 2, 1));
    EXPECT_EQ(ReadPictureFile(path_, QRect(0, 0, 2, 2)).pixel(0, 0), qRgb(3, 2, 1));

    // The file changed (another picture of the same size, dated as before): the kept one is
    // not taken for it, and the new one is kept in its place.
    const QImage other = test::SolidImage(kSize, qRgb(10, 200, 30));
    ASSERT_TRUE(test::WritePicture(other, file_));
    Age(file_);
    EXPECT_TRUE(KeptPicture(path_).isNull());
    EXPECT_EQ(ReadPictureFile(path_), other);
    EXPECT_EQ(KeptPicture(path_), other);
}

TEST_F(PictureCacheTest, SmallOrJustChangedPicturesAreNotKept) {
    const std::string small = dir_.File("small.png"), fresh = dir_.File("fresh.png");
    ASSERT_TRUE(test::WritePicture(test::CoordinateImage(QSize(20, 20)), small));
    Age(small);
    ASSERT_TRUE(test::WritePicture(picture_, fresh)); // changed a moment ago
    for (const std::string& file : {small, fresh}) {
        const QString path = QString::fromStdString(file);
        EXPECT_FALSE(ReadPictureFile(path).isNull()) << file;
        EXPECT_TRUE(KeptPicture(path).isNull()) << file;
    }
    // A rectangle of a picture that is not kept is still decoded by itself.
    EXPECT_EQ(ReadPictureFile(QString::fromStdString(fresh), QRect(5, 6, 7, 8)),
              picture_.copy(5, 6, 7, 8));
}

TEST_F(PictureCacheTest, ADamagedOrForeignCacheFileIsPassedOverAndReplaced) {
    ASSERT_FALSE(ReadPictureFile(path_).isNull());
    const std::string cacheFile = OnlyCacheFile();
    ASSERT_FALSE(cacheFile.empty());
    const std::string good = test::ReadFileBytes(cacheFile);

    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damages = {
        {"one byte short", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"one byte long", [](std::string b) { return b + '\0'; }},
        {"only the header", [](std::string b) { return b.substr(0, kCachedPictureHeaderBytes); }},
        {"empty", [](std::string) { return std::string(); }},
        {"another magic", [](std::string b) { return b.replace(0, 1, "X"); }},
        {"another version", [](std::string b) { return b.replace(8, 1, "\x07"); }},
        {"width zero", [](std::string b) { return b.replace(12, 4, std::string(4, '\0')); }},
        {"unknown format", [](std::string b) { return b.replace(20, 1, "\x09"); }},
        {"another path",
         [](std::string b) { return b.replace(kCachedPictureHeaderBytes, 1, "#"); }},
        {"pixels before the path ends",
         [](std::string b) { return b.replace(60, 4, std::string("\x40\0\0\0", 4)); }},
    };
    for (const auto& [what, damage] : damages) {
        ASSERT_TRUE(test::WriteFileBytes(cacheFile, damage(good))) << what;
        EXPECT_TRUE(KeptPicture(path_).isNull()) << what;
        EXPECT_FALSE(KeptPictureSize(path_).isValid()) << what;
        EXPECT_EQ(ReadPictureFile(path_), picture_) << what; // decoded again, and kept anew
        EXPECT_EQ(KeptPicture(path_), picture_) << what;
    }
    // A cache file that is a link to another file is not followed.
    fs::remove(cacheFile);
    fs::create_symlink(dir_.File("elsewhere"), cacheFile);
    ASSERT_TRUE(test::WriteFileBytes(dir_.File("elsewhere"), good));
    EXPECT_TRUE(KeptPicture(path_).isNull());
}

TEST_F(PictureCacheTest, PicturesAreReadWhenTheCacheFolderCannotBeWritten) {
    ASSERT_TRUE(test::WriteText(dir_.File("cache"), "a file where the folder would be"));
    EXPECT_EQ(ReadPictureFile(path_), picture_);
    EXPECT_EQ(ReadPictureFile(path_, QRect(1, 2, 3, 4)), picture_.copy(1, 2, 3, 4));
    EXPECT_TRUE(KeptPicture(path_).isNull());
    EXPECT_EQ(PictureFileSize(path_), kSize);
}

TEST(PictureCacheFormatTest, AHeadRoundTripsAndBoundsAreChecked) {
    CachedPictureLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.format = CachedPixelFormat::kArgb32Premultiplied;
    layout.source = {"/skins/main_back.jpg", 12345, -5, 77, 9};
    std::optional<std::vector<uint8_t>> head = EncodeCachedPictureHead(layout);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->size() % kCachedPicturePixelAlignment, 0u);
    EXPECT_EQ(layout.pixelOffset, head->size());
    std::vector<uint8_t> file = *head;
    file.resize(file.size() + 3 * 2 * 4, 0xab);
    const std::optional<CachedPictureLayout> parsed = ParseCachedPicture(file.data(), file.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->width, 3u);
    EXPECT_EQ(parsed->height, 2u);
    EXPECT_EQ(parsed->format, CachedPixelFormat::kArgb32Premultiplied);
    EXPECT_EQ(parsed->source, layout.source);
    EXPECT_EQ(parsed->pixelOffset, layout.pixelOffset);
    // The head alone tells the same of a file of the right length, and nothing of another.
    EXPECT_TRUE(ParseCachedPictureHead(head->data(), head->size(), file.size()));
    EXPECT_FALSE(ParseCachedPictureHead(head->data(), head->size(), file.size() + 4));
    EXPECT_FALSE(ParseCachedPictureHead(head->data(), kCachedPictureHeaderBytes + 3, file.size()));

    // What cannot be kept is not encoded.
    for (auto [width, height, path] :
         {std::tuple{0u, 2u, std::string("/p")},
          std::tuple{kCachedPictureMaxSide + 1, 2u, std::string("/p")},
          std::tuple{3u, 2u, std::string()},
          std::tuple{3u, 2u, std::string(kCachedPicturePathMax + 1, 'p')}}) {
        CachedPictureLayout bad = layout;
        bad.width = width;
        bad.height = height;
        bad.source.path = path;
        EXPECT_FALSE(EncodeCachedPictureHead(bad)) << width << "x" << height;
    }
    EXPECT_NE(CachedPictureName("/a/main_back.jpg"), CachedPictureName("/b/main_back.jpg"));
    EXPECT_EQ(CachedPictureName("/a/main_back.jpg"), CachedPictureName("/a/main_back.jpg"));
}

} // namespace
} // namespace qelvar
