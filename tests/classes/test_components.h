// Small component classes for the object-model, filer and form-description tests.
#pragma once

#include <string>
#include <vector>

#include "platform/classes/classes.h"
#include "platform/classes/compref.h"
#include "platform/classes/filer.h"
#include "platform/classes/typinfo.h"

enum TTestAlign { alxNone, alxLeft, alxRight, alxClient };
KV_ENUM(TTestAlign, alxNone, alxLeft, alxRight, alxClient)

// A second enumeration with identifiers of the same spelling in another order: each type
// has its own identifiers.
enum class TOtherAlign { alxRight, alxLeft };
KV_ENUM(TOtherAlign, alxRight, alxLeft)

enum TTestStyle { tsBold, tsItalic, tsUnderline, tsStrikeOut };
KV_ENUM(TTestStyle, tsBold, tsItalic, tsUnderline, tsStrikeOut)
using TTestStyles = TSet<TTestStyle>;
KV_SET(TTestStyles)

using TCharEvent = KvEvent<void(TObject* Sender, char& Key)>;
KV_EVENT_TYPE(TCharEvent)

// What the components saw, in order (Loaded calls, states seen by setters).
std::vector<std::string>& TestLog();

class TTestFont : public TPersistent {
  KV_CLASS(TTestFont, TPersistent)
 public:
  TTestFont() = default;
  void Assign(TPersistent* source) override;
  AnsiString FName = "Arial";
  Integer FColor = 0;
  Byte FCharset = 1;
  TTestStyles FStyle;
  Integer FSize = 9;
};

class TTestItem : public TCollectionItem {
  KV_CLASS(TTestItem, TCollectionItem)
 public:
  explicit TTestItem(TCollection* c) : TCollectionItem(c) {}
  void Assign(TPersistent* source) override;
  AnsiString FCaption;
  Integer FWidth = 50;
};

class TTestControl : public TComponent {
  KV_CLASS(TTestControl, TComponent)
 public:
  explicit TTestControl(TComponent* AOwner);
  ~TTestControl() override;

  AnsiString GetCaption() const { return FCaption; }
  void SetCaption(const AnsiString& v);
  TTestFont* GetFont() const { return FFont; }
  void SetFont(TTestFont* v) { FFont->Assign(v); }
  TCollection* GetItems() const { return FItems; }
  void SetItems(TCollection* v) { FItems->Assign(v); }
  TTestControl* GetBuddy() const { return FBuddy; }
  void SetBuddy(TTestControl* v);

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* v) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Loaded() override;
  void Notification(TComponent* c, TOperation op) override;
  void DefineProperties(TFiler* filer) override;

  AnsiString FCaption;
  Integer FLeft = 0;
  Integer FWidth = 64;
  TTestAlign FAlign = alxNone;
  TOtherAlign FOther = TOtherAlign::alxRight;
  TTestStyles FStyles;
  bool FEnabled = true;
  double FRatio = 0;
  float FScale = 0;
  TDateTime FStamp = 0;
  Int64 FBig = 0;
  WideString FWide;
  Variant FData;
  Integer FColor = static_cast<Integer>(0x80000005);  // clWindow
  Smallint FCursor = 0;
  char FAccel = 0;
  TTestFont* FFont;
  TCollection* FItems;
  KvComponentRef<TTestControl> FBuddy{this};
  TComponent* FParent = nullptr;
  AnsiString FExtra;  // stored through DefineProperties
  std::string FBlob;  // stored as binary data
  TNotifyEvent OnClick;
  TCharEvent OnKey;
  // The states the component had while its Caption was set.
  bool CaptionSetWhileLoading = false;
  bool CaptionSetWhileReading = false;
};

// A control class that publishes Width again with another default, and adds one property.
class TTestButton : public TTestControl {
  KV_CLASS(TTestButton, TTestControl)
 public:
  explicit TTestButton(TComponent* AOwner) : TTestControl(AOwner) { FWidth = 75; }
  bool FDefault = false;
};

// A form-like root: it writes its owned components that have it (or nobody) as parent, and
// publishes handlers that form descriptions bind to.
class TTestForm : public TComponent {
  KV_CLASS(TTestForm, TComponent)
 public:
  explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) {}
  ~TTestForm() override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Loaded() override;

  void ButtonClick(TObject* sender) { Clicks.push_back(sender); }
  void OtherClick(TObject* sender) { Others.push_back(sender); }
  void KeyPress(TObject* sender, char& key) { key = static_cast<char>(key - 'a' + 'A'); }

  AnsiString FTitle;
  std::vector<TObject*> Clicks;
  std::vector<TObject*> Others;
};

// Two form classes whose descriptions are applied one after the other.
class TTestBaseForm : public TTestForm {
  KV_CLASS(TTestBaseForm, TTestForm)
 public:
  explicit TTestBaseForm(TComponent* AOwner) : TTestForm(AOwner) {}
};

class TTestDerivedForm : public TTestBaseForm {
  KV_CLASS(TTestDerivedForm, TTestBaseForm)
 public:
  explicit TTestDerivedForm(TComponent* AOwner) : TTestBaseForm(AOwner) {}
};

// Checks every property of the rich test form (the filer and text tests build and
// describe the same form).
void ExpectRichForm(TTestForm* form);

// Bytes of a stream, for byte-exact comparisons.
std::string StreamBytes(TMemoryStream& s);
std::string Hex(const std::string& bytes);
