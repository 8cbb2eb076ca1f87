// TClientDataSet: rows fetched from a provider of the application server, held and edited
// locally.
//
// RemoteServer is the socket connection whose AppServer serves the provider named by
// ProviderName. Open asks the server once (member "AS_GetRecords" with the provider name,
// answered by [[field name, kind "S" string or "M" memo, size]..., [row values]...]) and
// makes one field per column; fields stay across Close and Open when the columns keep their
// names, so handlers attached to them survive a reopening. Edit and Post change the local
// rows only (nothing is applied back to the server).
//
// Fields are the class library's field classes (TStringField, TMemoField); their values,
// data types and OnGetText/OnSetText handlers are kept by the dataset they belong to and
// reached through it (FieldAsString, FieldText, OnGetText ...).
//
// IndexFieldNames (";"-separated) orders the rows; FindKey searches on it and Locate on
// any fields. DisableControls and EnableControls nest.
#pragma once

#include <map>
#include <vector>

#include "platform/classes/db_fields.h"
#include "platform/data/sconnect.h"


enum TFieldType { ftUnknown, ftString, ftMemo };
enum TDataSetState { dsInactive, dsBrowse, dsEdit };

using TFieldGetTextEvent = KvEvent<void(TField* Sender, AnsiString& Text, bool DisplayText)>;
KV_EVENT_TYPE(TFieldGetTextEvent)
using TFieldSetTextEvent = KvEvent<void(TField* Sender, const AnsiString& Text)>;
KV_EVENT_TYPE(TFieldSetTextEvent)

class KV_API TClientDataSet : public TComponent {
  KV_CLASS(TClientDataSet, TComponent)

 public:
  explicit TClientDataSet(TComponent* AOwner);
  ~TClientDataSet() override;

  TSocketConnection* RemoteServer() const { return FRemoteServer; }
  void SetRemoteServer(TSocketConnection* server);
  AnsiString FProviderName;
  AnsiString FIndexName;
  AnsiString FIndexFieldNames;
  void SetIndexFieldNames(const AnsiString& names);

  void Open();
  void Close();
  bool Active() const { return FState != dsInactive; }
  void SetActive(bool value) { value ? Open() : Close(); }
  TDataSetState State() const { return FState; }

  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TField* Fields(int index) const;
  TField* FindField(const AnsiString& name) const;
  // Raises EDatabaseError "<dataset>: Field '<name>' not found".
  TField* FieldByName(const AnsiString& name) const;
  TFieldType FieldDataType(const TField* field) const;
  Variant FieldValue(const TField* field) const;
  AnsiString FieldAsString(const TField* field) const;
  void SetFieldAsString(TField* field, const AnsiString& value);
  // The text shown for the field (through OnGetText when it has one).
  AnsiString FieldText(TField* field) const;
  // Sets the field from an edited text (through OnSetText when it has one).
  void SetFieldText(TField* field, const AnsiString& text);
  TFieldGetTextEvent OnGetText(const TField* field) const;
  void SetOnGetText(TField* field, TFieldGetTextEvent handler);
  TFieldSetTextEvent OnSetText(const TField* field) const;
  void SetOnSetText(TField* field, TFieldSetTextEvent handler);

  int RecordCount() const { return static_cast<int>(FRows.size()); }
  int RecNo() const { return FCursor + 1; }
  void First();
  void Next();
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  // Searches the index fields for the values (one per index field, the first ones).
  bool FindKey(const std::vector<Variant>& keys);
  // Searches the named fields (";"-separated) for the values (one value, or an array).
  bool Locate(const AnsiString& keyFields, const Variant& keyValues);

  void Edit();
  void Post();
  void Cancel();

  void DisableControls() { ++FDisableCount; }
  void EnableControls() {
    if (FDisableCount > 0) --FDisableCount;
  }
  bool ControlsDisabled() const { return FDisableCount > 0; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct FieldState {
    TFieldType Type = ftString;
    TFieldGetTextEvent GetText;
    TFieldSetTextEvent SetText;
  };
  int FieldIndex(const TField* field) const;
  std::vector<int> FieldIndexes(const AnsiString& names) const;
  void SortOnIndex();
  void CheckActive() const;
  bool MatchRow(std::size_t row, const std::vector<int>& cols, const std::vector<Variant>& keys) const;
  // Moves to the first row matching the keys on the columns; false (cursor kept) when none.
  bool Seek(const std::vector<int>& cols, const std::vector<Variant>& keys);

  TSocketConnection* FRemoteServer = nullptr;
  TDataSetState FState = dsInactive;
  std::vector<TField*> FFields;
  std::map<const TField*, FieldState> FFieldStates;
  std::vector<std::vector<Variant>> FRows;
  std::vector<Variant> FEditBuffer;
  int FCursor = -1;
  bool FEof = true;
  bool FBof = true;
  int FDisableCount = 0;
};
