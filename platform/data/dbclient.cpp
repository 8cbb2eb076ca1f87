// TClientDataSet.
#include "platform/data/dbclient.h"

#include <algorithm>

#include "platform/classes/typinfo.h"
#include "platform/com/comobj.h"
#include "platform/rtl/sysutils.h"


// Fetches a table from a remote provider in one call and keeps it in memory for browsing, sorting,
// searching and editing. Open turns the packet into field objects and rows, and column c of each
// row belongs to the field at position c of FFields, a pairing that the value access, the sort and
// the search rely on. Edit copies the current row into a buffer, which reads and writes use until
// Post stores it or Cancel drops it; moving or searching posts first. Types and text handlers sit
// in a side map keyed by field pointer.
KV_IMPLEMENT_CLASS(TClientDataSet) {
  r.Prop("IndexFieldNames", &TClientDataSet::FIndexFieldNames, &TClientDataSet::SetIndexFieldNames);
  r.Prop("IndexName", &TClientDataSet::FIndexName);
  r.Prop("ProviderName", &TClientDataSet::FProviderName);
  r.Prop("RemoteServer", &TClientDataSet::RemoteServer, &TClientDataSet::SetRemoteServer);
}

TClientDataSet::TClientDataSet(TComponent* AOwner) : TComponent(AOwner) {}

// Passing nullptr withdraws the free notification, so the connection does not keep a pointer to a
// destroyed dataset.
TClientDataSet::~TClientDataSet() { SetRemoteServer(nullptr); }

void TClientDataSet::SetRemoteServer(TSocketConnection* server) {
  if (FRemoteServer) FRemoteServer->RemoveFreeNotification(this);
  FRemoteServer = server;
  if (server) server->FreeNotification(this);
}

// Keeps the raw pointers valid when a component dies. Losing the server only clears the link and
// the fetched rows stay; losing a field closes the dataset, because the rows would still hold that
// field's column and no longer line up with FFields.
void TClientDataSet::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FRemoteServer) FRemoteServer = nullptr;
  auto it = std::find(FFields.begin(), FFields.end(), component);
  if (it != FFields.end()) {
    // The state goes first: erasing from FFields invalidates the iterator that supplies the key.
    FFieldStates.erase(*it);
    FFields.erase(it);
    Close();
  }
}

void TClientDataSet::SetIndexFieldNames(const AnsiString& names) {
  FIndexFieldNames = names;
  // On a closed dataset the names are only stored; Open sorts once it has rows.
  if (Active()) SortOnIndex();
}

void TClientDataSet::CheckActive() const {
  if (!Active()) throw EDatabaseError(Name() + ": Cannot perform this operation on a closed dataset");
}

void TClientDataSet::Open() {
  // Opening an open dataset does nothing; fetching fresh rows takes a Close first.
  if (Active()) return;
  if (!FRemoteServer) throw EDatabaseError(Name() + ": Missing remote server");
  if (FProviderName.empty()) throw EDatabaseError(Name() + ": Missing data provider or data packet");
  const Variant server = FRemoteServer->AppServer();
  if (!VarIsDispatch(server)) throw EDatabaseError(Name() + ": The remote server is not connected");
  const Variant packet = OleFunction(server, "AS_GetRecords", {Variant(FProviderName)});
  // High bound minus low bound of 1 means exactly two elements: the field list, then the rows.
  if (!VarIsArray(packet) || VarArrayHighBound(packet, 1) - VarArrayLowBound(packet, 1) != 1)
    throw EDatabaseError(Name() + ": Malformed data packet");
  const Variant defs = packet[VarArrayLowBound(packet, 1)];
  const Variant rows = packet[VarArrayLowBound(packet, 1) + 1];
  if (!VarIsArray(defs) || !VarIsArray(rows)) throw EDatabaseError(Name() + ": Malformed data packet");

  std::vector<TField*> fields;
  for (int i = VarArrayLowBound(defs, 1); i <= VarArrayHighBound(defs, 1); ++i) {
    const Variant d = defs[i];
    // The entries are read at indexes 0, 1 and 2 (name, kind, size), so the high bound must be at
    // least 2.
    if (!VarIsArray(d) || VarArrayHighBound(d, 1) < 2) throw EDatabaseError(Name() + ": Malformed field list");
    const AnsiString name = VarToStr(d[0]);
    const bool memo = VarToStr(d[1]) == "M";
    TField* f = FindField(name);
    // A column that kept its name but changed between string and memo needs another field class.
    // The old field is treated as not found, and the sweep below deletes it along with its
    // handlers.
    if (f && (FieldDataType(f) == ftMemo) != memo) f = nullptr;
    if (!f) {
      f = memo ? static_cast<TField*>(new TMemoField(this)) : new TStringField(this);
      f->FFieldName = name;
      f->FDisplayLabel = name;
      FFieldStates[f].Type = memo ? ftMemo : ftString;
      f->FreeNotification(this);
    }
    // The size is refreshed for reused fields too, since the server may have changed it.
    f->FSize = d[2].AsInteger();
    fields.push_back(f);
  }
  // Fields of columns the packet no longer has go.
  for (TField* old : FFields)
    if (std::find(fields.begin(), fields.end(), old) == fields.end()) {
      FFieldStates.erase(old);
      // The notification is withdrawn before the delete because Notification erases from FFields,
      // the vector this loop is walking.
      old->RemoveFreeNotification(this);
      delete old;
    }
  // From here the fields stand in packet order, whatever their order was before, which matches
  // them to the row values read next.
  FFields = std::move(fields);

  FRows.clear();
  for (int i = VarArrayLowBound(rows, 1); i <= VarArrayHighBound(rows, 1); ++i) {
    const Variant row = rows[i];
    // Each row must be as wide as the field list; FieldValue, the sort and MatchRow index into
    // rows without checking again.
    if (!VarIsArray(row) || VarArrayHighBound(row, 1) - VarArrayLowBound(row, 1) + 1 != FieldCount())
      throw EDatabaseError(Name() + ": Malformed record");
    std::vector<Variant> values;
    for (int c = VarArrayLowBound(row, 1); c <= VarArrayHighBound(row, 1); ++c) values.push_back(row[c]);
    FRows.push_back(std::move(values));
  }
  // The state must change before First, which raises on an inactive dataset.
  FState = dsBrowse;
  SortOnIndex();
  First();
}

// Fields and their handlers stay, so a later Open can reuse them by name. Unposted edits are
// dropped with the buffer.
void TClientDataSet::Close() {
  FState = dsInactive;
  FRows.clear();
  FEditBuffer.clear();
  FCursor = -1;
  FEof = FBof = true;
}

TField* TClientDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FFields[static_cast<std::size_t>(index)];
}

TField* TClientDataSet::FindField(const AnsiString& name) const {
  for (TField* f : FFields)
    if (SameText(f->FFieldName, name)) return f;
  return nullptr;
}

TField* TClientDataSet::FieldByName(const AnsiString& name) const {
  if (TField* f = FindField(name)) return f;
  throw EDatabaseError(Name() + ": Field '" + name + "' not found");
}

int TClientDataSet::FieldIndex(const TField* field) const {
  auto it = std::find(FFields.begin(), FFields.end(), field);
  if (it == FFields.end()) throw EDatabaseError(Name() + ": Field does not belong to this dataset");
  return static_cast<int>(it - FFields.begin());
}

// Answers ftUnknown for a field this dataset does not hold, where FieldIndex would raise.
TFieldType TClientDataSet::FieldDataType(const TField* field) const {
  auto it = FFieldStates.find(field);
  return it == FFieldStates.end() ? ftUnknown : it->second.Type;
}

// While editing, the value comes from the buffer, so unposted changes are visible. Without a
// current row, closed or empty, the answer is Null; a field of another dataset raises even then.
Variant TClientDataSet::FieldValue(const TField* field) const {
  const int c = FieldIndex(field);
  if (FState == dsEdit) return FEditBuffer[static_cast<std::size_t>(c)];
  if (!Active() || FCursor < 0 || FCursor >= RecordCount()) return Null;
  return FRows[static_cast<std::size_t>(FCursor)][static_cast<std::size_t>(c)];
}

AnsiString TClientDataSet::FieldAsString(const TField* field) const { return VarToStr(FieldValue(field)); }

void TClientDataSet::SetFieldAsString(TField* field, const AnsiString& value) {
  const int c = FieldIndex(field);
  if (FState != dsEdit) throw EDatabaseError(Name() + ": Dataset not in edit or insert mode");
  FEditBuffer[static_cast<std::size_t>(c)] = Variant(value);
}

AnsiString TClientDataSet::FieldText(TField* field) const {
  AnsiString text = FieldAsString(field);
  if (auto h = OnGetText(field)) {
    // The handler starts from an empty text and its result stands alone: one that leaves it
    // untouched shows nothing. It can read the stored value through FieldAsString.
    text.clear();
    h(field, text, true);
  }
  return text;
}

// With a handler nothing is stored here; the handler has to call SetFieldAsString itself, which
// requires edit state.
void TClientDataSet::SetFieldText(TField* field, const AnsiString& text) {
  if (auto h = OnSetText(field)) h(field, text);
  else SetFieldAsString(field, text);
}

TFieldGetTextEvent TClientDataSet::OnGetText(const TField* field) const {
  auto it = FFieldStates.find(field);
  return it == FFieldStates.end() ? TFieldGetTextEvent() : it->second.GetText;
}
void TClientDataSet::SetOnGetText(TField* field, TFieldGetTextEvent handler) {
  // Called for its check alone: it raises for a foreign field before operator[] could create a
  // state entry for it.
  FieldIndex(field);
  FFieldStates[field].GetText = handler;
}
TFieldSetTextEvent TClientDataSet::OnSetText(const TField* field) const {
  auto it = FFieldStates.find(field);
  return it == FFieldStates.end() ? TFieldSetTextEvent() : it->second.SetText;
}
void TClientDataSet::SetOnSetText(TField* field, TFieldSetTextEvent handler) {
  FieldIndex(field);
  FFieldStates[field].SetText = handler;
}

void TClientDataSet::First() {
  CheckActive();
  if (FState == dsEdit) Post();
  // An empty dataset has cursor -1, so RecNo gives 0.
  FCursor = RecordCount() > 0 ? 0 : -1;
  FEof = FBof = RecordCount() == 0;
  if (RecordCount()) FBof = true;
}

void TClientDataSet::Next() {
  CheckActive();
  if (FState == dsEdit) Post();
  FBof = false;
  // Eof turns true only on the step past the last row, and the cursor stays there. With three
  // rows, two calls reach index 2 and the third sets Eof, so a loop until Eof visits each row
  // once.
  if (FCursor + 1 < RecordCount()) ++FCursor;
  else FEof = true;
}

// For "Code; Name" (10 characters) the first piece ends at 4, the second runs from 5 to 10 and is
// trimmed, and from = 11 ends the loop. Blank pieces are skipped, so an empty list gives no
// columns; an unknown name raises.
std::vector<int> TClientDataSet::FieldIndexes(const AnsiString& names) const {
  std::vector<int> cols;
  std::size_t from = 0;
  while (from <= names.size()) {
    std::size_t to = names.find(';', from);
    if (to == AnsiString::npos) to = names.size();
    const AnsiString n = Trim(names.substr(from, to - from));
    if (!n.empty()) cols.push_back(FieldIndex(FieldByName(n)));
    from = to + 1;
  }
  return cols;
}

void TClientDataSet::SortOnIndex() {
  if (FIndexFieldNames.empty() || FRows.empty()) return;
  const std::vector<int> cols = FieldIndexes(FIndexFieldNames);
  // Values compare as text, so "10" sorts before "9". The first differing column decides, and rows
  // equal on all columns keep their earlier order.
  std::stable_sort(FRows.begin(), FRows.end(), [&](const auto& a, const auto& b) {
    for (int c : cols) {
      const int r = CompareStr(VarToStr(a[static_cast<std::size_t>(c)]), VarToStr(b[static_cast<std::size_t>(c)]));
      if (r != 0) return r < 0;
    }
    return false;
  });
}

bool TClientDataSet::MatchRow(std::size_t row, const std::vector<int>& cols, const std::vector<Variant>& keys) const {
  // The shorter list limits the comparison: one key against a two-column index tests the first
  // column only. With no keys every row matches.
  for (std::size_t k = 0; k < keys.size() && k < cols.size(); ++k)
    if (VarToStr(FRows[row][static_cast<std::size_t>(cols[k])]) != VarToStr(keys[k])) return false;
  return true;
}

bool TClientDataSet::Seek(const std::vector<int>& cols, const std::vector<Variant>& keys) {
  // A linear scan that does not depend on the sort order; among duplicates the first row in the
  // present order wins.
  for (std::size_t r = 0; r < FRows.size(); ++r)
    if (MatchRow(r, cols, keys)) {
      FCursor = static_cast<int>(r);
      FEof = FBof = false;
      return true;
    }
  return false;
}

bool TClientDataSet::FindKey(const std::vector<Variant>& keys) {
  CheckActive();
  if (FState == dsEdit) Post();
  const std::vector<int> cols = FieldIndexes(FIndexFieldNames);
  if (cols.empty()) throw EDatabaseError(Name() + ": No index currently active");
  // Fewer keys than index columns are allowed and match on the leading ones, unlike Locate, which
  // needs equal counts.
  if (keys.size() > cols.size()) throw EDatabaseError(Name() + ": Too many key values");
  return Seek(cols, keys);
}

bool TClientDataSet::Locate(const AnsiString& keyFields, const Variant& keyValues) {
  CheckActive();
  if (FState == dsEdit) Post();
  const std::vector<int> cols = FieldIndexes(keyFields);
  std::vector<Variant> keys;
  if (VarIsArray(keyValues))
    for (int i = VarArrayLowBound(keyValues, 1); i <= VarArrayHighBound(keyValues, 1); ++i) keys.push_back(keyValues[i]);
  else
    keys.push_back(keyValues);
  if (keys.size() != cols.size()) throw EDatabaseError(Name() + ": Key values do not match the key fields");
  return Seek(cols, keys);
}

void TClientDataSet::Edit() {
  CheckActive();
  if (FState == dsEdit) return;
  if (FCursor < 0 || FCursor >= RecordCount()) throw EDatabaseError(Name() + ": Cannot edit an empty dataset");
  // The buffer is a copy, so Cancel can drop it and leave the row as it was.
  FEditBuffer = FRows[static_cast<std::size_t>(FCursor)];
  FState = dsEdit;
}

void TClientDataSet::Post() {
  if (FState != dsEdit) return;
  // The row is replaced where it stands. Nothing is sorted again, even if an index field changed.
  FRows[static_cast<std::size_t>(FCursor)] = std::move(FEditBuffer);
  FEditBuffer.clear();
  FState = dsBrowse;
}

void TClientDataSet::Cancel() {
  if (FState != dsEdit) return;
  FEditBuffer.clear();
  FState = dsBrowse;
}
