// The skin the build generates: every layout key every window reads is there and lies inside
// its window's background, every picture the windows load decodes, and every window loads.
#include "skin_test_support.h"

#include "platform/ini_file.h"
#include "skin/base_dialog.h"
#include "skin/layout_key.h"
#include "skin/skin_layout_keys.h"
#include "skin/skin_pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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
    for (int n = 0; n < 10; ++n) {
        const std::string mode = "Mode" + std::to_string(n);
        const auto& keys = keysOf[QString::fromStdString(mode)];
        EXPECT_EQ(keys.size(), 107u) << mode << ": the 106 keys and Fn";
        EXPECT_TRUE(keys.count(110)) << mode << ": Fn";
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
