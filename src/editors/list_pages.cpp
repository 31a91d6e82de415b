#include "editors/list_pages.h"

#include "editors/composite_ids.h"
#include "model/key_conversions.h"
#include "model/key_description.h"
#include "platform/language_texts.h"
#include "skin/skinned_controls.h"

#include <QComboBox>

namespace qelvar {

ChoiceListPage* ChoiceListPage::Media(SkinnedControls& controls, QObject* parent) {
    return new ChoiceListPage(
        controls, parent, ASSIGN_MEDIA, IDC_MEDIA_LIST, IDC_MEDIA_HINT, "MEDIA_EDIT_TISHI",
        std::size(MediaKeyCodes),
        [](size_t entry, int index) { return KeyName(MediaKeyCodes[entry], index); });
}

ChoiceListPage* ChoiceListPage::Functions(SkinnedControls& controls, QObject* parent) {
    return new ChoiceListPage(
        controls, parent, ASSIGN_FUNCTION, IDC_FUNCTION_LIST, IDC_FUNCTION_HINT, "FUNCTION_TISHI",
        kFunctionKeyCount, [](size_t entry, int index) {
            return GetText("FUNC_KEY_DESC" + std::to_string(entry + 1), index);
        });
}

ChoiceListPage::ChoiceListPage(SkinnedControls& controls, QObject* parent, uint16_t type,
                               int listId, int hintId, const char* hintKey, size_t entries,
                               EntryText text)
    : CompositePage(controls, parent), type_(type), listId_(listId), hintId_(hintId),
      hintKey_(hintKey), entries_(entries), text_(text) {
    StyleDialogLabel(controls_.Widget(hintId_), kLabelPoints);
    if (auto* list = controls_.Get<QComboBox>(listId_)) {
        StyleDialogField(list, kListPoints);
        list->setMaxVisibleItems(int(entries_));
        for (size_t i = 0; i < entries_; ++i)
            list->addItem(QString());
        list->setCurrentIndex(0);
        connect(list, &QComboBox::activated, this, &CompositePage::edited);
    }
}

std::vector<int> ChoiceListPage::ControlIds() const {
    return {listId_, hintId_};
}

void ChoiceListPage::Load(const KeyAssignment& a) {
    auto* list = controls_.Get<QComboBox>(listId_);
    if (!list)
        return;
    keptValue_ = 0;
    if (a.type != type_) {
        list->setCurrentIndex(0);
    } else if (a.value < entries_) {
        list->setCurrentIndex(int(a.value));
    } else {
        keptValue_ = a.value;
        list->setCurrentIndex(-1);
    }
}

KeyAssignment ChoiceListPage::Result() const {
    KeyAssignment a;
    a.type = type_;
    const auto* list = controls_.Get<QComboBox>(listId_);
    const int index = list ? list->currentIndex() : -1;
    a.value = index >= 0 ? uint32_t(index) : keptValue_;
    return a;
}

void ChoiceListPage::ApplyLanguage(int index) {
    SetLabel(hintId_, hintKey_, index);
    if (auto* list = controls_.Get<QComboBox>(listId_))
        for (size_t i = 0; i < entries_; ++i)
            list->setItemText(int(i), QString::fromStdString(text_(i, index)));
}

} // namespace qelvar
