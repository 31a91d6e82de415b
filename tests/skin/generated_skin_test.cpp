// The skin the build generates: every layout key every window reads is there and lies inside
// its window's background, every picture the windows load decodes, image buttons at rest
// match the background they stand on, every window loads, and the user-mode seed covers the
// keyboard's keys.
#include "skin_test_support.h"

#include "model/key_tables.h"
#include "platform/ini_file.h"
#include "skin/base_dialog.h"
#include "skin/layout_key.h"
#include "skin/layout_readers.h"
#include "skin/png_button.h"
#include "skin/skin_layout_keys.h"
#include "skin/skin_pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <map>
#include <set>

namespace qelvar {
namespace {

class GeneratedSkinTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }

    static QString InSkin(const std::string& name) {
        return QDir(test::GeneratedSkinFolder()).filePath(QString::fromStdString(name));
    }
    static std::string SkinFile(const DialogLayout& layout) {
        return InSkin(layout.skinFile).toStdString();
    }
    // The size of a skin picture, each picture decoded once.
    static QSize SizeOf(const std::string& name) {
        static std::map<std::string, QSize> sizes;
        auto it = sizes.find(name);
        if (it == sizes.end())
            it = sizes.emplace(name, QImage(InSkin(name)).size()).first;
        return it->second;
    }
    static QImage Background(const DialogLayout& layout) {
        std::string main = ReadIniString(SkinFile(layout), kScreenSection, kScreenMainKey, "");
        return main.empty() ? QImage() : QImage(InSkin(main));
    }
    // A picture set of the skin for a window of `client` size, each built once.
    static const PictureSet& Set(const std::string& name, const QSize& client) {
        static std::map<std::string, PictureSet> sets;
        auto it = sets.find(name);
        if (it == sets.end()) {
            PictureSet set;
            EXPECT_TRUE(set.Load(InSkin(name), client)) << name;
            it = sets.emplace(name, set).first;
        }
        return it->second;
    }
    // The mean difference of the colour components of two pictures of one size.
    static double MeanDifference(const QImage& a, const QImage& b) {
        const QImage x = a.convertToFormat(QImage::Format_RGB32);
        const QImage y = b.convertToFormat(QImage::Format_RGB32);
        if (x.size() != y.size() || x.isNull())
            return 255;
        long long sum = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int column = 0; column < x.width(); ++column) {
                const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q));
            }
        return double(sum) / (3.0 * x.width() * x.height());
    }
    // What a button placed by `key` of the layout shows, given `picture` for every state.
    static QImage ButtonFace(const DialogLayout& layout, const std::string& key,
                             const std::string& picture, QWidget& dialog) {
        const PictureSet& set = Set(picture, dialog.size());
        CPngButton button(&dialog);
        LayoutImageButton(button, SkinFile(layout), kLayoutSection, key,
                          ButtonPictures{set, set, set, set, set});
        return button.grab().toImage();
    }
    static QRect RectOf(const DialogLayout& layout, const std::string& key) {
        const LayoutKey at = ReadLayoutKey(SkinFile(layout), kLayoutSection, key);
        return QRect(at.x, at.y, at.w, at.h);
    }
};

TEST_F(GeneratedSkinTest, EveryLayoutKeyExistsAndLiesInsideItsBackground) {
    const std::string missing = "<missing>";
    for (const DialogLayout* layout : AllDialogLayouts()) {
        const std::string file = SkinFile(*layout);
        ASSERT_TRUE(QFile::exists(QString::fromStdString(file))) << file;
        const QImage background = Background(*layout);
        ASSERT_FALSE(background.isNull()) << layout->skinFile << ": background";
        const QRect window = background.rect();
        for (const auto& entry : layout->entries) {
            const std::string value = ReadIniString(file, kLayoutSection, entry.key, missing);
            ASSERT_NE(value, missing) << layout->skinFile << ": " << entry.key;
            LayoutKey at = ParseLayoutKey(value);
            EXPECT_FALSE(at.IsUnused()) << layout->skinFile << ": " << entry.key << " = " << value;
            EXPECT_TRUE(window.contains(QRect(at.x, at.y, at.w, at.h)))
                << layout->skinFile << ": " << entry.key << " = " << value;
        }
    }
}

TEST_F(GeneratedSkinTest, EveryPictureDecodesAndWholeWindowPicturesMatchTheirWindow) {
    for (const auto& name : AllSkinPictures())
        EXPECT_FALSE(QImage(InSkin(name)).isNull()) << name;
    for (const DialogLayout* layout : AllDialogLayouts()) {
        const QSize window = Background(*layout).size();
        const std::string mask =
            ReadIniString(SkinFile(*layout), kScreenSection, kScreenMaskKey, "");
        EXPECT_EQ(QImage(InSkin(mask)).size(), window) << layout->skinFile;
        for (const auto& entry : layout->entries) {
            for (const auto& picture : entry.pictures) {
                if (!picture.empty()) {
                    EXPECT_EQ(SizeOf(picture), window) << picture;
                }
            }
        }
    }
    // The page sets of the combined dialog are all of its size.
    const QSize composite = Background(CompositeLayout()).size();
    for (const auto& name : CompositePictures())
        EXPECT_EQ(SizeOf(name), composite) << name;
    // The levels of one slider share one size.
    const QSize level = QImage(InSkin(LevelPicture(0))).size();
    for (int n = 1; n < kLevelPictureCount; ++n)
        EXPECT_EQ(QImage(InSkin(LevelPicture(n))).size(), level) << n;
}

TEST_F(GeneratedSkinTest, EveryPictureAndBackgroundHasATwinOfTwiceItsSize) {
    std::vector<std::string> names = AllSkinPictures();
    for (const DialogLayout* layout : AllDialogLayouts())
        names.push_back(ReadIniString(SkinFile(*layout), kScreenSection, kScreenMainKey, ""));
    for (const auto& name : names) {
        const QImage twin(InSkin(DoubleDensityName(name)));
        EXPECT_EQ(twin.size(), QImage(InSkin(name)).size() * 2) << name;
    }
}

// A button placed at (x, y) shows its pictures from (x - 1, y - 1): at rest it must show what
// the background shows under it, or every button would appear one pixel off.
TEST_F(GeneratedSkinTest, ImageButtonsAtRestShowTheBackgroundUnderThem) {
    // JPEG keeps colour at half resolution, so small bright marks (the dialog title's icon, the
    // flip arrows) differ by up to about 3.5 between the two placements; a button one pixel off
    // differs by 5 to 20 on every key and by less than 3 only on plain surfaces.
    constexpr double kJpegTolerance = 4;
    const std::set<std::string> kWebSiteButtons = {"CONTROL_Network", "CONTROL_Facebook",
                                                   "CONTROL_twitter"};
    // The buttons of the combined dialog's macro page stand on the page panel, which shows the
    // macro page's pictures, not on the background (the single-key page); the page sets are
    // checked below through a frame button instead.
    const std::string keyPage = CompositeLayout().Find("CONTROL_MASK")->pictures[0];
    for (const DialogLayout* layout : AllDialogLayouts()) {
        const QImage background = Background(*layout);
        ASSERT_FALSE(background.isNull()) << layout->skinFile;
        QWidget dialog;
        dialog.resize(background.size());
        for (const auto& entry : layout->entries) {
            if (entry.reader != LayoutReader::ImageButton)
                continue;
            if (layout == &CompositeLayout() && entry.pictures[0] != keyPage)
                continue;
            const QImage face = ButtonFace(*layout, entry.key, entry.pictures[0], dialog);
            const double difference =
                MeanDifference(face, background.copy(RectOf(*layout, entry.key)));
            // The web site buttons are hidden while they have no address: the background
            // must not show them.
            if (kWebSiteButtons.count(entry.key)) {
                EXPECT_GT(difference, kJpegTolerance) << entry.key << " is in the background";
            } else {
                EXPECT_LT(difference, kJpegTolerance)
                    << layout->skinFile << ": " << entry.key << " with " << entry.pictures[0];
            }
        }
    }
    // The frame of the combined dialog is the same on every page, so a frame button given any
    // page's set shows the background too.
    const QImage background = Background(CompositeLayout());
    QWidget dialog;
    dialog.resize(background.size());
    for (const char* page : {"key", "macro", "macro2", "media", "function"}) {
        const std::string picture = std::string(page) + "_normal.jpg";
        for (const char* key : {"CONTROL_OK", "CONTROL_OSK"}) {
            const QImage face = ButtonFace(CompositeLayout(), key, picture, dialog);
            EXPECT_LT(MeanDifference(face, background.copy(RectOf(CompositeLayout(), key))),
                      kJpegTolerance)
                << key << " with " << picture;
        }
    }
}

TEST_F(GeneratedSkinTest, EveryWindowLoadsWithAShapedOutline) {
    for (const DialogLayout* layout : AllDialogLayouts()) {
        CBaseDialog dialog(layout->templateId, nullptr, SkinFile(*layout),
                           test::GeneratedSkinFolder().toStdString());
        ASSERT_TRUE(dialog.OnInitDialog()) << layout->skinFile;
        const QRect r = dialog.rect();
        EXPECT_EQ(r.size(), Background(*layout).size());
        // Rounded corners lie outside; the middle inside.
        EXPECT_FALSE(dialog.Outline().contains(r.topLeft())) << layout->skinFile;
        EXPECT_FALSE(dialog.Outline().contains(r.bottomRight())) << layout->skinFile;
        EXPECT_TRUE(dialog.Outline().contains(r.center())) << layout->skinFile;
    }
    EXPECT_FALSE(
        ReadIniString(SkinFile(MainWindowLayout()), kScreenSection, kScreenLinkKey, "").empty());
}

TEST_F(GeneratedSkinTest, UserModeSeedHoldsTenModesOfEveryKey) {
    QFile seed(InSkin(kUserModeTemplate));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(seed.readAll());
    const std::string path = InSkin(kUserModeTemplate).toStdString();
    EXPECT_EQ(ReadIniString(path, "PRESENTMODE", "mode", ""), "0");

    // Section by section: the key entries of each mode.
    std::map<QString, std::set<int>> keysOf;
    QString section;
    const QRegularExpression sectionLine(QStringLiteral("^\\[(.+)\\]$"));
    const QRegularExpression keyLine(QStringLiteral("^(\\d+)=(\\d+),(\\d+),(\\d+),([01])$"));
    for (const QString& line : text.split('\n')) {
        if (auto m = sectionLine.match(line); m.hasMatch())
            section = m.captured(1);
        else if (auto k = keyLine.match(line); k.hasMatch() && section.startsWith("Mode")) {
            for (int c = 2; c <= 4; ++c)
                EXPECT_LE(k.captured(c).toInt(), 255) << line.toStdString();
            keysOf[section].insert(k.captured(1).toInt());
        }
    }
    ASSERT_EQ(keysOf.size(), 10u);
    // The keys of the key button table, by their places in the device key map, and Fn.
    std::set<int> keyboard = {kFnMatrixPosition};
    for (const KeyButton& key : KeyButtonTable)
        keyboard.insert(key.matrixPosition);
    for (int n = 0; n < 10; ++n) {
        const std::string mode = "Mode" + std::to_string(n);
        const auto& keys = keysOf[QString::fromStdString(mode)];
        EXPECT_EQ(keys.size(), 107u) << mode << ": the 106 keys and Fn";
        EXPECT_TRUE(keys.count(110)) << mode << ": Fn";
        EXPECT_EQ(keys, keyboard) << mode;
        EXPECT_FALSE(keys.count(125)) << mode << ": G keys are not read back";
        EXPECT_FALSE(ReadIniString(path, "MODENAME", std::to_string(n), "").empty());
        const QRegularExpression colour(QStringLiteral("^\\d+,\\d+,\\d+$"));
        for (const char* key : {"jcolor", "color"})
            EXPECT_TRUE(
                colour.match(QString::fromStdString(ReadIniString(path, mode, key, ""))).hasMatch())
                << mode << " " << key;
    }
}

TEST_F(GeneratedSkinTest, IconsAreThere) {
    for (const char* icon : {"icon128.png", "icon141.png", "icon142.png"}) {
        QImage image(QStringLiteral(QELVAR_PROGRAM_DIR "/icons/") + QString::fromUtf8(icon));
        EXPECT_FALSE(image.isNull()) << icon;
        EXPECT_TRUE(image.hasAlphaChannel()) << icon;
    }
}

} // namespace
} // namespace qelvar
