// CBaseDialog: the frame of every skinned window. The dialog has no frame or caption, takes the
// size of its background picture, takes its outline from a mask picture (white is outside),
// paints the background itself and can be dragged by any point of its surface. The pictures
// are named in the "SCREEN" section of the dialog's skin file; the child controls are placed
// by the layout readers (layout_readers.h).
#pragma once

#include "platform/ini_file.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QRegion>

#include <memory>
#include <string>

namespace qelvar {

// Section and keys of a skin file that name the background and mask pictures.
inline constexpr const char* kScreenSection = "SCREEN";
inline constexpr const char* kScreenMainKey = "Main";
inline constexpr const char* kScreenMaskKey = "Mask";

class CBaseDialog : public QDialog {
    Q_OBJECT

public:
    // `skinFile` is the dialog's layout file ("Skins/Main.ini" beside the program, for example)
    // and `skinFolder` the folder its pictures are taken from.
    CBaseDialog(int templateId, QWidget* parent, const std::string& skinFile,
                const std::string& skinFolder);
    ~CBaseDialog() override;

    int TemplateId() const { return templateId_; }
    const std::string& SkinFile() const { return skinFile_; }
    const std::string& SkinFolder() const { return skinFolder_; }
    const CIniFile& SkinIni() const { return ini_; }

    // Runs once per showing, before the dialog appears: loads the skin (background, size and
    // outline) unless it is still loaded from an earlier showing. Derived dialogs call it first and
    // then lay out their controls. False when a picture cannot be read; the reason has been written
    // to stderr and the dialog is not shown (exec() then returns Rejected at once).
    virtual bool OnInitDialog();

    // The scale at which the skin is shown (1: as drawn). A dialog that does not fit the
    // screen is laid out smaller; the background and the outline are scaled from the next
    // loading of the skin on, the controls by their owner (SkinnedControls::SetScale).
    void SetSkinScale(double scale) { skinScale_ = scale; }
    double SkinScale() const { return skinScale_; }
    // The size of the background picture as drawn, whatever the scale (empty before the skin
    // was loaded).
    const QSize& DrawnSize() const { return drawnSize_; }

    // The skin's background at the skin's scale, decoded at the first showing (again only when
    // the scale changed) and released on accept or reject, and on destruction. On a dense
    // screen it may hold more device pixels than the window has pixels (its device pixel
    // ratio says how many per pixel).
    // Waits for a decoding still under way (BeginSkin).
    const QPixmap& Background();
    // The outline built from the mask picture (empty when the mask is all white); the mask
    // picture itself is not kept.
    const QRegion& Outline();
    bool IsLoadingSkin() const { return loading_; }
    // The picture the last skin loading could not read (empty when both were read).
    const std::string& MissingPicture() const { return missingPicture_; }
    void ReleaseSkin();

    void setVisible(bool visible) override;
    int exec() override;
    void accept() override;
    void reject() override;

protected:
    // OnInitDialog in two halves, for a dialog with work of its own to do meanwhile: BeginSkin
    // reads the pictures' sizes, sizes the dialog and starts decoding the background and the
    // mask on threads of their own; FinishSkin waits for them and takes them. Each false, with
    // the reason written to stderr, when a picture cannot be read. A BeginSkin at another scale
    // than a decoding under way starts again.
    bool BeginSkin();
    bool FinishSkin();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct PendingSkin;

    bool LoadSkin();
    bool PrepareShowing();
    bool SkinFailed(const QString& picture);

    std::unique_ptr<PendingSkin> pending_;

    QPixmap background_;
    QRegion outline_;
    const int templateId_;
    const std::string skinFile_;
    const std::string skinFolder_;
    CIniFile ini_;
    double skinScale_ = 1.0;
    double loadedScale_ = 1.0; // the scale of the background held
    double loadedRatio_ = 1.0; // and the device pixel ratio it was read for
    QSize drawnSize_;
    std::string missingPicture_;
    bool loading_ = false;
    bool preparedForShowing_ = false;
    // Dragging by hand where the window manager cannot move the window itself.
    bool manualDrag_ = false;
    QPoint dragOffset_;
};

} // namespace qelvar
