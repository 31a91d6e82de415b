#include "editors/key_picker.h"

#include "model/key_conversions.h"
#include "platform/language_texts.h"
#include "skin/skin_style.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qelvar {
namespace {

// The assignable keys of the macro editor's key list and of key assignments: positions
// 0..0x69 (the letters to the right Super key).
constexpr uint16_t kAssignableKeyCount = 0x6A;
// HID keyboard usages of the international and language keys (0x85 keypad comma to 0x91
// LANG2): keys that few keyboards have but every keyboard can be told to send.
constexpr uint8_t kFirstInternationalUsage = 0x85;
constexpr uint8_t kLastInternationalUsage = 0x91;

} // namespace

std::vector<PickableKey> PickableKeys(int languageIndex) {
    std::vector<PickableKey> keys;
    for (uint16_t i = 0; i < kAssignableKeyCount; ++i)
        if (KeyCode code = KeyCodeFromAssignable(i))
            keys.push_back({code, KeyName(code, languageIndex)});
    for (size_t index = 0; index < KeyInfoTable.size(); ++index) {
        const KeyInfo& row = KeyInfoTable[index];
        if (row.languageKey && row.mappingCode >= kFirstInternationalUsage &&
            row.mappingCode <= kLastInternationalUsage) {
            const KeyCode code = KeyIndexToCode(KeyIndex(index));
            keys.push_back({code, KeyName(code, languageIndex)});
        }
    }
    return keys;
}

KeyPickerDialog::KeyPickerDialog(int languageIndex, QWidget* parent) : QDialog(parent) {
    setObjectName("KeyPicker");
    setWindowTitle(QString::fromStdString(GetText("COMPOSITE_PROMPT_OSK", languageIndex)));
    setStyleSheet(SkinStyleSheet() + QStringLiteral("QDialog { background: #1c1e22; }"));
    auto* layout = new QVBoxLayout(this);
    search_ = new QLineEdit(this);
    search_->setObjectName("KeyPickerSearch");
    search_->setPlaceholderText(
        QString::fromStdString(GetText("KEY_PICKER_SEARCH", languageIndex)));
    search_->setClearButtonEnabled(true);
    list_ = new QListWidget(this);
    list_->setObjectName("KeyPickerList");
    for (const PickableKey& key : PickableKeys(languageIndex)) {
        auto* item = new QListWidgetItem(QString::fromStdString(key.name), list_);
        item->setData(Qt::UserRole, int(key.code));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)
        ->setText(QString::fromStdString(GetText("MACRO_OK", languageIndex)));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QString::fromStdString(GetText("MACRO_CANCLE", languageIndex)));
    layout->addWidget(search_);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(320, 420);

    connect(search_, &QLineEdit::textChanged, this, &KeyPickerDialog::SetFilter);
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (Selected() != kNoKey)
            accept();
    });
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Selected() != kNoKey)
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    SetFilter(QString());
    search_->setFocus();
}

void KeyPickerDialog::SetFilter(const QString& text) {
    const QString wanted = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        const bool shown = item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    list_->setCurrentItem(first);
    if (first)
        list_->scrollToItem(first);
}

KeyCode KeyPickerDialog::Selected() const {
    const QListWidgetItem* item = list_->currentItem();
    return item && !item->isHidden() ? KeyCode(item->data(Qt::UserRole).toInt()) : kNoKey;
}

KeyCode RunKeyPicker(QWidget* parent) {
    KeyPickerDialog picker(GetLanguageIndex(), parent);
    return picker.exec() == QDialog::Accepted ? picker.Selected() : kNoKey;
}

} // namespace qelvar
