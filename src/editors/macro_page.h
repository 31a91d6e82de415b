// The macro page: the dialog's own copies of the macros (created, renamed and deleted here),
// the selected macro's actions (edited row by row or recorded from the keyboard), its repeat
// count, how much of the keyboard's macro memory the macros need, and the macro the key will
// play. The rules live in EditorMacroList, ActionList and MacroRecorder; the page shows them
// and forwards the user's actions.
#pragma once

#include "editors/composite_page.h"
#include "editors/editor_macro_list.h"
#include "editors/macro_recorder.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace qelvar {

class ActionCellEditors;
class CompositeHost;
class KeyboardCapture;

class MacroPage final : public CompositePage {
    Q_OBJECT

public:
    // The page records through the dialog's keyboard grab, `capture`.
    MacroPage(SkinnedControls& controls, CompositeHost& host, KeyboardCapture& capture,
              QObject* parent);
    ~MacroPage() override;

    std::vector<int> ControlIds() const override;
    // The macro a macro assignment plays is selected; otherwise (or when it no longer exists)
    // the first macro.
    void Load(const KeyAssignment& assignment) override;
    // ASSIGN_MACRO with the selected macro's id and the repeat count in aux; ASSIGN_DEFAULT
    // when there is no macro to play.
    KeyAssignment Result() const override;
    void ApplyLanguage(int languageIndex) override;

    // As the dialog opens: copies of the profile's macros, none selected, and the record-pauses
    // switch read from the settings.
    void Open(std::vector<MacroRecord> macros);
    const EditorMacroList& List() const { return list_; }
    // The selected macro's position, -1 for none.
    int Selected() const { return list_.Selected(); }
    void Select(int position);
    // The repeat count field, 1..255.
    int Cycles() const;

    // Recording: the record button, and the stops the dialog makes (Apply, another page,
    // closing). Stopping always gives the keyboard back.
    void ToggleRecording();
    void StopRecording();
    bool Recording() const { return recorder_.Running(); }
    // Ends an edit of a cell of the action list, keeping what was typed or chosen.
    void EndCellEdit();

    // The macro part of Apply; the caller holds the configuration lock. When the block of
    // macros cannot be built, nothing is stored and the page keeps its edits.
    MacroStoreResult Store(ProfileImage& image);
    // How Store builds the block (tests make it fail).
    void SetBlockBuilder(MacroBlockBuilder builder) { buildBlock_ = std::move(builder); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectControls();
    void SetUpActionList();
    // The user's actions.
    void AddMacro();
    void DeleteMacro();
    void Rename(const QString& text);
    void CyclesEdited();
    void ToggleRecordDelays();
    void DeleteRow();
    void ClearRows();
    void MoveRow(RowMove move);
    void EditCell(QTreeWidgetItem* item, int column);
    void PauseTyped(int row, const QString& text);
    void Recorded(const KeyEventData& event);

    // What the controls show.
    void ShowMacroNames();
    void ShowSelectedMacro();
    void ShowRowChange(const ActionListChange& change);
    void FillRow(QTreeWidgetItem& item, const MacroAction& action) const;
    // A key's name, read from the language file once for all the rows shown.
    const QString& KeyNameOf(uint16_t keyCode) const;
    void ShowRowSelection();
    void ShowRecording();
    void ShowCapacity();
    void EnableControls();
    void MarkEdited();

    // Messages and questions, with the keyboard given back while they stand.
    void Tell(const std::string& text);
    bool Ask(const std::string& text);

    QTreeWidget* ActionView() const;

    CompositeHost& host_;
    KeyboardCapture& capture_;
    EditorMacroList list_;
    SteadyMillisecondClock clock_;
    MacroRecorder recorder_;
    ActionCellEditors* cellEditors_ = nullptr;
    MacroBlockBuilder buildBlock_ = BuildMacroBlock;
    int languageIndex_ = 0;
    mutable std::map<uint16_t, QString> keyNames_;
    bool recordedBefore_ = false; // the record button says "record" again after a recording
};

} // namespace qelvar
