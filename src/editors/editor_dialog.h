// The common part of the skinned dialogs the main window owns and hands its services to: the
// controls of the dialog's layout table, made and wired once at the first showing (their
// picture sets then live as long as the dialog), and F1 for the help page.
#pragma once

#include "editors/dialog_services.h"
#include "skin/base_dialog.h"
#include "skin/skinned_controls.h"

#include <functional>
#include <memory>
#include <string>

namespace qelvar {

class CEditorDialog : public CBaseDialog {
    Q_OBJECT

public:
    CEditorDialog(int templateId, const DialogLayout& layout, const std::string& skinFile,
                  DialogServices& services, QWidget* parent);
    ~CEditorDialog() override;

    // The skin; at the first showing also the controls, then WireControls. False when a
    // picture cannot be read.
    bool OnInitDialog() override;

    SkinnedControls& Controls() { return *controls_; }

protected:
    // Runs once, after the controls have been made.
    virtual void WireControls() = 0;
    // Runs `handler` when the image button `id` is clicked.
    void OnClicked(int id, std::function<void()> handler);
    void keyPressEvent(QKeyEvent* event) override;

    DialogServices& services_;
    std::unique_ptr<SkinnedControls> controls_;

private:
    bool built_ = false;
};

} // namespace qelvar
