// LightingPanel: the part of the main window that edits the keyboard's lighting. It takes its
// controls from the window's layout table (they keep their places) and sends every change to
// the keyboard at once as a write of the current profile's lighting record. In the lighting
// view the key buttons of the window imitate the chosen effect, or, in the user mode, show
// the colours painted on them; the user mode keeps ten named layouts per profile in files.
// When the keyboard does not take a write, the panel shows again what the keyboard holds and
// says so in a short notice.
#pragma once

#include "model/lighting_preview.h"
#include "model/lighting_writer.h"
#include "model/user_mode_file.h"

#include <QPixmap>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QLabel;
class QTimer;

namespace qelvar {

class CPngButton;
class ColourChooser;
class FrameLayer;
class SkinnedControls;
class TransientNotice;

// A key button of the keyboard picture and the colour-table slot it shows.
struct KeyButtonSlot {
    int buttonId = 0;
    int colourPosition = 0;
    CPngButton* button = nullptr;
    bool previewed = true; // takes part in the animations (the G keys do not)
};

// What the panel uses of the window that holds it.
class LightingPanelHost {
public:
    virtual ~LightingPanelHost() = default;
    // The keys' selected states and tooltips from their assignments.
    virtual void ShowKeyAssignments() = 0;
};

class LightingPanel : public QWidget {
    Q_OBJECT

public:
    // Takes the panel's controls out of `controls`, which made and placed them on `window`.
    // `keys` are the key buttons it frames, `backdrop` the window's picture under them; the
    // chooser serves the colour buttons' "other".
    LightingPanel(QWidget& window, SkinnedControls& controls, std::vector<KeyButtonSlot> keys,
                  const QPixmap& backdrop, LightingPanelHost& host, ColourChooser& chooser);
    ~LightingPanel() override;

    const LightingModel& Model() const { return model_; }
    bool ViewOn() const { return model_.lightingView; }
    int CurrentProfile() const { return model_.currentProfile; }
    // The mode code of the mode list's current item, 0 when none.
    int ChosenMode() const;
    bool PreviewRunning() const;

    // What the colour buttons' "other" asks from now on; kept, not owned.
    void SetColourChooser(ColourChooser& chooser);

    // The texts of the labels and of the mode list in language `index`.
    void ApplyLanguage(int index);

    // The keyboard was found: its active profile becomes the panel's, the lighting is read with
    // the stored lighting view, and the user modes of that profile are loaded.
    void OnKeyboardFound(int activeProfile);
    // Reads the lighting again (after the keyboard changed it, or a profile change) and shows
    // it; the stored lighting view can only switch the view on.
    void Reload();
    // A profile button: profile p is shown (and its user mode loaded and sent), the view is off.
    void ShowProfile(int profile);
    // The keyboard changed its profile by itself: the view goes off, and the user modes of the
    // three profiles are read again from their files (nothing is sent).
    void LeaveViewFor(int activeProfile);
    void ReloadUserModesOfAllProfiles(int activeProfile);
    // Restore defaults in the lighting view: mode 1 with the default record, and the current
    // profile's user modes from the template when the keyboard has the user mode.
    void RestoreDefaults();

    // The lighting view on or off (the switch). Switching on may be refused (SwitchProfile).
    void SetLightingView(bool on);
    // A key, G key or Fn button clicked in the lighting view: paint it in the user mode.
    void PaintKey(int buttonId);

    // The handlers of the controls, for the window's own use and for tests.
    void ChooseMode(int code);
    void SetBrightnessPosition(int position);
    void SetSpeedPosition(int position);
    void SetDirection(uint8_t direction);
    void ChooseMainColour(Colour colour, bool groupF);
    void ToggleMulticolour(bool groupF);
    void ChoosePresetColour(int preset);
    void ChooseColourPreset(int n);
    void SetReportRate(int rate);
    void ChooseUserMode(int index);
    void RenameUserMode(const std::string& name);
    void ChoosePaintColour(Colour colour);
    void ChooseBaseColour(Colour colour);
    void ChooseTool(int tool);

    // One preview step, as the preview timer runs it.
    void PreviewTick();
    // The notice the panel shows now (empty when none).
    QString Notice() const;

signals:
    // A notice is shown to the user (tests and the window's status follow it).
    void noticeShown(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AdoptControls(SkinnedControls& controls);
    void StyleControls();
    // A picture of the skin folder, read on first use.
    const QPixmap& Picture(const std::string& name);
    void ConnectControls();
    QWidget* Control(int id) const;
    template <typename T>
    T* Get(int id) const {
        return qobject_cast<T*>(Control(id));
    }
    void Place(int id, const std::string& key);
    void SetPicture(int id, const std::string& picture);

    // Showing the model.
    void Refresh();
    void FillModeList();
    void ShowSliders();
    void ShowColours();
    void ShowDirection();
    void ShowPresetColours();
    void ShowReportRate();
    void ShowUserModeControls();
    void ShowControlsOfMode();
    void HideModeControls();
    void ApplyMode(int mode, bool restartPreview);
    // A slider moved: its position and level picture, and the field written when the value
    // changed.
    void SetSliderLevel(int sliderId, int position, int value, int picture, uint8_t field,
                        uint8_t& stored);

    // The keyboard and the files.
    // Makes `profile` the panel's, reads the lighting and loads (and sends) its user mode.
    void LoadProfile(int profile, bool arrival);
    bool Written(int result);
    void ShowKeyboardState();
    void Notify(const QString& text);
    void StoreLightingView(bool on);
    UserModeFile FileOf(int profile) const;
    void FillUserModeList();
    // Loads the current user mode of a profile (or mode `mode`) into the key colour table and
    // base flags (and, for the current profile, its tool and colours); sends the table.
    void LoadUserMode(int profile, bool send, int mode = -1);
    bool KeyColoursSent(int result);
    void SaveUserModeSettings();
    void RecolourBaseKeys();
    void RecomputeBaseFlags();
    bool FileWritten(bool ok, const UserModeFile& file);

    // The key buttons.
    void ClearKeyFrames();
    void PaintKeyColours();
    void RestartPreview();
    void ShowPreviewFrames(bool show);
    void UpdatePreviewTimer();
    bool WindowShowing() const;

    QWidget& window_;
    LightingPanelHost& host_;
    SkinnedControls* skinControls_ = nullptr;
    std::map<int, QWidget*> controls_;
    std::map<std::string, QPixmap> pictures_;
    std::vector<KeyButtonSlot> keys_;
    std::string skinFile_;
    int languageIndex_ = 0;

    LightingModel model_;
    LightingWriter writer_{model_};
    std::vector<uint8_t> modeTable_; // the code of each item of the mode list
    int shownMode_ = -1;             // the mode the controls and the preview were set up for

    PreviewLayout previewLayout_;
    // The animated frames of the layout's keys, drawn over them in one paint per step.
    FrameLayer* previewFrames_ = nullptr;
    PreviewState previewState_;
    QTimer* previewTimer_ = nullptr;
    bool previewBusy_ = false;

    TransientNotice* notice_ = nullptr;
    bool refreshing_ = false; // controls set by the panel itself report no change
};

} // namespace qelvar
