// The key buttons in the lighting view: their frames, and the preview that runs every 50 ms
// while the view is on and the window can be seen.
#include "app/lighting_panel.h"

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

bool LightingPanel::WindowShowing() const {
    return window_.isVisible() && !window_.isMinimized();
}

bool LightingPanel::PreviewRunning() const {
    return previewTimer_->isActive();
}

void LightingPanel::UpdatePreviewTimer() {
    const bool run = model_.lightingView && WindowShowing() &&
                     PreviewKindOf(model_.fields.mode) == PreviewKind::Animated;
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
    const std::vector<Colour> colours = LightingPreview(settings, previewLayout_, previewState_);
    for (size_t i = 0; i < colours.size() && i < previewButtons_.size(); ++i)
        if (CPngButton* button = keys_[previewButtons_[i]].button)
            button->SetFrame(colours[i], true);
    previewState_ = NextPreviewState(settings, previewState_);
    previewBusy_ = false;
}

} // namespace qelvar
