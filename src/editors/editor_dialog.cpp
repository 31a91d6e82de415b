/*
 * Builds a skinned dialog's controls on its first showing and answers F1 with the help page. The
 * controls object exists from construction, but its widgets are made in OnInitDialog, which then
 * calls WireControls so that the derived dialog can attach its handlers. Later showings run only
 * the base class's part.
 */
#include "editors/editor_dialog.h"

#include "platform/paths.h"
#include "skin/png_button.h"
#include "skin/skin_style.h"

#include <QKeyEvent>

namespace qelvar {

CEditorDialog::CEditorDialog(int templateId, const DialogLayout& layout,
                             const std::string& skinFile, DialogServices& services, QWidget* parent)
    : CBaseDialog(templateId, parent, skinFile, GetProgramPaths().skinFolder), services_(services),
      controls_(std::make_unique<SkinnedControls>(*this, layout, SkinFile(), SkinFolder())) {}

CEditorDialog::~CEditorDialog() = default;

bool CEditorDialog::OnInitDialog() {
    if (!CBaseDialog::OnInitDialog())
        return false;
    if (built_)
        return true;
    setStyleSheet(SkinStyleSheet());
    controls_->Build(size());
    // built_ is still false here, so the next showing tries the build again, and WireControls
    // never runs on an incomplete set.
    if (!controls_->AllPicturesLoaded())
        return false; // the reason has been written to stderr
    built_ = true;
    WireControls();
    return true;
}

void CEditorDialog::OnClicked(int id, std::function<void()> handler) {
    controls_->OnClicked(id, this, std::move(handler));
}

void CEditorDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (services_.showHelp)
            services_.showHelp();
        // F1 is consumed even without a help function, so the base class does not see it.
        event->accept();
        return;
    }
    CBaseDialog::keyPressEvent(event);
}

} // namespace qelvar
