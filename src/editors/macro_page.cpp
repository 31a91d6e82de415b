#include "editors/macro_page.h"

#include "editors/composite_ids.h"
#include "model/key_conversions.h"
#include "platform/language_texts.h"
#include "skin/caption_style.h"
#include "skin/skinned_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace qelvar {
namespace {

constexpr int kMinCycles = 1;
constexpr int kMaxCycles = 255;
constexpr int kActionColumnWidth = 60;

// The page's buttons with their captions (and tooltips where they have one).
struct ActionButton {
    int id;
    const char* caption;
    bool tooltip;
};
constexpr ActionButton kActionButtons[] = {
    {IDC_RECORD, "A_RECORD", false},      {IDC_ACTION_DELETE, "A_DELETE", true},
    {IDC_ACTION_CLEAR, "A_CLEAR", true},  {IDC_ACTION_TOP, "A_TOP", true},
    {IDC_ACTION_UP, "A_UP", true},        {IDC_ACTION_DOWN, "A_DOWN", true},
    {IDC_ACTION_BOTTOM, "A_BOTTOM", true}};
// The controls that change macros; the page offers the choice of a macro only.
constexpr int kEditingControls[] = {
    IDC_MACRO_ADD,  IDC_MACRO_DELETE, IDC_RECORD,      IDC_ACTION_DELETE, IDC_ACTION_CLEAR,
    IDC_ACTION_TOP, IDC_ACTION_UP,    IDC_ACTION_DOWN, IDC_ACTION_BOTTOM, IDC_RECORD_DELAYS};

} // namespace

MacroPage::MacroPage(SkinnedControls& controls, QObject* parent) : CompositePage(controls, parent) {
    for (int id : {IDC_MACRO_NAMES_LABEL, IDC_RECORD_DELAYS_LABEL, IDC_CYCLES_LABEL})
        StyleDialogLabel(controls_.Widget(id), kLabelPoints);
    for (int id : kEditingControls)
        if (QWidget* w = controls_.Widget(id))
            w->setEnabled(false);
    if (auto* box = controls_.Get<QCheckBox>(IDC_RECORD_DELAYS))
        box->setText(QString());
    if (auto* names = controls_.Get<QComboBox>(IDC_MACRO_NAMES)) {
        StyleDialogField(names, kListPoints);
        if (names->lineEdit())
            names->lineEdit()->setReadOnly(true);
        connect(names, &QComboBox::currentIndexChanged, this, [this] { ShowSelected(); });
        connect(names, &QComboBox::activated, this, &CompositePage::edited);
    }
    if (auto* actions = controls_.Get<QTreeWidget>(IDC_ACTION_LIST)) {
        StyleDialogField(actions, kActionListPoints);
        actions->setColumnCount(3);
        actions->setRootIsDecorated(false);
        actions->setSelectionMode(QAbstractItemView::SingleSelection);
        actions->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int c = 0; c < 3; ++c)
            actions->setColumnWidth(c, kActionColumnWidth);
    }
    if (auto* cycles = controls_.Get<QLineEdit>(IDC_CYCLES)) {
        StyleDialogField(cycles, kListPoints);
        connect(cycles, &QLineEdit::textEdited, this, [this] {
            KeepCyclesInRange();
            emit edited();
        });
    }
}

std::vector<int> MacroPage::ControlIds() const {
    return {IDC_MACRO_ADD,     IDC_MACRO_DELETE,  IDC_ACTION_LIST,         IDC_RECORD,
            IDC_ACTION_DELETE, IDC_ACTION_CLEAR,  IDC_ACTION_TOP,          IDC_ACTION_UP,
            IDC_ACTION_DOWN,   IDC_ACTION_BOTTOM, IDC_RECORD_DELAYS,       IDC_CYCLES,
            IDC_MACRO_NAMES,   IDC_CYCLES_LABEL,  IDC_RECORD_DELAYS_LABEL, IDC_MACRO_NAMES_LABEL};
}

void MacroPage::SetMacros(std::vector<MacroRecord> macros) {
    macros_ = std::move(macros);
    if (auto* names = controls_.Get<QComboBox>(IDC_MACRO_NAMES)) {
        QSignalBlocker quiet(names);
        names->clear();
        for (const MacroRecord& m : macros_)
            names->addItem(QString::fromStdString(m.NameUtf8()));
        names->setCurrentIndex(-1);
    }
    ShowSelected();
}

void MacroPage::Load(const KeyAssignment& a) {
    int position = macros_.empty() ? -1 : 0;
    if (a.type == ASSIGN_MACRO)
        for (size_t i = 0; i < macros_.size(); ++i)
            if (macros_[i].id == a.value)
                position = int(i);
    Select(position);
}

KeyAssignment MacroPage::Result() const {
    KeyAssignment a;
    const int position = Selected();
    if (position < 0)
        return a; // nothing to play
    a.type = ASSIGN_MACRO;
    a.value = macros_[size_t(position)].id;
    a.aux = uint16_t(Cycles());
    return a;
}

void MacroPage::ApplyLanguage(int index) {
    languageIndex_ = index;
    SetLabel(IDC_MACRO_NAMES_LABEL, "MACRO_NAME_SETTING", index);
    SetLabel(IDC_RECORD_DELAYS_LABEL, "RECORD_DELAY", index);
    SetLabel(IDC_CYCLES_LABEL, "MACRO_CYCLES", index);
    for (const ActionButton& b : kActionButtons) {
        if (CPngButton* button = controls_.Button(b.id)) {
            const QString caption = QString::fromStdString(GetText(b.caption, index));
            StyleCaption(*button, kSmallCaptionPoints);
            button->setText(caption);
            if (b.tooltip)
                button->SetTooltip(caption, true);
        }
    }
    if (auto* actions = controls_.Get<QTreeWidget>(IDC_ACTION_LIST))
        actions->setHeaderLabels({QString::fromStdString(GetText("MACRO_KEYS_TISHI", index)),
                                  QString::fromStdString(GetText("MACRO_ACTION_TISHI", index)),
                                  QString::fromStdString(GetText("MACRO_DELAY_MS", index))});
    ShowActions(); // key names in the new language
}

int MacroPage::Selected() const {
    const auto* names = controls_.Get<QComboBox>(IDC_MACRO_NAMES);
    const int index = names ? names->currentIndex() : -1;
    return index >= 0 && size_t(index) < macros_.size() ? index : -1;
}

void MacroPage::Select(int position) {
    auto* names = controls_.Get<QComboBox>(IDC_MACRO_NAMES);
    if (!names)
        return;
    QSignalBlocker quiet(names);
    names->setCurrentIndex(position >= 0 && size_t(position) < macros_.size() ? position : -1);
    ShowSelected();
}

int MacroPage::Cycles() const {
    const auto* cycles = controls_.Get<QLineEdit>(IDC_CYCLES);
    const int n = cycles ? cycles->text().toInt() : kMinCycles;
    return std::clamp(n, kMinCycles, kMaxCycles);
}

void MacroPage::KeepCyclesInRange() {
    auto* cycles = controls_.Get<QLineEdit>(IDC_CYCLES);
    if (!cycles)
        return;
    bool number = false;
    const long n = cycles->text().toLong(&number);
    if (!number || n < kMinCycles)
        cycles->setText(QString::number(kMinCycles));
    else if (n > kMaxCycles)
        cycles->setText(QString::number(kMaxCycles));
}

void MacroPage::ShowSelected() {
    const int position = Selected();
    if (auto* cycles = controls_.Get<QLineEdit>(IDC_CYCLES))
        cycles->setText(QString::number(
            position >= 0 ? std::max<int>(macros_[size_t(position)].cycles, kMinCycles)
                          : kMinCycles));
    ShowActions();
}

void MacroPage::ShowActions() {
    const int position = Selected();
    auto* actions = controls_.Get<QTreeWidget>(IDC_ACTION_LIST);
    if (!actions)
        return;
    actions->clear();
    if (position < 0)
        return;
    for (const MacroAction& action : macros_[size_t(position)].actions) {
        auto* row = new QTreeWidgetItem(actions);
        row->setText(0, QString::fromStdString(KeyName(action.keyCode, languageIndex_)));
        row->setText(1, action.state == kActionRelease ? QStringLiteral("  \u2191")
                                                       : QStringLiteral("\u2193"));
        row->setText(2, QString::number(action.delay));
    }
}

} // namespace qelvar
