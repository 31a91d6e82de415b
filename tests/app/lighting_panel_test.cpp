// The lighting panel in the main window against the virtual keyboard: what each control sends,
// what it shows, the user lighting modes with their files, the preview, and the faults the
// panel mends.
#include "app/lighting_panel_rules.h"
#include "app_fixture.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "platform/ini_file.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "skin/bitmap_slider.h"
#include "skin/colour_chooser.h"
#include "skin/colour_popup.h"
#include "skin/frame_layer.h"
#include "skin/skin_color_button.h"
#include "support/user_folders_sandbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>

namespace qelvar {
namespace {

using test::Pump;
using test::WaitFor;

// Button ids of the keys; the positions below index the colour table. G3 has no position of its
// own here because its colour goes to kExtraKeysColourPosition.
constexpr int kKeyA = 1058, kKeyS = 1059, kKeyG3 = 1002;
constexpr int kPositionA = 64, kPositionS = 65;

// One report the keyboard received: command, length, offset and the data it carried.
struct Report {
    int command, length, offset;
    std::vector<int> data;
    bool operator==(const Report&) const = default;
};

// GoogleTest prints a failed comparison of reports through this operator, which it finds because
// it is in the namespace of Report.
std::ostream& operator<<(std::ostream& out, const Report& r) {
    out << "{" << r.command << ", " << r.length << ", " << r.offset << ", [";
    for (int d : r.data)
        out << d << " ";
    return out << "]}";
}

// A field write of the lighting area.
Report Field(int offset, std::vector<int> data) {
    // The length is the number of values, so a colour field written as {10, 20, 30} is expected
    // with length 3.
    return {CMD_WRITE_PARAMS, int(data.size()), offset, data};
}
// A position takes three bytes, red, green and blue, so the key A at 64 is written at offset 192.
Report KeyColour(int position, Colour c) {
    return {CMD_WRITE_KEY_COLOURS, 3, position * 3, {Red(c), Green(c), Blue(c)}};
}

// Types text into a control as the keyboard would.
void Type(QWidget* control, const QString& text) {
    // One event for each character, so a control's limits act after every digit as they do in real
    // typing.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
    }
}

// Answers the colour buttons' "other" with the colours it is given.
class ScriptedColourChooser final : public ColourChooser {
public:
    // Ignores the parent and the current colour. Until a test sets the answer, the result is an
    // empty optional.
    std::optional<uint32_t> ChooseColour(QWidget*, uint32_t) override {
        ++asked;
        return answer;
    }
    std::optional<uint32_t> answer;
    int asked = 0;
};

// Drives the panel through its own methods or the window's controls, then compares three places
// that must agree: the reports and memory of the virtual keyboard, the panel's model, and what the
// controls show. The user mode files are a fourth, read back from disk.
class LightingPanelTest : public test::MainWindowTest {
protected:
    void StartPanel(bool shown = false) {
        // The argument of Start is the reverse of this one: by default the window stays hidden,
        // and only the preview test asks for a visible one.
        Start(!shown);
        ASSERT_TRUE(WaitForArrival());
        // The arrival alone is not enough. The panel learns the supported modes from the keyboard,
        // and the tests act on them at once.
        ASSERT_TRUE(WaitFor([this] { return !Panel().Model().SupportedModes().empty(); }));
    }
    LightingPanel& Panel() { return window_->Lighting(); }
    const LightingModel& Model() { return Panel().Model(); }

    // The reports received since the last ClearReceived, with their data.
    std::vector<Report> Received() const {
        std::vector<Report> out;
        for (const auto& r : keyboard_->ReceivedReports()) {
            // Byte 3 is the command, byte 4 the length, bytes 5 and 6 the offset with the low byte
            // first, and the data starts at byte 8. An offset of 432 arrives as 0xB0, 0x01.
            Report report{r[3], r[4], r[5] | r[6] << 8, {}};
            // Data is kept for the two write commands alone, and at most eight bytes of it. For
            // longer writes, compare the length here and the content in the keyboard's memory.
            if (report.command == CMD_WRITE_PARAMS || report.command == CMD_WRITE_KEY_COLOURS)
                for (int i = 0; i < report.length && i < 8; ++i)
                    report.data.push_back(r[size_t(8 + i)]);
            out.push_back(report);
        }
        return out;
    }
    // The writes framed by exactly one begin/end pair (nothing when none is expected).
    static std::vector<Report> Framed(std::vector<Report> writes) {
        // An action that changes nothing must not even open a frame, so an empty list stays empty.
        if (writes.empty())
            return writes;
        writes.insert(writes.begin(), Report{CMD_BEGIN_CONFIG, 0, 0, {}});
        writes.push_back(Report{CMD_END_CONFIG, 0, 0, {}});
        return writes;
    }
    std::string UserModeText(int profile) const {
        return test::ReadFileBytes(UserModeFilePath(profile));
    }
    QWidget* Control(int id) const { return window_->Controls().Widget(id); }
    void OpenUserMode() {
        // The order matters to the tests that paint: a key click paints only with the lighting
        // view on and the user mode chosen.
        Panel().SetLightingView(true);
        ASSERT_TRUE(Panel().ViewOn());
        Panel().ChooseMode(kUserLightingMode);
        ASSERT_EQ(Panel().ChosenMode(), kUserLightingMode);
    }
    // The preview's frames over the keys.
    FrameLayer* PreviewFrames() const {
        return window_->findChild<FrameLayer*>(QStringLiteral("PreviewFrames"));
    }
    std::vector<uint32_t> Frames() const { return PreviewFrames()->Colours(); }
    bool PictureShows(int id, const char* picture) const {
        auto* label = qobject_cast<QLabel*>(Control(id));
        // Both images are brought to the same format, because QImage treats images of different
        // formats as unequal even when their pixels match.
        QImage expected(QDir(QString::fromStdString(GetProgramPaths().skinFolder))
                            .filePath(QString::fromLatin1(picture)));
        return label && label->pixmap().toImage().convertToFormat(QImage::Format_RGB32) ==
                            expected.convertToFormat(QImage::Format_RGB32);
    }

    // As a member it exists before SetUp runs and lasts until after TearDown, so it covers the
    // whole life of the window.
    test::UserFoldersSandbox folders_;
};

TEST_F(LightingPanelTest, EachControlSendsItsFieldsInOneFrame) {
    StartPanel();
    // The cases run in order on one keyboard and build on each other. "Brightness unchanged"
    // expects no report because the case before it already set 2, and "colour wheel on" has
    // something to switch because choosing a colour turned the wheel off. The speed slider runs
    // against the field: position 0 writes 5 and position 5 writes 0.
    struct Case {
        const char* what;
        std::function<void(LightingPanel&)> act;
        std::vector<Report> writes;
    } cases[] = {
        {"a mode with the colour wheel switch",
         [](auto& p) { p.ChooseMode(5); },
         {Field(FIELD_MODE, {5}), Field(FIELD_MULTICOLOUR, {1})}},
        {"a mode alone", [](auto& p) { p.ChooseMode(12); }, {Field(FIELD_MODE, {12})}},
        {"a code the panel does not know", [](auto& p) { p.ChooseMode(19); }, {}},
        {"brightness down",
         [](auto& p) { p.SetBrightnessPosition(2); },
         {Field(FIELD_BRIGHTNESS, {2})}},
        {"brightness unchanged", [](auto& p) { p.SetBrightnessPosition(2); }, {}},
        {"brightness up",
         [](auto& p) { p.SetBrightnessPosition(5); },
         {Field(FIELD_BRIGHTNESS, {5})}},
        {"speed slider left", [](auto& p) { p.SetSpeedPosition(0); }, {Field(FIELD_SPEED, {5})}},
        {"speed slider right", [](auto& p) { p.SetSpeedPosition(5); }, {Field(FIELD_SPEED, {0})}},
        {"direction B", [](auto& p) { p.SetDirection(0); }, {Field(FIELD_DIRECTION, {0})}},
        {"direction A", [](auto& p) { p.SetDirection(255); }, {Field(FIELD_DIRECTION, {255})}},
        {"a colour",
         [](auto& p) { p.ChooseMainColour(MakeColour(10, 20, 30), false); },
         {Field(FIELD_MULTICOLOUR, {0}), Field(FIELD_COLOUR, {10, 20, 30})}},
        {"colour wheel on",
         [](auto& p) { p.ToggleMulticolour(false); },
         {Field(FIELD_MULTICOLOUR, {1})}},
        {"colour wheel and mode-7 option off",
         [](auto& p) { p.ToggleMulticolour(true); },
         {Field(FIELD_MULTICOLOUR, {0})}},
        {"a preset colour of mode 17",
         [](auto& p) { p.ChoosePresetColour(2); },
         {Field(FIELD_PRESET_COLOUR, {2})}},
        {"a colour preset",
         [](auto& p) { p.ChooseColourPreset(3); },
         {Field(FIELD_MULTICOLOUR, {0}), Field(FIELD_COLOUR, {90, 255, 0})}},
        {"report rate", [](auto& p) { p.SetReportRate(3); }, {Field(FIELD_REPORT_RATE, {3})}},
    };
    for (const Case& c : cases) {
        // Drops the reports of the case before, so each comparison sees the frame of one action.
        keyboard_->ClearReceived();
        c.act(Panel());
        EXPECT_EQ(Received(), Framed(c.writes)) << c.what;
    }
    const auto area = keyboard_->LightingArea();
    // Still 12: the unknown code 19 came after it and changed nothing.
    EXPECT_EQ(area[FIELD_MODE], 12);
    EXPECT_EQ(area[FIELD_BRIGHTNESS], 5);
    EXPECT_EQ(area[FIELD_COLOUR + 1], 255);
    // The model must have followed the last colour sent, preset 3 with 90, 255, 0, and the wheel
    // is off because that preset cleared it.
    EXPECT_EQ(Model().fields.colourShown, MakeColour(90, 255, 0));
    EXPECT_FALSE(Model().fields.multicolour);
    // The value boxes have consecutive ids, so the one after red is green.
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(IDC_COLOUR_R + 1))->text(), "255");

    // Another profile's record is written at its own place.
    Panel().ShowProfile(2);
    keyboard_->ClearReceived();
    Panel().SetBrightnessPosition(1);
    // The records lie 42 bytes apart, so profile 2 starts at offset 84 and the field's own offset
    // is added to that.
    EXPECT_EQ(Received(), Framed({Field(2 * 42 + FIELD_BRIGHTNESS, {1})}));
    // Profile 0 keeps the 5 from the cases above although profile 2 was set to 1.
    EXPECT_EQ(keyboard_->LightingArea()[FIELD_BRIGHTNESS], 5);
}

TEST_F(LightingPanelTest, ControlsShowWhatTheRecordHolds) {
    StartPanel();
    // The mode list holds the keyboard's modes, by name.
    auto* list = qobject_cast<QComboBox*>(Control(IDC_MODE_LIST));
    ASSERT_EQ(list->count(), 19);
    // The index is not the code less one here: code 19 is not among the modes, so the nineteenth
    // entry is mode 20.
    EXPECT_EQ(list->itemText(18).toStdString(), GetModeText("20"));
    EXPECT_EQ(list->currentIndex(), 0); // mode 1
    // The sliders: brightness at its value, speed at 5 - speed with picture 11 - speed.
    EXPECT_EQ(qobject_cast<CBitmapSlider*>(Control(IDC_BRIGHTNESS))->Value(), 4);
    // The record holds speed 2, shown at 5 - 2 = 3.
    EXPECT_EQ(qobject_cast<CBitmapSlider*>(Control(IDC_SPEED))->Value(), 3);
    EXPECT_TRUE(PictureShows(IDC_DIRECTION_A, "leftdown.bmp"));
    EXPECT_TRUE(PictureShows(IDC_H_MULTI, "sjsdown.bmp"));

    // Mode 12 turns the direction pictures and places them by its own layout keys.
    Panel().ChooseMode(12);
    Panel().SetDirection(0);
    EXPECT_TRUE(PictureShows(IDC_DIRECTION_A, "upup.bmp"));
    EXPECT_TRUE(PictureShows(IDC_DIRECTION_B, "downdown.bmp"));
    // The 3 at the end of the layout key is the suffix that DirectionLayoutSuffix gives for mode
    // 12.
    const LayoutKey key = window_->Controls().Geometry("CONTROL_BLFXLStaPic3");
    // Mapped into the window, because a widget's own position is relative to its parent while the
    // layout key is compared in window coordinates.
    EXPECT_EQ(Control(IDC_DIRECTION_A)->mapTo(window_.get(), QPoint(0, 0)), QPoint(key.x, key.y));

    // Typing 300 into a colour value box leaves 255.
    auto* red = qobject_cast<QLineEdit*>(Control(IDC_COLOUR_R));
    // The box already shows a value, and typed digits would be added to it.
    red->clear();
    // 3 and 30 are in range; the third digit makes 300, which the box replaces with 255.
    Type(red, "300");
    EXPECT_EQ(red->text(), "255");
    Type(red, "x");
    EXPECT_EQ(red->text(), "255"); // digits only
}

TEST_F(LightingPanelTest, EachModeShowsItsControlsOnlyInTheLightingView) {
    StartPanel();
    // Uses isVisibleTo because the window itself is hidden in this test, and isVisible would be
    // false for every control in it.
    auto shown = [this] {
        std::set<int> ids;
        for (int id : ModeControls())
            if (Control(id)->isVisibleTo(window_.get()))
                ids.insert(id);
        return ids;
    };
    EXPECT_TRUE(shown().empty()); // the view is off
    // The view's own switch and the colour presets do not depend on the view, otherwise it could
    // not be turned on again.
    EXPECT_TRUE(Control(IDC_LIGHT_VIEW)->isVisibleTo(window_.get()));
    EXPECT_TRUE(Control(IDC_COLOUR_PRESET1)->isVisibleTo(window_.get()));

    Panel().SetLightingView(true);
    // The unknown code comes last, so the check after the loop sees the view on and still no mode
    // controls.
    for (int mode : {1, 6, 17, 18, 20, 19}) {
        Panel().ChooseMode(mode);
        const std::vector<int> expected = ControlsShownFor(mode);
        // Compared as sets, since the order in which the rules list the controls does not matter.
        EXPECT_EQ(shown(), std::set<int>(expected.begin(), expected.end())) << mode;
    }
    EXPECT_TRUE(shown().empty()); // 19 shows none of them
    Panel().SetLightingView(false);
    EXPECT_TRUE(shown().empty());
    // Turning the view off is remembered in the settings. The default is empty, so a missing entry
    // fails the check too.
    EXPECT_EQ(ReadIniString(SettingsFile(), "KEYCOLOR", "DengCheck", ""), "0");
}

TEST(LightingRulesTest, ASliderPositionComesBackWhereItWasSet) {
    for (int position = 0; position <= kSliderMax; ++position) {
        const int speed = SpeedOfPosition(position);
        // The two conversions must undo each other, or the slider would jump after its own write
        // is shown again. Position 1 gives speed 4, and 5 - 4 is 1.
        EXPECT_EQ(SpeedPosition(speed), position);
        EXPECT_EQ(SpeedPicture(speed), SpeedPictureOfPosition(position));
        EXPECT_EQ(BrightnessOfPosition(position), position);
    }
    // 5 - 9 would be -4, which is held at the slider's lower end.
    EXPECT_EQ(SpeedPosition(9), 0); // a record's value beyond the range stays on the slider
}

TEST(LightingRulesTest, TheModeTable) {
    using Ids = std::set<int>;
    const Ids list{IDC_MODE_LIST, IDC_BRIGHTNESS_LABEL, IDC_BRIGHTNESS};
    const Ids speed{IDC_SPEED_LABEL, IDC_SPEED};
    const Ids direction{IDC_DIRECTION_LABEL, IDC_DIRECTION_A, IDC_DIRECTION_B};
    const Ids h{IDC_H_COLOUR_LABEL, IDC_H_COLOUR, IDC_H_MULTI_LABEL, IDC_H_MULTI};
    const Ids f{IDC_F_COLOUR_LABEL, IDC_F_COLOUR, IDC_F_MULTI_LABEL, IDC_F_MULTI};
    const Ids presets{1194, 1195, 1196, 1197};
    const Ids user{1159, 1160, 1161, 1162, 1163, 1164, 1165, 1198};
    // Builds the expected set from shared groups, so a row below names the groups that a mode
    // shows.
    auto join = [](std::initializer_list<Ids> groups) {
        Ids all;
        for (const Ids& g : groups)
            all.insert(g.begin(), g.end());
        return all;
    };
    // Codes without a layout, here 19 and 0, show nothing at all, not even the mode list.
    struct Case {
        int mode;
        Ids controls;
    } cases[] = {
        {1, join({list, speed, direction, h})},
        {3, join({list, speed, direction, h})},
        {4, join({list, speed})},
        {5, join({list, speed, h})},
        {6, join({list, f})},
        {10, join({list, speed, h})},
        {11, join({list, speed})},
        {12, join({list, speed, direction})},
        {16, join({list, f})},
        {17, join({list, presets})},
        {18, join({list, direction})},
        {20, join({list, user})},
        {19, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        const auto ids = ControlsShownFor(c.mode);
        EXPECT_EQ(Ids(ids.begin(), ids.end()), c.controls) << c.mode;
    }

    // With 255 picture A is the pressed one, with the other values tried it is B. Mode 12 is given
    // 7 to show that a value other than 0 and 255 counts as the second direction. The suffix picks
    // the layout keys, and mode 18 uses those without one.
    struct Direction {
        int mode;
        uint8_t direction;
        const char *a, *b, *suffix;
    } directions[] = {
        {2, 255, "leftdown.bmp", "rightup.bmp", "2"},  {2, 0, "leftup.bmp", "rightdown.bmp", "2"},
        {12, 7, "upup.bmp", "downdown.bmp", "3"},      {12, 255, "updown.bmp", "downup.bmp", "3"},
        {18, 255, "kuosandown.bmp", "julong.bmp", ""}, {18, 0, "kuosan.bmp", "julongdown.bmp", ""},
    };
    for (const Direction& d : directions) {
        using Pair = std::pair<std::string, std::string>;
        EXPECT_EQ(DirectionPictures(d.mode, d.direction), Pair(d.a, d.b))
            << d.mode << " " << int(d.direction);
        EXPECT_EQ(DirectionLayoutSuffix(d.mode), d.suffix);
    }
    // A result is the text to put in the box, and nullopt means the text can stay. "0256" shows
    // that the value counts and not the number of digits.
    EXPECT_EQ(ClampedColourText("300"), "255");
    EXPECT_EQ(ClampedColourText("0256"), "255");
    EXPECT_EQ(ClampedColourText("255"), std::nullopt);
}

TEST_F(LightingPanelTest, PaintingKeysInTheUserMode) {
    StartPanel();
    ScriptedColourChooser chooser;
    // The colour button's "other" now gets its answer from this object, so no dialog waits for a
    // user.
    window_->SetColourChooser(&chooser);
    // Outside the user mode, or outside the lighting view, a click paints nothing.
    keyboard_->ClearReceived();
    Panel().PaintKey(kKeyA);
    EXPECT_TRUE(Received().empty());
    Panel().SetLightingView(true);
    // Turning the view on is not what is tested, so whatever it sent is dropped before the click.
    keyboard_->ClearReceived();
    Panel().PaintKey(kKeyA);
    EXPECT_TRUE(Received().empty());

    keyboard_->ClearReceived();
    Panel().ChooseMode(kUserLightingMode);
    // Entering the mode writes the mode field alone; the colour table is not sent with it.
    EXPECT_EQ(Received(), Framed({Field(FIELD_MODE, {kUserLightingMode})}));
    // The keys show the colour table of the current user mode.
    CPngButton* a = window_->Controls().Button(kKeyA);
    EXPECT_TRUE(a->IsFrameMode());
    // The button takes its colour from the model's table for the profile, here profile 0.
    EXPECT_EQ(a->FrameColour(), Model().keyColours.Get(0, kPositionA));

    // The paint colour, through the colour button's "other".
    chooser.answer = MakeColour(1, 2, 3);
    // The whole path of a user's choice: the button opens its popup, the popup's "other" asks the
    // chooser, and the answer becomes the paint colour in the model.
    auto* paint = qobject_cast<CSkinColorBtn*>(Control(IDC_PAINT_COLOUR));
    paint->ShowPopup();
    ASSERT_NE(paint->Popup(), nullptr);
    paint->Popup()->OtherButton()->click();
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(Model().userMode.paintColour, MakeColour(1, 2, 3));
    // The tool decides which colour a click uses and whether the key is flagged as a base key, so
    // it is set before the clicks.
    Panel().ChooseTool(kToolPaintColour);

    // An ordinary key, an extra key and Fn, because the last two take their colour positions from
    // constants of their own.
    struct Case {
        int button, position;
    } keys[] = {
        {kKeyA, kPositionA}, {kKeyG3, kExtraKeysColourPosition}, {kFnButtonId, kFnColourPosition}};
    for (const Case& k : keys) {
        keyboard_->ClearReceived();
        // Goes through the window as a real click does, not straight to PaintKey.
        window_->KeyClicked(k.button);
        EXPECT_EQ(Received(), Framed({KeyColour(k.position, MakeColour(1, 2, 3))})) << k.button;
        EXPECT_EQ(window_->Controls().Button(k.button)->FrameColour(), MakeColour(1, 2, 3));
        EXPECT_FALSE(Model().BaseFlag(0, k.position));
    }
    // A line in the file is position=red,green,blue,flag, where 0 means painted and 1 means base
    // key. The newline in the search keeps 64= from matching the end of a longer number such as
    // 164=.
    const std::string file = UserModeText(0);
    EXPECT_NE(file.find("\n64=1,2,3,0"), std::string::npos);
    EXPECT_NE(file.find("\n125=1,2,3,0"), std::string::npos);

    // The base colour paints base keys, and a new base colour recolours them all.
    Panel().ChooseTool(kToolBaseColour);
    window_->KeyClicked(kKeyS);
    // The flag is what ties S to the base colour; the change of that colour below must reach S and
    // pass over A.
    EXPECT_TRUE(Model().BaseFlag(0, kPositionS));
    keyboard_->ClearReceived();
    const Colour base = MakeColour(0, 0, 200);
    Panel().ChooseBaseColour(base);
    std::vector<Report> table = Received();
    // One begin, eight pieces and one end. The pieces are 54 bytes each, 432 in all, which is 144
    // positions of three bytes.
    ASSERT_EQ(table.size(), 10u); // the whole table in eight pieces
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ((std::array<int, 3>{table[size_t(n + 1)].command, table[size_t(n + 1)].length,
                                      table[size_t(n + 1)].offset}),
                  (std::array<int, 3>{CMD_WRITE_KEY_COLOURS, 54, n * 54}));
    EXPECT_EQ(Model().keyColours.Get(0, kPositionS), base);
    EXPECT_EQ(Model().keyColours.Get(0, kPositionA), MakeColour(1, 2, 3)); // painted, not base
    EXPECT_EQ(window_->Controls().Button(kKeyS)->FrameColour(), base);
    // The blue byte of S, at 65 * 3 + 2 = 197, shows that the pieces carried the new colour and
    // not just the right lengths.
    EXPECT_EQ(keyboard_->KeyColours()[size_t(kPositionS * 3 + 2)], 200);
    EXPECT_NE(UserModeText(0).find("\n65=0,0,200,1"), std::string::npos);
}

TEST_F(LightingPanelTest, UserModesOfEachProfileAreTheirOwn) {
    StartPanel();
    auto* modes = qobject_cast<QComboBox*>(Control(IDC_USER_MODES));
    ASSERT_EQ(modes->count(), kUserModeCount);
    // Kept because profile 1 must still show this name after profile 0's mode is renamed.
    const QString seedName = modes->itemText(0);
    Panel().RenameUserMode("Mine");
    EXPECT_EQ(modes->itemText(0), "Mine");

    Panel().ShowProfile(1);
    EXPECT_EQ(modes->itemText(0), seedName);
    // A mode whose file has no entry for a key paints it red, as a base key.
    const std::string text = UserModeText(1);
    // Removes the entry of key A up to the end of its line and leaves the other lines whole.
    const std::string withoutA = std::regex_replace(text, std::regex("\n64=[^\n]*"), "");
    // Makes sure there was an entry to remove; otherwise the fallback below would not be tested.
    ASSERT_NE(withoutA, text);
    ASSERT_TRUE(test::WriteFileBytes(UserModeFilePath(1), withoutA));
    // Choosing the mode again makes the panel read the edited file.
    Panel().ChooseUserMode(0);
    EXPECT_EQ(Model().keyColours.Get(1, kPositionA), kRed);
    EXPECT_TRUE(Model().BaseFlag(1, kPositionA));
    // The colour table of profile 1 starts at byte 512, so the red byte of A is at 512 + 192 =
    // 704.
    EXPECT_EQ(keyboard_->KeyColours()[512 + kPositionA * 3], 255);
    Panel().ChooseUserMode(4);
    EXPECT_NE(UserModeText(1).find("mode=4"), std::string::npos);

    Panel().ShowProfile(0);
    EXPECT_EQ(modes->itemText(0), "Mine");
    // Profile 1 was left at mode 4, so index 0 shows that the chosen mode is kept for each profile
    // as well as the names.
    EXPECT_EQ(modes->currentIndex(), 0);
    EXPECT_NE(UserModeText(0).find("0=Mine"), std::string::npos);
}

TEST_F(LightingPanelTest, RestoringTheDefaultsCopiesTheTemplateOnlyWithTheUserMode) {
    StartPanel();
    const std::string seed = test::ReadFileBytes(GetProgramPaths().userModeTemplate);
    ASSERT_FALSE(seed.empty());
    // Both rounds use the same window, so the second starts from what the first restored. It has
    // to come last because it takes the user mode away from the keyboard.
    for (bool userMode : {true, false}) {
        SCOPED_TRACE(userMode);
        if (!userMode) {
            // Without mode 20 in this list the keyboard has no user mode. The panel does not see
            // the change until Reload.
            keyboard_->SetSupportedModes({1, 2, 5});
            Panel().Reload();
        }
        Panel().SetLightingView(true);
        Panel().RenameUserMode("Changed");
        // Taken after the rename, so it differs from the template and shows whether the file was
        // replaced.
        const std::string before = UserModeText(0);
        // Moves a field away from its default, so the restored 4 further down proves something.
        Panel().SetBrightnessPosition(1);
        keyboard_->ClearReceived();
        Panel().RestoreDefaults();
        EXPECT_EQ(UserModeText(0), userMode ? seed : before);
        const std::vector<Report> sent = Received();
        ASSERT_GE(sent.size(), 3u);
        // The last report ends the frame, so the one before it is the record itself. It is 35
        // bytes long, shorter than the 42 between two records.
        EXPECT_EQ(sent[sent.size() - 2].command, CMD_WRITE_PARAMS);
        EXPECT_EQ(sent[sent.size() - 2].length, 35);
        const auto area = keyboard_->LightingArea();
        // The report kept only eight bytes of data, so the full record is compared in the
        // keyboard's memory, where profile 0 comes first.
        EXPECT_TRUE(
            std::equal(kLightingResetRecord.begin(), kLightingResetRecord.end(), area.begin()));
        EXPECT_EQ(qobject_cast<CBitmapSlider*>(Control(IDC_BRIGHTNESS))->Value(), 4);
        EXPECT_EQ(Panel().ChosenMode(), 1);
    }
}

TEST_F(LightingPanelTest, ThePreviewRunsOnlyWhileItCanBeSeenAndStartsAgainWithTheMode) {
    // The preview depends on the window being visible, so this test cannot use the hidden one.
    StartPanel(/*shown=*/true);
    ASSERT_TRUE(WaitFor([this] { return window_->isVisible(); }));
    EXPECT_FALSE(Panel().PreviewRunning()); // the view is off
    Panel().SetLightingView(true);
    ASSERT_TRUE(WaitFor([this] { return Panel().PreviewRunning(); }));
    const auto first = Frames();
    // Waits for a change and not for a fixed time, so a slow machine does not fail it.
    ASSERT_TRUE(WaitFor([&] { return Frames() != first; })); // the wave moves

    window_->hide();
    ASSERT_TRUE(WaitFor([this] { return !Panel().PreviewRunning(); }));
    const auto hidden = Frames();
    // Lets the event loop run, so a timer left going would have the chance to change the frames.
    Pump(200);
    EXPECT_EQ(Frames(), hidden); // nothing is drawn
    window_->showNormal();
    ASSERT_TRUE(WaitFor([this] { return Panel().PreviewRunning(); }));
    window_->showMinimized();
    ASSERT_TRUE(WaitFor([this] { return !Panel().PreviewRunning(); }));
    window_->showNormal();
    ASSERT_TRUE(WaitFor([this] { return Panel().PreviewRunning(); }));

    EXPECT_TRUE(PreviewFrames()->isVisible());
    // Uniting with the key's rectangle leaves the geometry unchanged only if the key lies wholly
    // inside it.
    EXPECT_EQ(PreviewFrames()->geometry(),
              PreviewFrames()->geometry().united(window_->Controls().Button(kKeyA)->geometry()));

    // A mode that does not move shows no frames and stops the timer.
    Panel().ChooseMode(17);
    EXPECT_FALSE(Panel().PreviewRunning());
    EXPECT_FALSE(PreviewFrames()->isVisible());
    // Frame mode on the buttons belongs to the user mode's painting, so leaving the moving preview
    // must not switch it on.
    EXPECT_FALSE(window_->Controls().Button(kKeyA)->IsFrameMode());

    // Choosing a mode starts its preview from the beginning.
    Panel().ChooseMode(4);
    // Ticks are made by hand from here. No event loop runs up to the last comparison, so the
    // preview's own timer cannot add one.
    Panel().PreviewTick();
    const auto start = Frames();
    for (int i = 0; i < 7; ++i)
        Panel().PreviewTick();
    // The frames must have moved on, or the comparison after the restart would hold even if
    // nothing was reset.
    EXPECT_NE(Frames(), start);
    // The mode is the one already chosen; choosing it again must still reset the preview, so that
    // one tick gives the first frames again.
    Panel().ChooseMode(4);
    Panel().PreviewTick();
    EXPECT_EQ(Frames(), start);

    Panel().SetLightingView(false);
    EXPECT_FALSE(Panel().PreviewRunning());
    EXPECT_FALSE(PreviewFrames()->isVisible());
    EXPECT_FALSE(window_->Controls().Button(kKeyA)->IsFrameMode());
}

// The faults the panel mends.

TEST_F(LightingPanelTest, AWriteTheKeyboardRefusesShowsWhatItHoldsAndSaysSo) {
    StartPanel();
    // The count starts from this call: the first command is the begin and the second is the field.
    keyboard_->RejectCommand(2); // the brightness write, after its begin
    Panel().SetBrightnessPosition(1);
    EXPECT_EQ(keyboard_->LightingArea()[FIELD_BRIGHTNESS], 4);
    // The model and the slider go back to the keyboard's value 4 and do not keep the 1 that was
    // asked for.
    EXPECT_EQ(Model().fields.brightness, 4);
    EXPECT_EQ(qobject_cast<CBitmapSlider*>(Control(IDC_BRIGHTNESS))->Value(), 4);
    EXPECT_EQ(Panel().Notice().toStdString(), GetText("LIGHT_WRITE_FAILED_PROMPT"));
    EXPECT_TRUE(prompts_->messages.empty()); // a notice in the window, not a message box

    // The rest of an action is not sent once the keyboard refused a part of it.
    keyboard_->RejectCommand(2);
    // This action writes two fields, the wheel switch and then the colour. The second command is
    // the switch, so its refusal must also hold back the colour.
    Panel().ChooseMainColour(MakeColour(9, 9, 9), false);
    EXPECT_TRUE(Model().fields.multicolour); // as the keyboard still has it
    EXPECT_EQ(Model().fields.colourShown, kWhite);
    // The red byte is still 255 and not 9, so the colour write did not reach the keyboard.
    EXPECT_EQ(keyboard_->LightingArea()[FIELD_COLOUR], 255);
}

TEST_F(LightingPanelTest, AProfileChangeOnTheKeyboardKeepsThePaintedLayouts) {
    StartPanel();
    // The key press below is noticed by the listener, which has to be reading before it happens.
    ASSERT_TRUE(WaitFor([this] { return window_->Listener().Reading(); }));
    OpenUserMode();
    Panel().ChooseTool(kToolPaintColour);
    Panel().ChoosePaintColour(MakeColour(7, 8, 9));
    window_->KeyClicked(kKeyA);
    window_->SelectProfile(1);
    // Gives the two profiles different files, so that one written over the other would show.
    Panel().RenameUserMode("Second");
    ASSERT_TRUE(ButtonNamed("FUNC_PROFILE2")->IsSelected());
    // Both files as they are before the change; a profile change has to leave them byte for byte
    // the same.
    const std::string zero = UserModeText(0), one = UserModeText(1);

    keyboard_->PressProfileKey(0);
    ASSERT_TRUE(WaitFor([this] { return ButtonNamed("FUNC_PROFILE1")->IsSelected(); }));
    // The button and the panel are waited for separately, since one showing the new profile does
    // not prove that the other has followed.
    ASSERT_TRUE(WaitFor([this] { return Panel().CurrentProfile() == 0; }));
    // Gives late messages time to arrive, so a save that they cause would be seen by the
    // comparisons below.
    Pump(100);
    EXPECT_EQ(UserModeText(0), zero);
    EXPECT_EQ(UserModeText(1), one);
    EXPECT_EQ(Model().keyColours.Get(0, kPositionA), MakeColour(7, 8, 9));
    // The list must show the names from profile 0's file and not the "Second" given to profile 1.
    EXPECT_EQ(qobject_cast<QComboBox*>(Control(IDC_USER_MODES))->itemText(0).toStdString(),
              UserModeFile(UserModeFilePath(0)).Names()[0]);
    // OpenUserMode turned the view on, and after the profile changes it is off.
    EXPECT_FALSE(Panel().ViewOn());
}

TEST_F(LightingPanelTest, AUserModeThatCannotBeSavedIsReported) {
    StartPanel();
    OpenUserMode();
    std::filesystem::remove(UserModeFilePath(0));
    // A directory with the file's name makes the save fail without touching permissions.
    std::filesystem::create_directory(UserModeFilePath(0)); // stands in the way of the file
    keyboard_->ClearReceived();
    window_->KeyClicked(kKeyA);
    // The begin, the key's colour and the end: a failed save does not hold back the write to the
    // keyboard.
    EXPECT_EQ(Received().size(), 3u); // the key still reaches the keyboard
    // The notice names the file that could not be written, so the path is part of the expected
    // text.
    EXPECT_EQ(Panel().Notice().toStdString(),
              FormatText(GetText("LIGHT_USERMODE_SAVE_PROMPT"), UserModeFilePath(0)));
}

} // namespace
} // namespace qelvar
