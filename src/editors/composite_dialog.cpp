/*
 * Runs the dialog that gives one key a new function, showing one page at a time and writing the
 * result to the key's slot. OpenForKey sets the target, OnInitDialog builds the controls once and
 * loads the pages at each opening, and Apply stores the macros first and the assignment after
 * them. page_ holds the prepared type, which decides both the page shown and what is stored. The
 * single-key page and the macro page share one keyboard capture, so page changes, the key list and
 * closing all have to stop or restart it.
 */
#include "editors/composite_dialog.h"

#include "editors/assignment_rules.h"
#include "editors/composite_ids.h"
#include "editors/dialog_placement.h"
#include "editors/keyboard_capture.h"
#include "editors/list_pages.h"
#include "editors/macro_page.h"
#include "editors/single_key_page.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/profile_image.h"
#include "skin/caption_style.h"
#include "skin/skin_pictures.h"
#include "skin/skin_style.h"
#include "skin/skinned_controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace qelvar {
namespace {

// The picture set the page panel shows with each page (normal, hover, pressed, disabled).
struct PanelPictures {
    const char* normal;
    const char* hover;
    const char* pressed;
    const char* disabled;
};
constexpr PanelPictures kKeyPanel{"key_normal.jpg", "key_over.jpg", "key_down.jpg",
                                  "key_normal.jpg"};
constexpr PanelPictures kMacroPanel{"macro_normal.jpg", "macro_over.jpg", "macro_down.jpg",
                                    "macro_disable.jpg"};
constexpr PanelPictures kMacroEditPanel{"macro2_normal.jpg", "macro2_over.jpg", "macro2_down.jpg",
                                        "macro2_disable.jpg"};
constexpr PanelPictures kMediaPanel{"media_normal.jpg", "media_over.jpg", "media_down.jpg",
                                    "media_normal.jpg"};
constexpr PanelPictures kFunctionPanel{"function_normal.jpg", "function_over.jpg",
                                       "function_down.jpg", "function_normal.jpg"};

// The page buttons with the type each prepares and its caption.
struct PageButton {
    int id;
    uint16_t page;
    const char* caption;
};
constexpr PageButton kPageButtons[] = {{IDC_PAGE_KEY, ASSIGN_KEY, "SINGLE_KEY"},
                                       {IDC_PAGE_MACRO, ASSIGN_MACRO, "MACRO_SETTING"},
                                       {IDC_PAGE_MEDIA, ASSIGN_MEDIA, "MULTI_MEDIA"},
                                       {IDC_PAGE_FUNCTION, ASSIGN_FUNCTION, "FUNCTION_KEY"}};
// What macro-edit mode disables: the other pages, Clear and the key list.
constexpr int kNotInMacroEditMode[] = {IDC_PAGE_KEY, IDC_PAGE_MEDIA, IDC_PAGE_FUNCTION, IDC_CLEAR,
                                       IDC_KEY_PICKER};
constexpr int kProfiles = 3;

ScreenRect ToScreenRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

Qelvar_DlgComposite::Qelvar_DlgComposite(CompositeHost& host, QWidget* parent, std::string skinFile,
                                         std::string skinFolder)
    : CBaseDialog(134, parent, skinFile.empty() ? GetProgramPaths().compositeSkinFile : skinFile,
                  skinFolder.empty() ? GetProgramPaths().skinFolder : skinFolder),
      host_(host) {
    setObjectName("CompositeDialog");
    setStyleSheet(SkinStyleSheet());
    capture_ = new KeyboardCapture(*this);
}

Qelvar_DlgComposite::~Qelvar_DlgComposite() {
    // The handler given to the capture holds a pointer to this dialog, so capturing must end
    // before the dialog is gone.
    capture_->Stop();
}

// A button without a slot is refused before anything is written, so the earlier target stays as it
// was.
bool Qelvar_DlgComposite::SetTarget(int buttonId) {
    const int slot = SlotOfKeyButton(buttonId, host_.SecondLabelSet());
    if (slot < 0)
        return false;
    button_ = buttonId;
    slot_ = slot;
    // The last extra key opens the dialog for macro editing only; the mode is worked out again for
    // each target.
    macroEditMode_ = buttonId == ExtraKeyIds[kExtraKeyCount - 1];
    return true;
}

int Qelvar_DlgComposite::OpenForKey(int buttonId) {
    if (!SetTarget(buttonId))
        return Rejected;
    return exec();
}

void Qelvar_DlgComposite::CloseIfOpen() {
    if (openCount_ > 0)
        reject();
}

// The result is false in every case, so that a failing caller can report and return in one
// statement.
bool Qelvar_DlgComposite::ReportMissingPicture(const std::string& file) {
    host_.Prompts().ShowMessage(FormatText(GetText("COMPOSITE_SKIN_MISSING"), file));
    return false;
}

// Runs until it succeeds once: OnInitDialog calls it while controls_ is empty, and later openings
// use the same widgets and pages again.
bool Qelvar_DlgComposite::Build() {
    controls_ =
        std::make_unique<SkinnedControls>(*this, CompositeLayout(), SkinFile(), SkinFolder());
    controls_->Build(size());
    // Every picture set of the pages is made now and kept for later openings.
    for (const std::string& picture : CompositePictures())
        controls_->Pictures(picture);
    if (!controls_->AllPicturesLoaded()) {
        const std::string missing = controls_->MissingPictures().front();
        // Removing the widgets and resetting controls_ leaves the dialog unbuilt, so the next
        // opening starts the build afresh instead of adding to a half-made one.
        for (int id : controls_->Ids())
            delete controls_->Widget(id);
        controls_.reset();
        return ReportMissingPicture(missing);
    }
    keyPage_ = new SingleKeyPage(*controls_, this);
    macroPage_ = new MacroPage(*controls_, host_, *capture_, this);
    mediaPage_ = ChoiceListPage::Media(*controls_, this);
    functionPage_ = ChoiceListPage::Functions(*controls_, this);
    // A disabled widget gets no clicks, so the panel and the title picture serve as mere pictures.
    for (int id : {IDC_PAGE_PANEL, IDC_TITLE_PICTURE})
        if (QWidget* w = controls_->Widget(id))
            w->setEnabled(false);
    StyleDialogLabel(controls_->Widget(IDC_TITLE), kLabelPoints);
    // Qt makes push buttons in a dialog auto-default, and Enter would then press Apply while it
    // has the focus.
    if (auto* apply = controls_->Get<QPushButton>(IDC_COMPOSITE_APPLY))
        apply->setAutoDefault(false);
    ConnectControls();
    return true;
}

void Qelvar_DlgComposite::ConnectControls() {
    auto on = [this](int id, std::function<void()> handler) {
        controls_->OnClicked(id, this, std::move(handler));
    };
    on(IDC_COMPOSITE_OK, [this] { accept(); });
    on(IDC_COMPOSITE_CANCEL, [this] { reject(); });
    on(IDC_COMPOSITE_APPLY, [this] { Apply(); });
    on(IDC_CLEAR, [this] { Clear(); });
    on(IDC_KEY_PICKER, [this] { PickKey(); });
    for (const PageButton& b : kPageButtons) {
        const uint16_t page = b.page;
        on(b.id, [this, page] {
            // The single-key page button leaves a cleared key cleared.
            if (page_ != page && !(page == ASSIGN_KEY && page_ == ASSIGN_DEFAULT))
                SwitchPage(page);
        });
    }
    connect(keyPage_, &SingleKeyPage::keyChosen, this, &Qelvar_DlgComposite::OnKeyChosen);
    for (CompositePage* page : Pages())
        connect(page, &CompositePage::edited, this, [this] { SetModified(true); });
    // The grab can change while the page is already showing, so the page is told by signal as well
    // as from ShowPage.
    connect(capture_, &KeyboardCapture::grabChanged, this,
            [this] { keyPage_->SetGrabRefused(capture_->GrabRefused()); });
}

bool Qelvar_DlgComposite::OnInitDialog() {
    if (slot_ < 0)
        return false; // no key to edit
    if (!CBaseDialog::OnInitDialog())
        return ReportMissingPicture(MissingPicture());
    if (!controls_ && !Build())
        return false;
    // Counted only after the last step that can fail; an opening that failed earlier leaves Apply
    // and CloseIfOpen without effect.
    ++openCount_;

    std::vector<MacroRecord> macros;
    {
        // The slot and the macros are copied under one lock, so they belong together. The pages
        // then work on the copies, and the lock is not held while the user edits.
        std::lock_guard<std::recursive_mutex> lock(host_.ConfigLock());
        const int active = host_.ActiveProfile();
        // The profile is fixed here for the whole opening: Apply writes to this one even if
        // another has become active since. An index outside 0 to 2 falls back to 0.
        profile_ = active >= 0 && active < kProfiles ? active : 0;
        const ProfileImage& image = host_.Image();
        loaded_ = image.Slot(size_t(profile_), size_t(slot_));
        macros = image.macros;
    }
    page_ = macroEditMode_ ? uint16_t(ASSIGN_MACRO) : loaded_.type;
    macroPage_->Open(std::move(macros));
    for (CompositePage* page : Pages())
        page->Load(loaded_);
    // ShowMode gives the panel and the page buttons their layout pictures back, so it has to run
    // before ShowPage, which sets the pictures for the page shown.
    ShowMode();
    ShowPage();
    // Comes after loading, because an edited signal sent by a page while it loads would leave
    // Apply enabled.
    SetModified(false);
    Place();
    ApplyLanguage(GetLanguageIndex());
    return true;
}

std::array<CompositePage*, 4> Qelvar_DlgComposite::Pages() const {
    return {keyPage_, macroPage_, mediaPage_, functionPage_};
}

// Program and text types have no page here and give null too. page_ still keeps such a type, so
// Apply leaves the slot as it is until the user makes another choice.
CompositePage* Qelvar_DlgComposite::PageFor(uint16_t page) const {
    switch (page) {
    case ASSIGN_KEY:
        return keyPage_;
    case ASSIGN_MACRO:
        return macroPage_;
    case ASSIGN_MEDIA:
        return mediaPage_;
    case ASSIGN_FUNCTION:
        return functionPage_;
    default:
        return nullptr; // no choice made yet: the single-key page shows
    }
}

// Brings the panel, the capture, the pages and the page buttons into line with page_. It may run
// again without a page change, as PickKey does to get the capture back.
void Qelvar_DlgComposite::ShowPage() {
    CompositePage* shown = PageFor(page_);
    if (!shown)
        shown = keyPage_;
    const PanelPictures* panel = &kKeyPanel;
    if (shown == macroPage_)
        panel = macroEditMode_ ? &kMacroEditPanel : &kMacroPanel;
    else if (shown == mediaPage_)
        panel = &kMediaPanel;
    else if (shown == functionPage_)
        panel = &kFunctionPanel;
    if (CPngButton* b = controls_->Button(IDC_PAGE_PANEL))
        b->SetPictures(controls_->Pictures(panel->normal), controls_->Pictures(panel->hover),
                       controls_->Pictures(panel->pressed), controls_->Pictures(panel->disabled),
                       controls_->Pictures(panel->normal));

    // The single-key page captures keys; a recording runs only while the macro page shows.
    if (shown != macroPage_)
        macroPage_->StopRecording();
    // On the media and function pages the recording has just been stopped, so the capture stops as
    // well. On the macro page a running recording keeps it.
    if (shown == keyPage_)
        capture_->Start([this](const KeyEventData& event) { CaptureKey(event); });
    else if (!macroPage_->Recording())
        capture_->Stop();
    keyPage_->SetGrabRefused(capture_->GrabRefused());

    // The others are hidden before the shown page appears, so a control used by two pages would
    // end up visible.
    for (CompositePage* page : Pages())
        if (page != shown)
            page->SetShown(false);
    shown->SetShown(true);

    // The shown page's button looks pressed.
    const PictureSet& normal = controls_->Pictures(kKeyPanel.normal);
    const PictureSet& hover = controls_->Pictures(kKeyPanel.hover);
    const PictureSet& pressed = controls_->Pictures(kKeyPanel.pressed);
    for (const PageButton& pb : kPageButtons)
        if (CPngButton* b = controls_->Button(pb.id)) {
            // Pages are compared rather than types, so the single-key button also looks pressed
            // for a cleared key or one with a program or text.
            if (PageFor(pb.page) == shown)
                b->SetPictures(pressed, pressed, pressed, normal, pressed);
            else
                b->SetPictures(normal, hover, pressed, normal, normal);
        }
}

// The switch alone counts as a change, since page_ decides the type Apply stores even when nothing
// is touched on the new page.
void Qelvar_DlgComposite::SwitchPage(uint16_t page) {
    page_ = page;
    ShowPage();
    SetModified(true);
}

// The event is judged together with the key chosen so far, and only a Capture verdict reaches the
// page. page_ is left to OnKeyChosen, which runs when the page sends keyChosen.
void Qelvar_DlgComposite::CaptureKey(const KeyEventData& event) {
    const CaptureDecision decision = DecideCapture(event, keyPage_->Choice());
    if (decision.verdict == CaptureVerdict::Capture)
        keyPage_->Capture(decision.key);
}

// Turns a cleared key, or one with a program or text, into a key assignment; from then on Apply no
// longer keeps the old text.
void Qelvar_DlgComposite::OnKeyChosen() {
    page_ = ASSIGN_KEY;
    SetModified(true);
}

void Qelvar_DlgComposite::Clear() {
    if (page_ != ASSIGN_DEFAULT && page_ != ASSIGN_KEY)
        SwitchPage(ASSIGN_KEY);
    keyPage_->Clear();
    // Set last, because SwitchPage above, and any keyChosen sent while the page clears, would put
    // page_ to ASSIGN_KEY. With ASSIGN_DEFAULT, Apply stores the type alone and empties the slot's
    // text.
    page_ = ASSIGN_DEFAULT;
    SetModified(true);
}

void Qelvar_DlgComposite::PickKey() {
    // The list takes the keyboard while it is open.
    macroPage_->StopRecording();
    capture_->Stop();
    const KeyCode key = host_.PickKey(this);
    // Needed only when the macro, media or function page is showing. Where page_ has no page, the
    // single-key page shows already.
    if (key != kNoKey && PageFor(page_) != keyPage_ && PageFor(page_) != nullptr)
        page_ = ASSIGN_KEY;
    // Runs even when no key was picked, because the capture stopped above has to start again for
    // the single-key page. A picked key is entered after it, when that page is the one shown.
    ShowPage();
    if (key != kNoKey)
        keyPage_->Capture(key);
}

// Also reached through CloseSteps after a failed build, when there are no controls yet.
void Qelvar_DlgComposite::SetModified(bool modified) {
    modified_ = modified;
    if (auto* apply = controls_ ? controls_->Get<QPushButton>(IDC_COMPOSITE_APPLY) : nullptr)
        apply->setEnabled(modified);
}

void Qelvar_DlgComposite::ShowMode() {
    // Fresh looks: a button the pointer was on when the dialog last closed never had the
    // pointer leave it.
    for (const LayoutEntry& entry : CompositeLayout().entries)
        if (CPngButton* b = entry.kind == ControlKind::ImageButton
                                ? controls_->Button(entry.controlId)
                                : nullptr) {
            const ButtonPictures pictures = controls_->PicturesOf(entry);
            b->SetPictures(pictures.normal, pictures.hover, pictures.pressed, pictures.disabled,
                           pictures.selected);
        }
    // Set in both directions at each opening, since the widgets outlive it and the last target may
    // have been in the other mode.
    for (int id : kNotInMacroEditMode)
        if (QWidget* w = controls_->Widget(id))
            w->setEnabled(!macroEditMode_);
}

void Qelvar_DlgComposite::Place() {
    QRect area = host_.ScreenArea();
    // If the host names no area, the screen's available geometry is used, which leaves out space
    // taken by task bars.
    if (area.isEmpty() && screen())
        area = screen()->availableGeometry();
    const ScreenRect screenRect = ToScreenRect(area);
    const QRect key = host_.KeyButtonRect(button_);
    // Macro editing, or a key without a known rectangle, has no key to stand beside, so the dialog
    // is centred.
    const ScreenPoint corner =
        macroEditMode_ || key.isEmpty()
            ? PlaceCentred(width(), height(), screenRect)
            : PlaceBesideKey(ToScreenRect(key), width(), height(), screenRect);
    move(corner.x, corner.y);
}

void Qelvar_DlgComposite::ApplyLanguage(int index) {
    // Remembered even before the controls exist; Apply uses it for its failure message.
    languageIndex_ = index;
    if (!controls_)
        return;
    auto text = [index](const char* key) { return QString::fromStdString(GetText(key, index)); };
    auto caption = [&](int id, const QString& value, int points) {
        if (CPngButton* b = controls_->Button(id)) {
            StyleCaption(*b, points);
            b->setText(value);
        }
    };
    caption(IDC_COMPOSITE_OK, text("MACRO_OK"), kSmallCaptionPoints);
    caption(IDC_COMPOSITE_CANCEL, text("MACRO_CANCLE"), kSmallCaptionPoints);
    for (const PageButton& b : kPageButtons) {
        // In macro-edit mode the other page buttons are disabled and lose their captions as well.
        const bool empty = macroEditMode_ && b.page != ASSIGN_MACRO;
        caption(b.id, empty ? QString() : text(b.caption), kLargeCaptionPoints);
    }
    if (CPngButton* macro = controls_->Button(IDC_PAGE_MACRO))
        macro->SetTooltip(text("MACRO_SETTING"), true);
    if (CPngButton* picker = controls_->Button(IDC_KEY_PICKER))
        picker->SetTooltip(text("COMPOSITE_PROMPT_OSK"), true);
    if (auto* apply = controls_->Get<QPushButton>(IDC_COMPOSITE_APPLY))
        apply->setText(text("PROFILE_APPLY"));
    if (auto* title = controls_->Get<QLabel>(IDC_TITLE))
        title->setText(text(macroEditMode_ ? "MACRO_EDIT_TISHI" : "KEY_SETTING_TISHI"));
    for (CompositePage* page : Pages())
        page->ApplyLanguage(index);
}

bool Qelvar_DlgComposite::Apply() {
    // Does nothing unless the dialog is built, has a target and is counted as open, because only
    // then do the pages hold this key's data.
    if (!controls_ || slot_ < 0 || openCount_ == 0)
        return false;
    // An edit still open in a list cell and a running recording are ended first, so that Store
    // sees the final rows.
    macroPage_->EndCellEdit();
    macroPage_->StopRecording();
    {
        std::lock_guard<std::recursive_mutex> lock(host_.ConfigLock());
        ProfileImage& image = host_.Image();
        if (!macroPage_->Store(image).stored) {
            // Nothing is stored, the key's choice included (it may name a macro that only
            // the window knows); the edits stay for another try.
            GrabSuspension keyboardFree(*capture_);
            host_.Prompts().ShowMessage(GetText("MACRO_STORE_FAILED", languageIndex_));
            return false;
        }
    }
    // Read only after the macros are stored, as the choice may refer to one of them. A type
    // without a page gives an empty assignment: after Clear the default type is stored, while a
    // program or text stays untouched.
    const CompositePage* page = PageFor(page_);
    const KeyAssignment choice = page ? page->Result() : KeyAssignment{};
    {
        std::lock_guard<std::recursive_mutex> lock(host_.ConfigLock());
        ProfileImage& image = host_.Image();
        KeyAssignment& target = image.Slot(size_t(profile_), size_t(slot_));
        // The slot is read afresh under the lock, not taken from loaded_, so the selected and
        // reserved values carried over are those it holds now.
        const KeyAssignment stored = ComposeAssignment(size_t(slot_), page_, choice, target);
        // The texts of all profiles lie in one row, profile after profile: slot 5 of profile 1 is
        // at kKeyTableSlots + 5. The text goes under the same lock as the assignment it belonged
        // to.
        if (!KeepsText(page_))
            image.texts[size_t(profile_) * kKeyTableSlots + size_t(slot_)].clear();
        target = stored;
    }
    // Called after the lock is released, with the new assignment already in the image.
    host_.AssignmentsStored();
    SetModified(false);
    return true;
}

void Qelvar_DlgComposite::accept() {
    // The dialog stays open with its edits when they could not be stored.
    if (Apply())
        CBaseDialog::accept();
}

void Qelvar_DlgComposite::reject() {
    // What an earlier Apply stored stays stored; only later edits are lost, as the next opening
    // loads the pages again.
    CBaseDialog::reject();
}

// In Qt both accepting and rejecting a dialog end in done, so the closing steps stand here once
// for both.
void Qelvar_DlgComposite::done(int result) {
    CloseSteps();
    CBaseDialog::done(result);
}

// Has to cope with an opening that failed: macroPage_ may still be null, and openCount_ may not
// have been raised.
void Qelvar_DlgComposite::CloseSteps() {
    if (macroPage_)
        macroPage_->StopRecording();
    capture_->Stop();
    if (openCount_ > 0)
        --openCount_;
    SetModified(false);
}

void Qelvar_DlgComposite::hideEvent(QHideEvent* event) {
    // However the dialog goes away, the keyboard is the desktop's again.
    if (macroPage_)
        macroPage_->StopRecording();
    capture_->Stop();
    CBaseDialog::hideEvent(event);
}

void Qelvar_DlgComposite::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc never close the dialog: only OK and Cancel do.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        // The event is not passed on, because QDialog itself would press the default button on
        // Enter and reject on Esc.
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        event->accept();
        // During a recording F1 is still taken here but opens no help.
        if (!macroPage_ || !macroPage_->Recording())
            host_.ShowHelp();
        return;
    }
    CBaseDialog::keyPressEvent(event);
}

} // namespace qelvar
