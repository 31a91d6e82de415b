#include "editors/macro_page.h"

#include "editors/action_cell_editors.h"
#include "editors/composite_host.h"
#include "editors/composite_ids.h"
#include "editors/keyboard_capture.h"
#include "model/key_conversions.h"
#include "platform/app_settings.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/profile_image.h"
#include "skin/caption_style.h"
#include "skin/skin_layout_keys.h"
#include "skin/skinned_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace qelvar {
namespace {

constexpr int kMinCycles = 1;
constexpr int kMaxCycles = 255;
constexpr int kCyclesDigits = 3;
// Wide enough for the longest key names and the column titles; the list's width beyond them
// is where a double click edits nothing.
constexpr int kActionColumnWidths[kActionColumnCount] = {130, 70, 90};

// The page's buttons with their captions (and tooltips where they have one).
struct ActionButton {
    int id;
    const char* caption;
    bool tooltip;
};
constexpr ActionButton kActionButtons[] = {
    {IDC_ACTION_DELETE, "A_DELETE", true}, {IDC_ACTION_CLEAR, "A_CLEAR", true},
    {IDC_ACTION_TOP, "A_TOP", true},       {IDC_ACTION_UP, "A_UP", true},
    {IDC_ACTION_DOWN, "A_DOWN", true},     {IDC_ACTION_BOTTOM, "A_BOTTOM", true}};
// The buttons that act on the selected macro's rows.
constexpr int kRowControls[] = {IDC_RECORD,        IDC_ACTION_DELETE, IDC_ACTION_CLEAR,
                                IDC_ACTION_TOP,    IDC_ACTION_UP,     IDC_ACTION_DOWN,
                                IDC_ACTION_BOTTOM, IDC_ACTION_LIST};
// What a recording leaves alone: the list of macros cannot change under it.
constexpr int kMacroListControls[] = {IDC_MACRO_ADD, IDC_MACRO_DELETE, IDC_MACRO_NAMES};
constexpr const char* kRecordLayoutKey = "FUNC_MACRO_RECORD";
constexpr const char* kRecordingPicture = "macro_down.jpg";

QString Text(const char* key, int languageIndex) {
    return QString::fromStdString(GetText(key, languageIndex));
}

} // namespace

MacroPage::MacroPage(SkinnedControls& controls, CompositeHost& host, KeyboardCapture& capture,
                     QObject* parent)
    : CompositePage(controls, parent), host_(host), capture_(capture),
      list_(Utf8ToUtf16(GetText("MACRO_NEW_PREFIX"))), recorder_(list_.Actions(), clock_) {
    for (int id : {IDC_MACRO_NAMES_LABEL, IDC_RECORD_DELAYS_LABEL, IDC_CYCLES_LABEL})
        StyleDialogLabel(controls_.Widget(id), kLabelPoints);
    if (auto* box = controls_.Get<QCheckBox>(IDC_RECORD_DELAYS))
        box->setText(QString());
    if (auto* names = controls_.Get<QComboBox>(IDC_MACRO_NAMES)) {
        StyleDialogField(names, kListPoints);
        names->setInsertPolicy(QComboBox::NoInsert);
        names->setCompleter(nullptr); // no completion: typing renames the macro as typed
        if (names->lineEdit())
            names->lineEdit()->setMaxLength(int(MACRO_NAME_MAX));
    }
    if (auto* cycles = controls_.Get<QLineEdit>(IDC_CYCLES)) {
        StyleDialogField(cycles, kListPoints);
        cycles->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kCyclesDigits)), cycles));
    }
    if (auto* gauge = controls_.Get<QProgressBar>(IDC_MACRO_CAPACITY)) {
        StyleDialogField(gauge, kActionListPoints);
        gauge->setRange(0, 100);
        gauge->setTextVisible(true);
    }
    SetUpActionList();
    list_.Actions().SetListener([this](const ActionListChange& change) { ShowRowChange(change); });
    ConnectControls();
    EnableControls();
}

MacroPage::~MacroPage() = default;

QTreeWidget* MacroPage::ActionView() const {
    return controls_.Get<QTreeWidget>(IDC_ACTION_LIST);
}

void MacroPage::SetUpActionList() {
    QTreeWidget* view = ActionView();
    if (!view)
        return;
    StyleDialogField(view, kActionListPoints);
    view->setColumnCount(kActionColumnCount);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are edited by a double click only (below), never by typing into the list.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsMovable(false);
    for (int c = 0; c < kActionColumnCount; ++c)
        view->setColumnWidth(c, kActionColumnWidths[c]);
    cellEditors_ = new ActionCellEditors(list_.Actions(), view);
    view->setItemDelegate(cellEditors_);
    // A double click beside the three columns, or below the rows, edits nothing.
    view->viewport()->installEventFilter(this);
}

bool MacroPage::eventFilter(QObject* watched, QEvent* event) {
    // The type is checked first: the viewport also reports events while the dialog's widgets
    // are being destroyed, when the controls can no longer be looked up.
    if (event->type() != QEvent::MouseButtonDblClick)
        return CompositePage::eventFilter(watched, event);
    QTreeWidget* view = ActionView();
    if (view && watched == view->viewport()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!view->indexAt(at).isValid()) {
            Tell(GetText("MACRO_ACTION_ERR_MODIFY", languageIndex_));
            return true;
        }
    }
    return CompositePage::eventFilter(watched, event);
}

void MacroPage::ConnectControls() {
    auto on = [this](int id, std::function<void()> handler) {
        controls_.OnClicked(id, this, std::move(handler));
    };
    on(IDC_MACRO_ADD, [this] { AddMacro(); });
    on(IDC_MACRO_DELETE, [this] { DeleteMacro(); });
    on(IDC_RECORD, [this] { ToggleRecording(); });
    on(IDC_RECORD_DELAYS, [this] { ToggleRecordDelays(); });
    on(IDC_ACTION_DELETE, [this] { DeleteRow(); });
    on(IDC_ACTION_CLEAR, [this] { ClearRows(); });
    on(IDC_ACTION_TOP, [this] { MoveRow(RowMove::Top); });
    on(IDC_ACTION_UP, [this] { MoveRow(RowMove::Up); });
    on(IDC_ACTION_DOWN, [this] { MoveRow(RowMove::Down); });
    on(IDC_ACTION_BOTTOM, [this] { MoveRow(RowMove::Bottom); });
    if (auto* names = controls_.Get<QComboBox>(IDC_MACRO_NAMES)) {
        connect(names, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index != list_.Selected()) {
                list_.Select(index);
                ShowSelectedMacro();
            }
        });
        connect(names, &QComboBox::activated, this, &CompositePage::edited);
        if (QLineEdit* line = names->lineEdit())
            connect(line, &QLineEdit::textEdited, this, &MacroPage::Rename);
    }
    if (auto* cycles = controls_.Get<QLineEdit>(IDC_CYCLES))
        connect(cycles, &QLineEdit::textEdited, this, &MacroPage::CyclesEdited);
    if (QTreeWidget* view = ActionView()) {
        connect(view, &QTreeWidget::currentItemChanged, this, [this, view](QTreeWidgetItem* item) {
            list_.Actions().Select(item ? view->indexOfTopLevelItem(item) : -1);
        });
        connect(view, &QTreeWidget::itemDoubleClicked, this, &MacroPage::EditCell);
    }
    connect(cellEditors_, &ActionCellEditors::keyChosen, this, [this](int row, int entry) {
        if (list_.Actions().SetKey(row, uint16_t(entry)))
            MarkEdited();
    });
    connect(cellEditors_, &ActionCellEditors::stateChosen, this, [this](int row, int state) {
        if (list_.Actions().SetState(row, uint16_t(state)))
            MarkEdited();
    });
    connect(cellEditors_, &ActionCellEditors::pauseTyped, this, &MacroPage::PauseTyped);
}

std::vector<int> MacroPage::ControlIds() const {
    return {IDC_MACRO_ADD,     IDC_MACRO_DELETE,  IDC_ACTION_LIST,         IDC_RECORD,
            IDC_ACTION_DELETE, IDC_ACTION_CLEAR,  IDC_ACTION_TOP,          IDC_ACTION_UP,
            IDC_ACTION_DOWN,   IDC_ACTION_BOTTOM, IDC_RECORD_DELAYS,       IDC_CYCLES,
            IDC_MACRO_NAMES,   IDC_CYCLES_LABEL,  IDC_RECORD_DELAYS_LABEL, IDC_MACRO_NAMES_LABEL,
            IDC_MACRO_CAPACITY};
}

void MacroPage::Open(std::vector<MacroRecord> macros) {
    StopRecording();
    recordedBefore_ = false;
    list_.Load(std::move(macros));
    recorder_.SetMeasuredPauses(ReadRecordDelaySetting() == 1);
    if (auto* box = controls_.Get<QCheckBox>(IDC_RECORD_DELAYS))
        box->setChecked(recorder_.MeasuredPauses());
    ShowMacroNames();
    ShowSelectedMacro();
    ShowRecording();
}

void MacroPage::Load(const KeyAssignment& a) {
    const std::vector<MacroRecord>& macros = list_.Macros();
    int position = macros.empty() ? -1 : 0;
    if (a.type == ASSIGN_MACRO)
        for (size_t i = 0; i < macros.size(); ++i)
            if (macros[i].id == a.value)
                position = int(i);
    Select(position);
}

KeyAssignment MacroPage::Result() const {
    KeyAssignment a;
    const int position = Selected();
    if (position < 0)
        return a; // nothing to play
    a.type = ASSIGN_MACRO;
    a.value = list_.Macros()[size_t(position)].id;
    a.aux = uint16_t(Cycles());
    return a;
}

void MacroPage::ApplyLanguage(int index) {
    languageIndex_ = index;
    list_.SetNamePrefix(Utf8ToUtf16(GetText("MACRO_NEW_PREFIX", index)));
    SetLabel(IDC_MACRO_NAMES_LABEL, "MACRO_NAME_SETTING", index);
    SetLabel(IDC_RECORD_DELAYS_LABEL, "RECORD_DELAY", index);
    SetLabel(IDC_CYCLES_LABEL, "MACRO_CYCLES", index);
    for (const ActionButton& b : kActionButtons) {
        if (CPngButton* button = controls_.Button(b.id)) {
            const QString caption = Text(b.caption, index);
            StyleCaption(*button, kSmallCaptionPoints);
            button->setText(caption);
            if (b.tooltip)
                button->SetTooltip(caption, true);
        }
    }
    if (QTreeWidget* view = ActionView())
        view->setHeaderLabels({Text("MACRO_KEYS_TISHI", index), Text("MACRO_ACTION_TISHI", index),
                               Text("MACRO_DELAY_MS", index)});
    ShowRowChange({}); // key names in the new language
    ShowRecording();
}

void MacroPage::Select(int position) {
    list_.Select(position);
    if (auto* names = controls_.Get<QComboBox>(IDC_MACRO_NAMES)) {
        QSignalBlocker quiet(names);
        names->setCurrentIndex(list_.Selected());
    }
    ShowSelectedMacro();
}

int MacroPage::Cycles() const {
    return std::clamp(list_.Cycles(), kMinCycles, kMaxCycles);
}

void MacroPage::MarkEdited() {
    ShowCapacity();
    emit edited();
}

// --- Macros ---

void MacroPage::AddMacro() {
    if (list_.Add() == EditorMacroList::AddOutcome::Full) {
        Tell(FormatText(GetText("MACRO_ERR_MAX", languageIndex_), long(MACRO_MAX_COUNT)));
        return;
    }
    ShowMacroNames();
    ShowSelectedMacro();
    MarkEdited();
}

void MacroPage::DeleteMacro() {
    const int position = list_.Selected();
    if (position < 0)
        return;
    const MacroRecord& macro = list_.Macros()[size_t(position)];
    if (macro.newMacroFlag == 0) {
        bool played = false;
        {
            std::lock_guard<std::recursive_mutex> lock(host_.ConfigLock());
            played = KeysPlayMacro(host_.Image(), macro.id);
        }
        if (played) {
            // Whatever the answer, the next write covers every profile's keys.
            host_.MacroReferencesFound();
            if (!Ask(GetText("MACRO_DELETE_CONFIRM_OF_KEYS", languageIndex_)))
                return;
        }
    }
    list_.DeleteSelected();
    ShowMacroNames();
    ShowSelectedMacro();
    MarkEdited();
}

void MacroPage::Rename(const QString& text) {
    auto* names = controls_.Get<QComboBox>(IDC_MACRO_NAMES);
    QLineEdit* line = names ? names->lineEdit() : nullptr;
    if (!line)
        return;
    const int cursor = line->cursorPosition();
    const size_t before = list_.Size();
    const QString name = QString::fromStdU16String(list_.Rename(text.toStdU16String()));
    {
        QSignalBlocker quiet(names);
        if (list_.Size() != before)
            ShowMacroNames(); // the first macro, made by typing its name
        else
            names->setItemText(list_.Selected(), name);
        names->setCurrentIndex(list_.Selected());
    }
    if (line->text() != name)
        line->setText(name);
    if (name == text)
        line->setCursorPosition(cursor);
    ShowSelectedMacro();
    MarkEdited();
}

void MacroPage::CyclesEdited() {
    auto* cycles = controls_.Get<QLineEdit>(IDC_CYCLES);
    if (!cycles)
        return;
    const std::string typed = cycles->text().toStdString();
    const std::string shown = list_.SetCyclesText(typed);
    if (shown != typed)
        cycles->setText(QString::fromStdString(shown));
    MarkEdited();
}

void MacroPage::ToggleRecordDelays() {
    const bool measured = !recorder_.MeasuredPauses();
    recorder_.SetMeasuredPauses(measured);
    WriteRecordDelaySetting(measured ? 1 : 0);
    if (auto* box = controls_.Get<QCheckBox>(IDC_RECORD_DELAYS))
        box->setChecked(measured);
}

// --- Rows ---

void MacroPage::DeleteRow() {
    if (list_.Actions().DeleteSelected())
        MarkEdited();
}

void MacroPage::ClearRows() {
    if (list_.Actions().Size() == 0)
        return;
    if (Ask(GetText("MACRO_ACTION_CLEAR_CONFIRM", languageIndex_)) && list_.Actions().Clear())
        MarkEdited();
}

void MacroPage::MoveRow(RowMove move) {
    if (list_.Actions().MoveSelected(move))
        MarkEdited();
}

void MacroPage::EditCell(QTreeWidgetItem* item, int column) {
    QTreeWidget* view = ActionView();
    if (!view || !item || column < 0 || column >= kActionColumnCount)
        return;
    if (ActionColumn(column) == ActionColumn::Pause)
        StopRecording();
    view->editItem(item, column);
}

void MacroPage::EndCellEdit() {
    if (cellEditors_)
        cellEditors_->CommitOpenEditor();
}

void MacroPage::PauseTyped(int row, const QString& text) {
    const TypedPause pause = ParsePause(text.toStdString());
    list_.Actions().SetPause(row, pause.ms);
    MarkEdited();
    if (pause.capped) {
        // Told once the cell's editor has gone: a message box over an open editor would end
        // the edit a second time.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Tell(FormatText(GetText("MACRO_ACTION_ERR_DELAY_MAX", languageIndex_),
                                long(MACRO_MAX_DELAY_MS)));
            },
            Qt::QueuedConnection);
    }
}

// --- Recording ---

void MacroPage::ToggleRecording() {
    if (Recording()) {
        StopRecording();
        return;
    }
    if (list_.Selected() < 0)
        return;
    EndCellEdit();
    recorder_.Start();
    capture_.Start([this](const KeyEventData& event) { Recorded(event); });
    recordedBefore_ = true;
    ShowRecording();
}

void MacroPage::StopRecording() {
    if (!Recording())
        return;
    recorder_.Stop();
    capture_.Stop();
    ShowRecording();
}

void MacroPage::Recorded(const KeyEventData& event) {
    if (recorder_.Feed(event).rowsChanged)
        MarkEdited();
}

// --- Storing ---

MacroStoreResult MacroPage::Store(ProfileImage& image) {
    return StoreMacroList(list_, image, buildBlock_);
}

// --- What the controls show ---

void MacroPage::ShowMacroNames() {
    auto* names = controls_.Get<QComboBox>(IDC_MACRO_NAMES);
    if (!names)
        return;
    QSignalBlocker quiet(names);
    names->clear();
    for (const MacroRecord& m : list_.Macros())
        names->addItem(QString::fromStdU16String(m.name));
    names->setCurrentIndex(list_.Selected());
}

void MacroPage::ShowSelectedMacro() {
    if (auto* cycles = controls_.Get<QLineEdit>(IDC_CYCLES))
        cycles->setText(QString::number(list_.Cycles()));
    EnableControls();
    ShowCapacity();
}

const QString& MacroPage::KeyNameOf(uint16_t keyCode) const {
    auto it = keyNames_.find(keyCode);
    if (it == keyNames_.end())
        it = keyNames_.emplace(keyCode, QString::fromStdString(KeyName(keyCode, languageIndex_)))
                 .first;
    return it->second;
}

void MacroPage::FillRow(QTreeWidgetItem& item, const MacroAction& action) const {
    item.setText(int(ActionColumn::Key), KeyNameOf(action.keyCode));
    item.setText(int(ActionColumn::State), ActionCellEditors::StateText(action.state));
    item.setText(int(ActionColumn::Pause), QString::number(action.delay));
    item.setFlags(item.flags() | Qt::ItemIsEditable);
}

void MacroPage::ShowRowChange(const ActionListChange& change) {
    QTreeWidget* view = ActionView();
    if (!view)
        return;
    const std::vector<MacroAction>& rows = list_.Actions().Rows();
    auto rowAt = [&](int row) -> const MacroAction* {
        return row >= 0 && size_t(row) < rows.size() ? &rows[size_t(row)] : nullptr;
    };
    QSignalBlocker quiet(view);
    switch (change.kind) {
    case ActionListChange::Kind::Reset: {
        keyNames_.clear(); // names are read again, in the language of now
        view->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(rows.size()));
        for (const MacroAction& action : rows) {
            auto* item = new QTreeWidgetItem;
            FillRow(*item, action);
            items.append(item);
        }
        view->addTopLevelItems(items);
        break;
    }
    case ActionListChange::Kind::Inserted:
        if (const MacroAction* action = rowAt(change.row)) {
            auto* item = new QTreeWidgetItem;
            FillRow(*item, *action);
            view->insertTopLevelItem(change.row, item);
        }
        break;
    case ActionListChange::Kind::Removed:
        delete view->takeTopLevelItem(change.row);
        break;
    case ActionListChange::Kind::Changed:
        if (QTreeWidgetItem* item = view->topLevelItem(change.row); item && rowAt(change.row))
            FillRow(*item, *rowAt(change.row));
        break;
    case ActionListChange::Kind::Moved:
        if (QTreeWidgetItem* item = view->takeTopLevelItem(change.row))
            view->insertTopLevelItem(change.to, item);
        break;
    }
    ShowRowSelection();
    ShowCapacity();
}

void MacroPage::ShowRowSelection() {
    QTreeWidget* view = ActionView();
    if (!view)
        return;
    QTreeWidgetItem* item = view->topLevelItem(list_.Actions().Selected());
    // The current cell stays where it is on the selected row: moving it would end the edit of
    // that cell.
    if (view->currentItem() == item && (item || view->selectedItems().isEmpty()))
        return;
    QSignalBlocker quiet(view);
    view->setCurrentItem(item);
    if (item)
        view->scrollToItem(item);
    else
        view->clearSelection();
}

void MacroPage::ShowRecording() {
    const bool recording = Recording();
    if (CPngButton* record = controls_.Button(IDC_RECORD)) {
        StyleCaption(*record, kSmallCaptionPoints);
        record->setText(Text(recording         ? "MACRO_ACTION_STOP_RECORD"
                             : recordedBefore_ ? "MACRO_ACTION_RECORD"
                                               : "A_RECORD",
                             languageIndex_));
        if (const LayoutEntry* entry = CompositeLayout().Find(kRecordLayoutKey)) {
            const ButtonPictures pictures = controls_.PicturesOf(*entry);
            if (recording) {
                // The pressed look while it runs.
                const PictureSet& down = controls_.Pictures(kRecordingPicture);
                record->SetPictures(down, down, down, pictures.disabled, down);
            } else {
                record->SetPictures(pictures.normal, pictures.hover, pictures.pressed,
                                    pictures.disabled, pictures.selected);
            }
        }
    }
    EnableControls();
}

void MacroPage::EnableControls() {
    const bool selected = list_.Selected() >= 0;
    for (int id : kRowControls)
        if (QWidget* w = controls_.Widget(id))
            w->setEnabled(selected);
    for (int id : kMacroListControls)
        if (QWidget* w = controls_.Widget(id))
            w->setEnabled(!Recording());
}

void MacroPage::ShowCapacity() {
    auto* gauge = controls_.Get<QProgressBar>(IDC_MACRO_CAPACITY);
    if (!gauge)
        return;
    const MacroAreaRoom room = RoomInMacroArea(list_.AreaSizes(), host_.MacroCapacity());
    gauge->setValue(std::min(room.percent, 100));
    gauge->setFormat(QString::fromStdString(
        FormatText(GetText("MACRO_AREA_USED", languageIndex_), room.percent)));
    std::string tip =
        FormatText(GetText("MACRO_AREA_NEEDED", languageIndex_), long(room.needed)) + "\n" +
        FormatText(GetText("MACRO_AREA_CAPACITY", languageIndex_), long(room.capacity));
    if (!room.fits)
        tip += "\n" + GetText("MACRO_AREA_FULL", languageIndex_);
    else if (!room.namesFit)
        tip += "\n" + GetText("MACRO_AREA_NO_NAMES", languageIndex_);
    gauge->setToolTip(QString::fromStdString(tip));
    const char* state = !room.fits ? "over" : !room.namesFit ? "tight" : "fits";
    if (gauge->property("room").toString() != QLatin1String(state)) {
        gauge->setProperty("room", QString::fromLatin1(state));
        gauge->style()->unpolish(gauge);
        gauge->style()->polish(gauge);
    }
}

// --- Prompts ---

void MacroPage::Tell(const std::string& text) {
    GrabSuspension keyboardFree(capture_);
    host_.Prompts().ShowMessage(text);
}

bool MacroPage::Ask(const std::string& text) {
    GrabSuspension keyboardFree(capture_);
    return host_.Prompts().AskYesNo(text);
}

} // namespace qelvar
