/*
 * Lists the previews and tells main which renderer each needs: RenderMainWindow or RenderDialog.
 * An entry's name becomes its PNG file name, so names must stay unique.
 */
#include "shots.h"

namespace skinshot {

std::vector<Shot> AllShots() {
    return {
        {"main", View::MainKeys, &qelvar::MainWindowLayout()},
        {"main_lighting", View::MainLighting, &qelvar::MainWindowLayout()},
        {"main_usermode", View::MainUserMode, &qelvar::MainWindowLayout()},
        {"composite_key", View::CompositeKey, &qelvar::CompositeLayout()},
        {"composite_macro", View::CompositeMacro, &qelvar::CompositeLayout()},
        {"composite_media", View::CompositeMedia, &qelvar::CompositeLayout()},
        {"composite_function", View::CompositeFunction, &qelvar::CompositeLayout()},
        {"profile", View::Profile, &qelvar::ProfileLayout()},
        {"update", View::Update, &qelvar::UpdateLayout()},
    };
}

// A new main-window view must be added here too, or main hands it to RenderDialog.
bool IsMainWindow(View view) {
    return view == View::MainKeys || view == View::MainLighting || view == View::MainUserMode;
}

} // namespace skinshot
