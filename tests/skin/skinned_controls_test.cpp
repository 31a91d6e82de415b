// The main window's controls as SkinnedControls makes them from the generated skin: one control
// of the table's kind per control id, where the skin puts it, hidden where the table says so.
#include "skin_test_support.h"

#include "skin/skin_pictures.h"
#include "skin/skinned_controls.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <set>

namespace qelvar {
namespace {

class SkinnedControlsTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }

    static std::string MainSkinFile(const QString& folder) {
        return QDir(folder).filePath(QString::fromUtf8(kMainSkinFile)).toStdString();
    }
    // The main window's client size: that of its background.
    static QSize ClientSize() {
        return QImage(QDir(test::GeneratedSkinFolder()).filePath("main_back.jpg")).size();
    }
};

TEST_F(SkinnedControlsTest, MainWindowControlsAreMadeAndPlacedFromTheSkin) {
    const QString folder = test::GeneratedSkinFolder();
    QWidget dialog;
    dialog.resize(ClientSize());
    SkinnedControls controls(dialog, MainWindowLayout(), MainSkinFile(folder),
                             folder.toStdString());
    controls.Build(dialog.size());
    EXPECT_TRUE(controls.AllPicturesLoaded());

    // The class each kind of control is made as.
    const std::map<ControlKind, const char*> classOf = {
        {ControlKind::ImageButton, "qelvar::CPngButton"},
        {ControlKind::Label, "QLabel"},
        {ControlKind::Picture, "qelvar::ClickablePicture"},
        {ControlKind::ComboBox, "QComboBox"},
        {ControlKind::EditableComboBox, "QComboBox"},
        {ControlKind::EditBox, "QLineEdit"},
        {ControlKind::Slider, "qelvar::CBitmapSlider"},
        {ControlKind::ColourButton, "qelvar::CSkinColorBtn"},
        {ControlKind::ListView, "QTreeWidget"},
        {ControlKind::CheckBox, "QCheckBox"},
        {ControlKind::PushButton, "QPushButton"},
        {ControlKind::Gauge, "QProgressBar"},
        {ControlKind::Notice, "qelvar::TransientNotice"},
    };
    // The rectangle each reader gives a control from its layout key.
    const QSize shared(kPositionOnlyControlSize.width, kPositionOnlyControlSize.height);
    auto expectedRect = [&](LayoutReader reader, const LayoutKey& at) {
        return reader == LayoutReader::Position ? QRect(QPoint(at.x, at.y), shared)
                                                : QRect(at.x, at.y, at.w, at.h);
    };

    std::set<int> ids;
    for (const LayoutEntry& entry : MainWindowLayout().entries) {
        // A control is placed by the first key of its id; later keys are its variants.
        const bool first = ids.insert(entry.controlId).second;
        QWidget* widget = controls.Widget(entry.controlId);
        ASSERT_NE(widget, nullptr) << entry.key;
        EXPECT_EQ(controls.WidgetByKey(entry.key), widget) << entry.key;
        if (!first)
            continue;
        EXPECT_EQ(widget->parentWidget(), &dialog) << entry.key;
        EXPECT_STREQ(widget->metaObject()->className(), classOf.at(entry.kind)) << entry.key;
        const LayoutKey at = controls.Geometry(entry.key);
        EXPECT_EQ(widget->geometry(), expectedRect(entry.reader, at)) << entry.key;
        // A notice waits hidden until it has something to say.
        EXPECT_EQ(widget->isHidden(), entry.alwaysHidden || entry.kind == ControlKind::Notice)
            << entry.key;
        if (auto* button = qobject_cast<CPngButton*>(widget)) {
            EXPECT_EQ(button->OffsetX(), at.x) << entry.key;
            EXPECT_EQ(button->OffsetY(), at.y) << entry.key;
        }
    }
    EXPECT_EQ(controls.Ids().size(), ids.size());
    EXPECT_EQ(dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
              qsizetype(ids.size()));
    EXPECT_EQ(controls.WidgetByKey("NOT_A_KEY"), nullptr);
}

TEST_F(SkinnedControlsTest, AMissingPictureIsReported) {
    for (const char* missing : {kMainOverPicture, kArrowPicture}) {
        test::TempDir copy;
        const QDir generated(test::GeneratedSkinFolder());
        for (const QString& name : generated.entryList(QDir::Files)) {
            if (name == QString::fromUtf8(missing))
                continue;
            ASSERT_TRUE(QFile::copy(generated.filePath(name),
                                    QDir(QString::fromStdString(copy.Path())).filePath(name)))
                << name.toStdString();
        }
        QWidget dialog;
        dialog.resize(ClientSize());
        const QString folder = QString::fromStdString(copy.Path());
        SkinnedControls controls(dialog, MainWindowLayout(), MainSkinFile(folder), copy.Path());
        controls.Build(dialog.size());
        EXPECT_FALSE(controls.AllPicturesLoaded()) << missing;
        // The controls are made all the same.
        EXPECT_NE(controls.Button(kFnButtonId), nullptr) << missing;
    }
}

} // namespace
} // namespace qelvar
