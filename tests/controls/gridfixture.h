// A shown form with the module's grid and an edit beside it, and a log of the grid's events.
#pragma once

#include <string>
#include <vector>

#include "controls/Aligrid.h"
#include "controlsfixture.h"
#include "platform/ui/desktop.h"

// Records the grid's events as short texts with the column first, such as "before 1,2", so that a
// test can compare their order with a plain list. GridFixture builds the grid and an edit in SetUp
// and ties the handlers to its own events object. A test then calls ShowAndFocus, works on the
// grid and reads the log with Take.
class TGridEvents : public TObject {
 public:
  std::vector<std::string> Log;
  // Cells whose value OnValidateEdit refuses.
  std::vector<std::pair<int, int>> Refuse;
  void Note(const char* what, int c, int r) { Log.push_back(std::string(what) + " " + std::to_string(c) + "," + std::to_string(r)); }
  void Before(TObject*, int c, int r) { Note("before", c, r); }
  void After(TObject*, int c, int r) { Note("after", c, r); }
  void Cancel(TObject*, int c, int r) { Note("cancel", c, r); }
  // A cell that is not in Refuse leaves ok as the grid passed it; this handler only turns it to
  // false.
  void Validate(TObject*, int c, int r, bool& ok) {
    Note("validate", c, r);
    for (const auto& cell : Refuse)
      if (cell.first == c && cell.second == r) ok = false;
  }
  void EditButton(TObject*) { Log.push_back("button"); }
  void Combo(TObject*) { Log.push_back("combo"); }
  // SetUp ties no event to this method or to FixedRow, so a test that needs them sets the events
  // itself.
  void FixedCol(TObject*, int c) { Log.push_back("fixedcol " + std::to_string(c)); }
  void FixedRow(TObject*, int r) { Log.push_back("fixedrow " + std::to_string(r)); }
  // Empties the log as it returns it, so each call gives just the events since the one before.
  std::vector<std::string> Take() {
    auto l = Log;
    Log.clear();
    return l;
  }
};

class GridFixture : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    grid = Add<TStringAlignGrid>("Grid1", form, 8, 8, 400, 250);
    grid->SetDefaultRowHeight(20);
    grid->SetDefaultColWidth(60);
    edit = Add<TEdit>("Edit1", form, 8, 300);
    grid->OnBeforeEdit = TCellEvent(&events, &TGridEvents::Before);
    grid->OnAfterEdit = TCellEvent(&events, &TGridEvents::After);
    grid->OnCancelEdit = TCellEvent(&events, &TGridEvents::Cancel);
    grid->OnValidateEdit = TCellEventBool(&events, &TGridEvents::Validate);
    grid->OnEditButtonClick = TNotifyEvent(&events, &TGridEvents::EditButton);
    grid->OnComboBoxClick = TNotifyEvent(&events, &TGridEvents::Combo);
  }
  // The form is shown first, since a control in a hidden window cannot take the focus; the
  // messages this causes are handled before the test goes on.
  void ShowAndFocus() {
    form->Show();
    grid->SetFocus();
    Application->ProcessMessages();
  }
  void Pump() { Application->ProcessMessages(); }
  // The texts of a column, rows from..to.
  std::vector<std::string> Column(int c, int from, int to) const {
    std::vector<std::string> v;
    // Both ends are included; from greater than to gives an empty list.
    for (int r = from; r <= to; ++r) v.push_back(grid->Cells(c, r));
    return v;
  }

  TStringAlignGrid* grid = nullptr;
  TEdit* edit = nullptr;
  TGridEvents events;
};

using Texts = std::vector<std::string>;
