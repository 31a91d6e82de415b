// The multimedia page (one of the 18 media functions) and the function-key page (one of the 11
// keyboard functions): a hint and one list whose position is the assignment's value. The two
// differ only in their list, so one class serves both.
#pragma once

#include "editors/composite_page.h"

#include <string>

namespace qelvar {

class ChoiceListPage final : public CompositePage {
    Q_OBJECT

public:
    // The multimedia page and the function-key page.
    static ChoiceListPage* Media(SkinnedControls& controls, QObject* parent);
    static ChoiceListPage* Functions(SkinnedControls& controls, QObject* parent);

    std::vector<int> ControlIds() const override;
    // An assignment of this page's type selects its value; one whose value the list does not
    // hold selects nothing and keeps the value until the user chooses an entry. Any other
    // assignment selects the first entry.
    void Load(const KeyAssignment& assignment) override;
    KeyAssignment Result() const override;
    void ApplyLanguage(int languageIndex) override;

private:
    using EntryText = std::string (*)(size_t entry, int languageIndex);
    ChoiceListPage(SkinnedControls& controls, QObject* parent, uint16_t type, int listId,
                   int hintId, const char* hintKey, size_t entries, EntryText text);

    uint16_t type_;
    int listId_;
    int hintId_;
    const char* hintKey_;
    size_t entries_;
    EntryText text_;
    uint32_t keptValue_ = 0; // a loaded value outside the list
};

} // namespace qelvar
