// LanguageController: language folders, messages, the controller and the readers (see
// LanguageController.h).
#include "support/LanguageController.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/keptfiles.h"
#include "platform/os/paths.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "support/LibRTTI.h"
#include "support/LibStrsFields.h"
#include "support/LibStrsLog.h"
#include "support/TrevaloINI.h"

// Applies translated texts from an XML language file to a tree of components. The controller opens
// the file and hands its document to a TLangReader, which finds the element named after each
// component and has a TComponentRead turn that element's attributes into property values. Parsed
// files are shared between controllers and message lookups through KeptLanguageFile, so a shared
// document must not be altered; FKeptIndex is set while a controller holds one, and UseOwnCopy
// swaps it for a private copy before outsiders can reach its nodes. The folder functions choose
// the language folder from the profile's code page.
KV_DEFINE_EXCEPTION(LanguageControllerError);

namespace {
const char* const SCannotFindFile = "Cannot Find File %s!";
const char* const SNoActiveController = "No active LanguageController!";
}  // namespace

// ---------------------------------------------------------------------------------------
// Folders and messages.

AnsiString CodePageToLangFolder(const AnsiString& CodePage) {
  if (CodePage == "936") return "CHS";
  if (CodePage == "950") return "CHT";
  if (CodePage == "437") return "ENG";
  return {};
}

namespace {
// The language folder's name below a profile's root, whether it exists or not; empty without
// a root (a relative "MultiLanguage\..." would be looked up in the current folder) or
// without a language word for the code page.
AnsiString LangFolderName(const AnsiString& root, const AnsiString& uiCodePage) {
  const AnsiString word = CodePageToLangFolder(uiCodePage);
  if (word.empty() || root.empty()) return {};
  // Root D:\App with code page 936 gives D:\App\MultiLanguage\CHS\; the closing backslash lets
  // callers append a file name directly.
  return IncludeTrailingBackslash(root) + "MultiLanguage\\" + word + "\\";
}

AnsiString LangFolderName(bool IsServer) {
  if (IsServer) {
    TTrevaloIniS ini;
    return LangFolderName(ini.ServerPath, ini.UICodePage);
  }
  TTrevaloIniC ini;
  return LangFolderName(ini.ClientPath, ini.UICodePage);
}

AnsiString ExistingFolder(const AnsiString& folder) {
  return !folder.empty() && DirectoryExists(folder) ? folder : AnsiString();
}
}  // namespace

AnsiString GetClientLangFolder() { return ExistingFolder(LangFolderName(false)); }

AnsiString GetServerLangFolder() { return ExistingFolder(LangFolderName(true)); }

AnsiString GetLangFolder(bool IsServer) { return IsServer ? GetServerLangFolder() : GetClientLangFolder(); }

IXMLDOMDocument LoadXMLDocFromFile(const AnsiString& FileName) {
  IXMLDOMDocument doc = CreateDOMDocument();
  doc.setValidateOnParse(false);
  doc.load(FileName);
  return doc;
}

namespace {
// The language files read, kept while their files are unchanged (see platform/os/keptfiles.h):
// each window that starts applies the files of its class chain and reads its texts one
// message at a time, each from the whole file. A kept document is only ever read; a
// controller hands out, or lets its events see, a copy of its own (OwnCopy).
// Its elements are indexed once, with the document.
struct TKeptLangFile {
  IXMLDOMDocument Document;
  std::shared_ptr<const TLangElementIndex> Index;
};

std::shared_ptr<const TKeptLangFile> KeptLanguageFile(const AnsiString& FileName) {
  // One cache serves all callers, so a file within the size limit that is both opened by a
  // controller and read for messages need not be parsed for each.
  static KvKeptFiles<TKeptLangFile> kept(1 << 20, 64);  // larger files are parsed each time
  const std::string native = ResolveNativePath(FileName);
  if (native.empty()) return nullptr;
  kvos::KvReadResult result;
  // The document is parsed from the very bytes the copy is kept for, not read again.
  return kept.At(native, nullptr, result, [&](const std::string& bytes) {
    IXMLDOMDocument doc = CreateDOMDocument();
    doc.setValidateOnParse(false);
    doc.loadBytes(bytes, FileName);
    return TKeptLangFile{doc, std::make_shared<const TLangElementIndex>(IndexLangElements(doc))};
  });
}

IXMLDOMDocument OwnCopy(const IXMLDOMDocument& Document) {
  IXMLDOMDocument copy = CreateDOMDocument();
  copy.setValidateOnParse(false);
  // Going through the XML text gives nodes that share nothing with the kept document, at the cost
  // of a second parse.
  copy.loadXML(Document.xml());
  return copy;
}
}  // namespace

AnsiString ReadLngMessage(const AnsiString& FileName, const AnsiString& MsgId, const AnsiString& Default) {
  if (FileName.empty() || !FileExists(FileName)) return Default;
  IXMLDOMNode node;
  // A failed parse or a MsgId that makes no valid path must not stop the caller, so an exception
  // counts as a message not found.
  try {
    const auto kept = KeptLanguageFile(FileName);
    IXMLDOMElement root = kept ? kept->Document.documentElement() : IXMLDOMElement();
    // MsgId M12 becomes //M12/@Msg: the first such element at any depth that has a Msg attribute.
    if (root) node = root.selectSingleNode(AnsiToWide(Format("//%s/@%s", {MsgId, AnsiString("Msg")})));
  } catch (const std::exception&) {
    node = IXMLDOMNode();
  }
  if (!node) return Default;
  return GetAttrNodeText(node);
}

AnsiString GetLangMessage(bool IsServer, const AnsiString& FileName, const AnsiString& MsgId,
                          const AnsiString& Default) {
  const AnsiString folder = GetLangFolder(IsServer);
  if (folder.empty()) return Default;
  return ReadLngMessage(folder + FileName + ".Lng", MsgId, Default);
}

void RaiseLanguageControllerError(const AnsiString& Msg) { throw LanguageControllerError(Msg); }

// ---------------------------------------------------------------------------------------
// Per-component readers.

void TComponentRead::ReadAll() {
  const IXMLDOMNamedNodeMap attrs = FNode.attributes();
  const int count = attrs.length();
  for (int i = 0; i < count; ++i) ReadAttribute(Variant(i));
}

void TComponentRead::ReadAttribute(const Variant& Key) {
  const IXMLDOMNamedNodeMap attrs = FNode.attributes();
  IXMLDOMNode attr;
  switch (Key.VType()) {
    case varSmallint: case varInteger: case varByte:
      attr = attrs.item(Key.AsInteger());
      break;
    case varString: case varOleStr:
      attr = attrs.getNamedItem(VarToWideStr(Key));
      break;
    default:
      break;
  }
  if (attr) ApplyAttribute(attr);
}

namespace {

// Object as a T when its class is T or one below it: told by the class records, at a fraction
// of a dynamic_cast's cost, for every attribute of every component of a window. T's record
// is looked up once.
template <class T>
T* AsClass(TObject* object) {
  static const TClass cls = T::StaticClass();
  return object && object->InheritsFrom(cls) ? static_cast<T*>(object) : nullptr;
}

// "Name_12" splits into "Name" and 12; the index is -1 without "_" or when what follows the
// first "_" is not a number.
void SplitIndexed(const AnsiString& segment, AnsiString& name, Integer& index) {
  // Items_3 gives Items and 3; Items_x and Items_1_2 give Items and -1, since the whole rest must
  // be a number.
  const std::size_t us = segment.find('_');
  if (us == AnsiString::npos) {
    name = segment;
    index = -1;
    return;
  }
  name = ExtractField(segment, "_", 1);
  index = StrToIntDef(segment.substr(us + 1), -1);
  // Items_-5 would parse as -5; folding it to -1 leaves callers a single value for no index.
  if (index < -1) index = -1;
}

}  // namespace

// Treats the attribute's name as a path from the component: the loop moves target along the
// leading segments, and the code after it sets the text there. On a list view with enough columns,
// Columns_2.Caption first moves target to column 2 and then sets its Caption, while a plain
// Caption skips the loop.
void TComponentRead::ApplyAttribute(const IXMLDOMNode& Attribute) {
  AnsiString path = WideToAnsi(Attribute.nodeName());
  const AnsiString text = GetAttrNodeText(Attribute);
  TObject* target = FComponent;
  AnsiString last;
  if (path.find('.') == AnsiString::npos) {
    last = path;
  } else {
    while (true) {
      const std::size_t dot = path.find('.');
      const AnsiString segment = Trim(path.substr(0, dot));
      path = dot == AnsiString::npos ? AnsiString() : path.substr(dot + 1);
      // Nothing but blanks after this segment makes it the last one, so "Hint." reads as Hint.
      if (Trim(path).empty()) {
        last = segment;
        break;
      }
      // A segment without an index names a property that holds an object, such as Font in
      // Font.Name; when there is no such object the attribute is dropped.
      if (segment.find('_') == AnsiString::npos) {
        target = GetClassPropByName(target, segment);
        if (!target) return;
        continue;
      }
      AnsiString name;
      Integer index;
      SplitIndexed(segment, name, index);
      if (index > MaxLangListIndex) return;
      if (index == -1 || (!SameText(name, "Items") && !SameText(name, "Columns"))) {
        last = name;
        break;
      }
      // Items_2 and Columns_2 step to an element according to what target is: a collection by
      // position, a list view by which of the two names is given, a tree view for Items only. The
      // count is checked before each access because the file may name more entries than the window
      // has.
      if (auto* collection = AsClass<TCollection>(target)) {
        if (index < collection->Count()) target = collection->Items(index);
      } else if (auto* lv = AsClass<TCustomListView>(target)) {
        if (SameText(name, "Columns")) {
          if (index < lv->Columns()->Count()) target = lv->Columns()->Items(index);
        } else if (index < lv->Items()->Count()) {
          target = lv->Items()->Item(index);
        }
      } else if (AsClass<TListItems>(target)) {
        // A list view's item list: the target stays.
      } else if (auto* tv = AsClass<TTreeView>(target)) {
        if (SameText(name, "Items") && index < tv->Items()->Count()) target = tv->Items()->Item(index);
      } else {
        target = GetClassPropByName(target, name);
        if (!target) return;
      }
    }
  }

  AnsiString name;
  Integer index;
  SplitIndexed(last, name, index);
  // An index this large is refused before the padding loop below could add that many lines.
  if (index > MaxLangListIndex) return;
  // Items_2 on a combo box has not moved target yet, so this steps from the component to its Items
  // list. After Items.Strings_2 the walk has already reached the list, and only the index is still
  // needed.
  if (target == FComponent && index >= 0) target = GetClassPropByName(FComponent, name);
  if (!target) return;

  if (auto* strings = AsClass<TStrings>(target)) {
    if (index < 0) return;
    // With one line present and index 3, three empty lines are added so that Put finds position 3.
    while (strings->Count() <= index) {
      const int before = strings->Count();
      strings->Add("");
      if (strings->Count() <= before) return;  // a list that does not grow by empty lines
    }
    strings->Put(index, text);
  } else if (auto* item = AsClass<TListItem>(target)) {
    if (SameText(name, "Caption")) item->SetCaption(text);
    else TrySetPropByPath(item, name, Variant(text));
  } else if (auto* node = AsClass<TTreeNode>(target)) {
    if (SameText(name, "Text")) node->SetText(text);
    else TrySetPropByPath(node, name, Variant(text));
  } else {
    TrySetPropByPath(target, name, Variant(text));
  }
}

void TCustomComboBoxRead::ReadAll() {
  auto* combo = AsClass<TCustomComboBox>(FComponent);
  // Rewriting the lines can disturb the selection, so it is taken before and put back after; an
  // ItemIndex attribute in the file therefore has no lasting effect.
  const Integer index = combo ? combo->ItemIndex() : -1;
  TComponentRead::ReadAll();
  if (combo) combo->SetItemIndex(index);
}

std::shared_ptr<ILangRead> TReaderFactory::CreateReader(TComponent* Component, const IXMLDOMNode& Node) {
  if (AsClass<TCustomComboBox>(Component)) return std::make_shared<TCustomComboBoxRead>(Component, Node);
  return std::make_shared<TComponentRead>(Component, Node);
}

// ---------------------------------------------------------------------------------------
// The document reader.

TLangElementIndex IndexLangElements(const IXMLDOMDocument& Document) {
  // Every element in document order; the first of each name is kept.
  TLangElementIndex index;
  std::vector<IXMLDOMNode> pending;
  if (IXMLDOMElement root = Document ? Document.documentElement() : IXMLDOMElement()) pending.push_back(root);
  while (!pending.empty()) {
    IXMLDOMNode n = pending.back();
    pending.pop_back();
    index.emplace(n.nodeName(), n);
    std::vector<IXMLDOMNode> children;
    for (IXMLDOMNode c = n.firstChild(); c; c = c.nextSibling())
      if (c.nodeType() == NODE_ELEMENT) children.push_back(c);
    // Pushed in reverse so that the first child is on top: for children B and C the stack takes C,
    // then B, and B with all it holds is visited before C. Together with emplace, which leaves an
    // existing name alone, this makes the earliest element win.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return index;
}

TLangReader::TLangReader(IXMLDOMDocument Document, std::shared_ptr<const TLangElementIndex> Index)
    : FExcludeControls(std::make_unique<TStringList>()), FDocument(std::move(Document)), FIndex(std::move(Index)) {}

TLangReader::~TLangReader() = default;

IXMLDOMNode TLangReader::FindComponentNode(const AnsiString& Name) const {
  // A shared document arrives with its index; for a private one it is built at the first lookup
  // and kept, so later components cost one search each.
  if (!FIndex) FIndex = std::make_shared<const TLangElementIndex>(IndexLangElements(FDocument));
  // A component's name is ASCII, whose units are its bytes in each code page the system uses
  // (936, 950, 437), and short; any other name is converted.
  const bool ascii = std::all_of(Name.begin(), Name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  TLangElementIndex::const_iterator it;
  // Widening up to 64 bytes into a local array spares converting the name; a longer name takes the
  // other branch, so the array cannot overflow.
  if (char16_t units[64]; ascii && Name.size() <= std::size(units)) {
    std::copy(Name.begin(), Name.end(), units);
    it = FIndex->find(std::u16string_view(units, Name.size()));
  } else {
    it = FIndex->find(AnsiToWide(Name));
  }
  return it == FIndex->end() ? IXMLDOMNode() : it->second;
}

void TLangReader::SetDocument(IXMLDOMDocument Document) {
  FDocument = std::move(Document);
  // The old index holds nodes of the replaced document, so it goes too, and the next lookup builds
  // a new one.
  FIndex.reset();
}

bool TLangReader::IsExcluded(const AnsiString& Name) const {
  if (FExcludeControls->Count() == 0) return false;
  const AnsiString n = Trim(Name);
  for (int i = 0; i < FExcludeControls->Count(); ++i)
    if (SameText(Trim(FExcludeControls->Get(i)), n)) return true;
  return false;
}

void TLangReader::SetExcludeControls(TStrings* Strings) {
  if (Strings) FExcludeControls->Assign(*Strings);
  else FExcludeControls->Clear();
}

void TLangReader::DoAfterLoadComponent(TComponent* Component, const IXMLDOMNode& Node) {
  if (AfterLoadComponent) AfterLoadComponent(Component, Node);
}

void TLangReader::DoBeforeLoadComponent(TComponent* Component, const IXMLDOMNode& Node) {
  if (BeforeLoadComponent) BeforeLoadComponent(Component, Node);
}

void TLangReader::Apply(TComponent* Component, const IXMLDOMNode& Node) {
  DoBeforeLoadComponent(Component, Node);
  TReaderFactory::CreateReader(Component, Node)->ReadAll();
  DoAfterLoadComponent(Component, Node);
}

void TLangReader::LoadComponent(TComponent* Component) {
  if (!Component) return;
  // A form takes the attributes of the root element whatever that element is called, even when the
  // form's name is excluded. An element bearing the form's own name is applied afterwards, so its
  // values win.
  if (AsClass<TCustomForm>(Component))
    if (IXMLDOMElement root = FDocument ? FDocument.documentElement() : IXMLDOMElement()) Apply(Component, root);
  const AnsiString& name = Component->Name();
  if (!name.empty() && !IsExcluded(name))
    if (IXMLDOMNode node = FindComponentNode(name)) Apply(Component, node);
  // Descends through owned components, not through visual parents. An excluded or unnamed
  // component is skipped itself, yet its own components are still visited.
  for (int i = 0; i < Component->ComponentCount(); ++i) LoadComponent(Component->Components(i));
}

// ---------------------------------------------------------------------------------------
// The controller.

KV_IMPLEMENT_CLASS(TLanguageController) {}

TLanguageController::TLanguageController(TComponent* AOwner)
    : TComponent(AOwner), FExcludeControls(std::make_unique<TStringList>()) {
  // Edits made directly in the list reach an open reader this way, without the property being set
  // again.
  FExcludeControls->OnChange = KvEvent<void(TObject*)>(this, &TLanguageController::ExcludeControlsChanged);
}

TLanguageController::~TLanguageController() {
  // Unhooked first, so that no change event calls into a controller that is being taken apart.
  FExcludeControls->OnChange = nullptr;
  FReader.reset();
  FDocument = IXMLDOMDocument();
}

void TLanguageController::Loaded() {
  TComponent::Loaded();
  // The streamed properties are set by now, the file name included, so the remembered Active can
  // be carried out.
  if (FStreamedActive) SetActive(true);
}

// Derived from the document, not stored: one without a root element counts as closed.
bool TLanguageController::Active() const { return FDocument && FDocument.documentElement(); }

void TLanguageController::SetActive(bool Value) {
  // The file name may still be unread while the component is streamed, so the wish is kept for
  // Loaded.
  if (ComponentState().Contains(csLoading)) {
    FStreamedActive = Value;
    return;
  }
  if (Value == Active()) return;
  if (Value) Open();
  else Close();
}

void TLanguageController::Open() {
  DoBeforeOpen();
  // The previous document goes before the new file is tried, so a failed open does not leave the
  // old language in use.
  CloseDocument();
  if (FFileName.empty()) RaiseLanguageControllerError(Format(SCannotFindFile, {FFileName}));
  // A file that does not parse is read again, for its reason and its document.
  auto kept = KeptLanguageFile(FFileName);
  if (kept && kept->Document.parseError().errorCode() != 0) kept.reset();
  FDocument = kept ? kept->Document : LoadXMLDocFromFile(FFileName);
  // A set FKeptIndex marks FDocument as shared; it stays null for a file loaded directly, which is
  // private already.
  if (kept) FKeptIndex = kept->Index;
  if (FDocument.parseError().errorCode() != 0) {
    // The message is the parser's reason; the log keeps which file gave it.
    const AnsiString reason = WideToAnsi(FDocument.parseError().reason());
    WriteAlertLog("LanguageController", FFileName + ": " + reason, "D");
    RaiseLanguageControllerError(reason);
  }
  // The events see the nodes of this controller's own document.
  if (FKeptIndex && (BeforeLoadComponent || AfterLoadComponent)) UseOwnCopy();
  // Comes after a possible UseOwnCopy, because the reader takes over the document and index as
  // they stand now.
  CreateReader();
  DoAfterOpen();
}

void TLanguageController::Close() {
  DoBeforeClose();
  CloseDocument();
  DoAfterClose();
}

void TLanguageController::SetFileName(const AnsiString& Name) {
  if (Name == FFileName) return;
  FFileName = Name;
  // A new name closes an open file and does not open the new one; Active has to be set again for
  // that.
  SetActive(false);
}

void TLanguageController::SetExcludeControls(TStrings* Value) {
  if (Value) FExcludeControls->Assign(*Value);
  else FExcludeControls->Clear();
}

void TLanguageController::ExcludeControlsChanged(TObject* /*Sender*/) {
  if (FReader) FReader->SetExcludeControls(FExcludeControls.get());
}

void TLanguageController::CheckActive() const {
  if (!Active()) RaiseLanguageControllerError(SNoActiveController);
}

TLangReader* TLanguageController::ActiveReader() const {
  CheckActive();
  return FReader.get();
}

IXMLDOMDocument TLanguageController::Document() const {
  // The caller may change what it gets, so a shared document is swapped for a private one first.
  if (FKeptIndex) UseOwnCopy();
  return FDocument;
}

void TLanguageController::UseOwnCopy() const {
  FDocument = OwnCopy(FDocument);
  FKeptIndex.reset();
  // The reader must follow, or it would go on finding nodes of the shared document.
  if (FReader) FReader->SetDocument(FDocument);
}

void TLanguageController::CloseDocument() {
  FDocument = IXMLDOMDocument();
  FKeptIndex.reset();
  FReader.reset();
}

void TLanguageController::CreateReader() {
  FReader = std::make_unique<TLangReader>(FDocument, FKeptIndex);
  FReader->SetExcludeControls(FExcludeControls.get());
  // The handlers are copied here, so one assigned later takes effect at the next open.
  FReader->BeforeLoadComponent = BeforeLoadComponent;
  FReader->AfterLoadComponent = AfterLoadComponent;
}

void TLanguageController::DoAfterClose() {
  if (AfterClose) AfterClose(this);
}
void TLanguageController::DoAfterOpen() {
  if (AfterOpen) AfterOpen(this);
}
void TLanguageController::DoBeforeClose() {
  if (BeforeClose) BeforeClose(this);
}
void TLanguageController::DoBeforeOpen() {
  if (BeforeOpen) BeforeOpen(this);
}
void TLanguageController::DoAfterLoadComponent(TComponent* Component, const IXMLDOMNode& Node) {
  if (AfterLoadComponent) AfterLoadComponent(Component, Node);
}
void TLanguageController::DoBeforeLoadComponent(TComponent* Component, const IXMLDOMNode& Node) {
  if (BeforeLoadComponent) BeforeLoadComponent(Component, Node);
}

KV_IMPLEMENT_CLASS(TKvLangController) {
  r.Prop("Active", &TLanguageController::Active, &TLanguageController::SetActive).Default(false);
  r.Prop("AfterClose", &TLanguageController::AfterClose);
  r.Prop("AfterOpen", &TLanguageController::AfterOpen);
  r.Prop("BeforeClose", &TLanguageController::BeforeClose);
  r.Prop("BeforeOpen", &TLanguageController::BeforeOpen);
  r.Prop("AfterLoadComponent", &TLanguageController::AfterLoadComponent);
  r.Prop("BeforeLoadComponent", &TLanguageController::BeforeLoadComponent);
  r.Prop("ExcludeControls", &TLanguageController::ExcludeControls, &TLanguageController::SetExcludeControls);
  r.Prop("LangPackageName", &TKvLangController::LangPackageName, &TKvLangController::SetLangPackageName);
  r.Prop("DesignType", &TKvLangController::DesignType, &TKvLangController::SetDesignType).Default(dtClient);
  r.Prop("AppliedFiles", &TKvLangController::AppliedFiles).Stored(false);
}

TKvLangController::TKvLangController(TComponent* AOwner) : TLanguageController(AOwner) { FDesignType = dtClient; }

TKvLangController::~TKvLangController() = default;

void TKvLangController::SetLangPackageName(const AnsiString& Value) {
  if (Value == FLangPackageName) return;
  FLangPackageName = Value;
  // The folder's name is worked out once per DesignType and kept, which spares reading the profile
  // for each package; a later change of the code page there is not picked up for a type already
  // kept.
  auto cached = FFolders.find(FDesignType);
  if (cached == FFolders.end()) cached = FFolders.emplace(FDesignType, LangFolderName(FDesignType == dtServer)).first;
  // Whether the folder exists is asked for every name: it may have been made since.
  const AnsiString folder = ExistingFolder(cached->second);
  SetFileName(folder.empty() ? AnsiString() : folder + Value + ".Lng");
}
