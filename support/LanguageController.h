// LanguageController: language files (.Lng) and the component that applies them.
//
// A language file is an XML document in the installation's MultiLanguage folder, one
// subfolder per language (CHS for code page 936, CHT for 950, ENG for 437), named after a
// window class or a message section. The root element's attributes apply to the window
// itself; the first element named like a component ("//Name") applies to that component;
// each attribute name is a property path and its value the text to set:
//
//   Caption, Hint, Font.Name        a property, or one reached through class properties
//   Items_2, Lines_0                line 2 (0) of a string list property
//   Columns_1.Caption               column 1 of a list view (a collection item)
//   Items_3.Caption, Items_4.Text   item 3 of a list view, node 4 of a tree view
//
// An index above MaxLangListIndex is refused (nothing is set), so that a file cannot make a
// list grow without bound. A path that does not fit the component changes nothing and
// reports nothing. A message is the attribute Msg of the element named after its key.
//
// When no language folder can be had (no installation root, no language word for the code
// page, or no such folder) no language file is read at all: names are never looked up bare
// in the current folder.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/classes/classes.h"
#include "platform/classes/stringlist.h"
#include "platform/com/msxml.h"
#include "platform/rtl/exceptions.h"
#include "support/CodeConverter.h"

KV_DECLARE_EXCEPTION(LanguageControllerError, Exception);

// The highest list or item index a property path may name.
constexpr Integer MaxLangListIndex = 9999;

// "936" CHS, "950" CHT, "437" ENG; empty for any other code page.
AnsiString CodePageToLangFolder(const AnsiString& CodePage);
// Root + "MultiLanguage\" + word + "\" of the client (server) profile; empty when the word is
// empty, the root is empty or the folder does not exist.
AnsiString GetClientLangFolder();
AnsiString GetServerLangFolder();
AnsiString GetLangFolder(bool IsServer);
// The text of the attribute Msg of the element named MsgId in the file; Default when the file
// is missing or unreadable, or holds no such attribute. Never raises.
AnsiString ReadLngMessage(const AnsiString& FileName, const AnsiString& MsgId, const AnsiString& Default);
// ReadLngMessage in the language folder (FileName + ".Lng"); Default when there is no folder.
AnsiString GetLangMessage(bool IsServer, const AnsiString& FileName, const AnsiString& MsgId,
                          const AnsiString& Default);
[[noreturn]] void RaiseLanguageControllerError(const AnsiString& Msg);
// A new document with the file loaded; a failed load leaves it without a root element.
IXMLDOMDocument LoadXMLDocFromFile(const AnsiString& FileName);

// Fired around each component that gets texts, with the element that gives them.
using TLoadComponentEvent = KvEvent<void(TComponent* xComponent, IXMLDOMNode xComponentNode)>;

// A reader for one component and its element.
class ILangRead {
 public:
  virtual ~ILangRead() = default;
  virtual TComponent* GetComponent() const = 0;
  virtual IXMLDOMNode GetComponentNode() const = 0;
  virtual void SetComponent(TComponent* Value) = 0;
  virtual void SetComponentNode(const IXMLDOMNode& Value) = 0;
  // An integer selects the attribute by position, a text by name; other keys select nothing.
  virtual void ReadAttribute(const Variant& Key) = 0;
  virtual void ReadAll() = 0;
};

class TComponentRead : public ILangRead {
 public:
  TComponentRead(TComponent* Component, const IXMLDOMNode& Node) : FComponent(Component), FNode(Node) {}
  TComponent* GetComponent() const override { return FComponent; }
  IXMLDOMNode GetComponentNode() const override { return FNode; }
  void SetComponent(TComponent* Value) override { FComponent = Value; }
  void SetComponentNode(const IXMLDOMNode& Value) override { FNode = Value; }
  void ReadAttribute(const Variant& Key) override;
  void ReadAll() override;

 protected:
  // Applies one attribute: its name is the property path, its text the value.
  virtual void ApplyAttribute(const IXMLDOMNode& Attribute);
  TComponent* FComponent;
  IXMLDOMNode FNode;
};

// Keeps a combo box's selected item across the texts.
class TCustomComboBoxRead : public TComponentRead {
 public:
  using TComponentRead::TComponentRead;
  void ReadAll() override;
};

class TReaderFactory {
 public:
  static std::shared_ptr<ILangRead> CreateReader(TComponent* Component, const IXMLDOMNode& Node);
};

// A document's elements by tag name: the first in document order of each name. Looked up by
// a view of the name too, without a string made for it.
struct TLangNameHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view name) const noexcept { return std::hash<std::u16string_view>()(name); }
};
using TLangElementIndex = std::unordered_map<WideString, IXMLDOMNode, TLangNameHash, std::equal_to<>>;
TLangElementIndex IndexLangElements(const IXMLDOMDocument& Document);

// Applies an open document to a component and everything it owns.
class TLangReader {
 public:
  // Index, when given, is Document's (IndexLangElements), kept with it; without one the
  // document is indexed on the first look-up.
  explicit TLangReader(IXMLDOMDocument Document, std::shared_ptr<const TLangElementIndex> Index = nullptr);
  virtual ~TLangReader();
  virtual void LoadComponent(TComponent* Component);

  // The first element named Name anywhere in the document (what "//Name" selects); empty
  // when none.
  IXMLDOMNode FindComponentNode(const AnsiString& Name) const;
  // Name is in the exclude list (both trimmed, ignoring case).
  bool IsExcluded(const AnsiString& Name) const;
  void SetExcludeControls(TStrings* Strings);
  TStrings* ExcludeControls() const { return FExcludeControls.get(); }
  // Applies Document from now on.
  void SetDocument(IXMLDOMDocument Document);

  TLoadComponentEvent AfterLoadComponent;
  TLoadComponentEvent BeforeLoadComponent;

 protected:
  virtual void DoAfterLoadComponent(TComponent* Component, const IXMLDOMNode& Node);
  virtual void DoBeforeLoadComponent(TComponent* Component, const IXMLDOMNode& Node);

 private:
  void Apply(TComponent* Component, const IXMLDOMNode& Node);
  std::unique_ptr<TStringList> FExcludeControls;
  IXMLDOMDocument FDocument;
  mutable std::shared_ptr<const TLangElementIndex> FIndex;
};

// Opens one language file at a time (Active) and holds the reader that applies it.
class TLanguageController : public TComponent {
  KV_CLASS(TLanguageController, TComponent)

 public:
  explicit TLanguageController(TComponent* AOwner);
  ~TLanguageController() override;
  void Loaded() override;

  // A document with a root element is open.
  bool Active() const;
  // True opens FileName (LanguageControllerError when the name is empty, or with the parser's
  // reason when the file does not parse; the file's name then goes to the alert log
  // "LanguageController"); false closes. While the component is being read, the value is kept for Loaded.
  void SetActive(bool Value);
  const AnsiString& FileName() const { return FFileName; }
  // A new name closes the controller.
  void SetFileName(const AnsiString& Name);
  // The open document, this controller's own: a document kept for other windows (the same
  // unchanged file) is copied first.
  IXMLDOMDocument Document() const;
  TStrings* ExcludeControls() const { return FExcludeControls.get(); }
  // Copies the list (clears it for nil).
  void SetExcludeControls(TStrings* Value);

  // LanguageControllerError "No active LanguageController!" unless a document is open.
  void CheckActive() const;
  TLangReader* ActiveReader() const;

  TNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TLoadComponentEvent BeforeLoadComponent, AfterLoadComponent;

 protected:
  virtual void DoAfterClose();
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  virtual void DoBeforeOpen();
  virtual void DoAfterLoadComponent(TComponent* Component, const IXMLDOMNode& Node);
  virtual void DoBeforeLoadComponent(TComponent* Component, const IXMLDOMNode& Node);
  void CloseDocument();
  void CreateReader();
  void ExcludeControlsChanged(TObject* Sender);
  // Replaces a kept document by a copy of this controller's own, for the reader too.
  void UseOwnCopy() const;

 private:
  void Open();
  void Close();
  AnsiString FFileName;
  mutable IXMLDOMDocument FDocument;
  // The kept document's index while FDocument is the document kept for every controller that
  // opens the file; null while FDocument is this controller's own.
  mutable std::shared_ptr<const TLangElementIndex> FKeptIndex;
  std::unique_ptr<TStringList> FExcludeControls;
  std::unique_ptr<TLangReader> FReader;
  bool FStreamedActive = false;
};

// The controller of a window: its file is a package name in the language folder of the
// client (or server) profile.
class TKvLangController : public TLanguageController {
  KV_CLASS(TKvLangController, TLanguageController)

 public:
  explicit TKvLangController(TComponent* AOwner);
  ~TKvLangController() override;

  TDesignType DesignType() const { return FDesignType; }
  void SetDesignType(TDesignType Value) { FDesignType = Value; }
  const AnsiString& LangPackageName() const { return FLangPackageName; }
  // A new name sets FileName to the language folder + name + ".Lng" (empty without a folder).
  void SetLangPackageName(const AnsiString& Value);
  // The files the window applied at its last showing, in order (published read-only and not
  // stored, so that a host can tell which texts a window shows).
  TStrings* AppliedFiles() const { return FAppliedFiles.get(); }

 private:
  TDesignType FDesignType = dtClient;
  AnsiString FLangPackageName;
  // The language folder's name, read from the profile once per design type (as the converter
  // reads the code pages once): a window loads one file per class of its chain on every
  // showing. Whether the folder exists is asked for each new name.
  std::map<TDesignType, AnsiString> FFolders;
  std::unique_ptr<TStringList> FAppliedFiles = std::make_unique<TStringList>();
};
