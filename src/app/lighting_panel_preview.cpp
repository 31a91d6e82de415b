// The key buttons in the lighting view: their frames, and the preview that runs every 50 ms
// while the view is on and the window can be seen. The preview's frames are drawn by a layer
// over the keys, one paint for all of them at each step.
#include "app/lighting_panel.h"

#include "skin/frame_layer.h"
#include "skin/png_button.h"

#include <QTimer>

namespace qelvar {

void LightingPanel::ClearKeyFrames() {
    for (const KeyButtonSlot& key : keys_) {
        if (!key.button)
            continue;
        key.button->SetSelected(false, false);
        key.button->SetFrame(0, false);
        key.button->update();
    }
}

void LightingPanel::PaintKeyColours() {
    for (const KeyButtonSlot& key : keys_)
        if (key.button)
            key.button->SetFrame(model_.keyColours.Get(model_.currentProfile, key.colourPosition),
                                 true);
}

void LightingPanel::RestartPreview() {
    previewState_ = PreviewState{};
}

void LightingPanel::ShowPreviewFrames(bool show) {
    if (show) {
        previewFrames_->SetColours(
            LightingPreview(PreviewSettingsOf(model_.fields), previewLayout_, previewState_));
        previewFrames_->raise();
    }
    previewFrames_->setVisible(show);
}

bool LightingPanel::WindowShowing() const {
    return window_.isVisible() && !window_.isMinimized();
}

bool LightingPanel::PreviewRunning() const {
    return previewTimer_->isActive();
}

void LightingPanel::UpdatePreviewTimer() {
    const bool animated =
        model_.lightingView && PreviewKindOf(model_.fields.mode) == PreviewKind::Animated;
    if (animated != previewFrames_->isVisible())
        ShowPreviewFrames(animated);
    const bool run = animated && WindowShowing();
    if (run && !previewTimer_->isActive())
        previewTimer_->start();
    else if (!run && previewTimer_->isActive())
        previewTimer_->stop();
}

void LightingPanel::PreviewTick() {
    if (previewBusy_ || !model_.lightingView || !WindowShowing())
        return;
    previewBusy_ = true;
    const PreviewSettings settings = PreviewSettingsOf(model_.fields);
    previewFrames_->SetColours(LightingPreview(settings, previewLayout_, previewState_));
    previewState_ = NextPreviewState(settings, previewState_);
    previewBusy_ = false;
}

} // namespace qelvar
