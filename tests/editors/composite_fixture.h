// The combined assignment dialog under test: a host with its own profile image, lock and
// scripted prompts, the dialog shown (not run modally) on the offscreen platform, and the
// user's actions on it.
#pragma once

#include "editors/composite_dialog.h"
#include "profiles/profile_image.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

namespace qelvar::test {

class FakeCompositeHost final : public CompositeHost {
public:
    FakeCompositeHost() { image.MakeEmpty(); }

    ProfileImage& Image() override { return image; }
    std::recursive_mutex& ConfigLock() override { return lock; }
    UserPrompts& Prompts() override { return prompts; }
    int ActiveProfile() const override { return profile; }
    bool SecondLabelSet() const override { return secondLabelSet; }
    QRect KeyButtonRect(int) const override { return keyRect; }
    QRect ScreenArea() const override { return screen; }
    void AssignmentsStored() override { ++stored; }
    void ShowHelp() override { ++helpShown; }
    size_t MacroCapacity() const override { return macroCapacity; }
    void MacroReferencesFound() override { ++macroReferences; }
    KeyCode PickKey(QWidget*) override {
        ++picks;
        return pickedKey;
    }

    ProfileImage image;
    std::recursive_mutex lock;
    ScriptedPrompts prompts;
    int profile = 0;
    bool secondLabelSet = false;
    QRect keyRect{100, 100, 40, 40};
    QRect screen{0, 0, 1600, 1000};
    int stored = 0;
    int helpShown = 0;
    int picks = 0;
    KeyCode pickedKey = kNoKey;
    size_t macroCapacity = 128 * 128;
    int macroReferences = 0;
};

// Button ids of the main window used by the tests.
constexpr int kButtonA = 1058;
constexpr int kButtonG1 = 1000;
constexpr int kButtonG9 = 1143;

class CompositeDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the dialog (with the program's skin unless given another) and shows it for a
    // key; false when it did not open.
    bool Open(int buttonId);
    void MakeDialog(const std::string& skinFile = {}, const std::string& skinFolder = {});

    // The user's actions.
    void Click(int controlId);
    // A key press and release as the X server reports them (XKB keycode = evdev + 8).
    void PressKey(uint32_t evdevCode);
    void ChooseEntry(int listId, int entry);
    void TypeInto(int editId, const QString& text);

    QWidget* Control(int id) const;
    KeyAssignment Stored(int slot) const { return host_.image.Slot(0, size_t(slot)); }

    FakeCompositeHost host_;
    std::unique_ptr<Qelvar_DlgComposite> dialog_;
};

// The one QApplication of the test program.
void EnsureApplication();
// Processes events until the window is the active one; false when it does not become so.
bool WaitForActive(QWidget& window);
// A macro with an id, a name and a repeat count.
MacroRecord Macro(uint16_t id, const std::string& name, uint8_t cycles = 1);

} // namespace qelvar::test
