// CodeConverter: TCodeConverter, the component that converts one window's texts and the
// values it exchanges between the GB2312 and BIG5 code pages.
//
// The windows are designed with Simplified Chinese texts (GB2312). From the code pages of
// the client profile the converter derives two modes: UIConvertMode for the design texts
// and fonts, DBConvertMode for database values (0 none, 1 BIG5 to GB2312, 2 GB2312 to
// BIG5, 4 fonts and owner-draw styles for a GB2312 interface on a BIG5 system). The texts go
// through the suite's conversion library (TTranslator), which exists while either mode is
// not 0.
//
// ConvertForm converts a whole window once: the form's caption and hint, the screen's
// fonts, then for every component the per-property rules (fonts, captions, hints, item
// lists, lines, owner-draw styles, status panels) and the first class rule that matches it.
// The class rules sit in one ordered table (KvCodeConverterRules); a unit that adds
// controls registers the rules for its classes there (RegisterCodeConverterRule), placing a
// class before its ancestors' rules where both would match.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/classes.h"
#include "platform/ui/dialogs.h"
#include "support/TranslatorU.h"

class TFont;
class TCustomForm;

// Which profile the code pages and the language folder come from.
enum TDesignType : Byte { dtClient, dtServer };
KV_ENUM(TDesignType, dtClient, dtServer)

class TCodeConverter : public TComponent {
  KV_CLASS(TCodeConverter, TComponent)

 public:
  explicit TCodeConverter(TComponent* AOwner);
  ~TCodeConverter() override;

  // Reads the code pages and modes from the profile DesignType names (client or server).
  void LoadCodePages();

  TTranslator* Translator() const { return FTranslator.get(); }
  const AnsiString& SystemCodePage() const { return FSystemCodePage; }
  const AnsiString& UICodePage() const { return FUICodePage; }
  const AnsiString& DBCodePage() const { return FDBCodePage; }
  Byte UIConvertMode() const { return FUIConvertMode; }
  Byte DBConvertMode() const { return FDBConvertMode; }
  TDesignType DesignType() const { return FDesignType; }
  // Kept for the form description; the code pages were read when the converter was made.
  void SetDesignType(TDesignType value) { FDesignType = value; }

  // Values. Kind: 0 none, 1 BIG5 to GB2312, 2 GB2312 to BIG5, any other converts no text.
  // The argument is never changed; texts come back as narrow texts (numbers and dates as
  // their text).
  Variant ConvertValue(Byte Kind, const Variant& V) const;
  Variant ConvertVarArray(Byte Kind, const Variant& A) const;
  // Database value to the display code page (failures pass to the caller).
  Variant ConvertFromDB(const Variant& V) const;
  // Display value to the database code page (a failure answers an unchanged copy).
  Variant ConvertToDB(const Variant& V) const;
  // Design text to the display code page (failures pass to the caller).
  Variant ConvertToUI(const Variant& V) const;
  // Display text back to the design code page (a failure answers an unchanged copy).
  Variant ConvertFromUI(const Variant& V) const;
  // One text through the library; the empty text, or no library, answers the text itself.
  AnsiString GbToBig5(const AnsiString& S) const;
  AnsiString Big5ToGb(const AnsiString& S) const;
  // The text converted as Kind asks (1 and 2); any other kind answers it unchanged.
  AnsiString ConvertText(Byte Kind, const AnsiString& S) const;

  // The whole window, in place; nothing when UIConvertMode is 0.
  void ConvertForm(TCustomForm* Form);
  // Per-property converters; each does nothing when the component lacks the property.
  void ConvertCaption(TComponent* Component, Byte Kind) const;
  void ConvertHint(TComponent* Component, Byte Kind) const;
  void ConvertFont(TComponent* Component, Byte Kind) const;
  void ConvertTitleFont(TComponent* Component, Byte Kind) const;
  void ConvertItems(TComponent* Component, Byte Kind) const;
  void ConvertLines(TComponent* Component, Byte Kind) const;
  void ConvertStyle(TComponent* Component, Byte Kind) const;
  void ConvertPanels(TComponent* Component, Byte Kind) const;
  // The form's caption to BIG5 on a BIG5 system, whatever the mode.
  void ConvertFormCaption(TCustomForm* Form) const;
  // Font name and character set for a kind: 0, 1, 4 SimSun/134; 2, 3 SimSun/136.
  static void ApplyFontCharset(Byte Kind, TFont* Font);

  // The standard message dialog with the owner form's caption and a font of the display
  // code page; answers its modal result, 0 for an empty message.
  Integer MessageDialog(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) const;

 private:
  Variant ConvertBack(Byte Mode, const Variant& V) const;
  std::unique_ptr<TTranslator> FTranslator;
  AnsiString FSystemCodePage = "936";
  AnsiString FUICodePage = "936";
  AnsiString FDBCodePage = "936";
  Byte FUIConvertMode = 0;
  Byte FDBConvertMode = 0;
  TDesignType FDesignType = dtClient;
};

// True when PropName is not empty, the component publishes it and the name of its type
// equals TypeName ignoring case.
bool PropIsOfType(TObject* Component, const AnsiString& PropName, const AnsiString& TypeName);

// One class rule of ConvertForm: what is converted on a component of Class (descendants
// included) with the kind K. Rules whose Kinds12Only is set do nothing unless K is 1 or 2.
struct KvCodeConverterRule {
  TClass Class = nullptr;
  bool Kinds12Only = true;
  std::function<void(const TCodeConverter& Converter, TComponent* Component, Byte K)> Apply;
};

// The class rules in the order they are tried; the first whose class the component
// belongs to applies.
const std::vector<KvCodeConverterRule>& KvCodeConverterRules();
// Adds a rule: before the rule of Before when given (a class must come before its
// ancestors), else at the end.
void RegisterCodeConverterRule(KvCodeConverterRule Rule, TClass Before = nullptr);
// Removes the rule of a class (a unit that goes away takes its rules along).
void UnregisterCodeConverterRule(TClass Class);

// The list-view texts of a list view: each column caption, then the item captions (column
// 0) or sub-item c - 1 of the items that have it (column c). Shared with the controls that
// hold a list view.
void ConvertListViewTexts(const TCodeConverter& Converter, class TCustomListView* ListView, Byte K);
