// The filer: TReader and TWriter over the class library's binary value stream.
//
// A component stream starts with the signature "TPF0". Each component is: an optional
// prefix byte 0xF0 | flags (ffInherited 1, ffChildPos 2, ffInline 4) followed, with
// ffChildPos, by an integer value; the class name and the component name as short strings
// (one length byte, then the bytes); its properties, each a short-string name and a value;
// vaNull; its children as components; vaNull.
//
// A value is one value-kind byte and its data, little-endian:
//   vaNull 0 (end of list)   vaList 1 (values up to vaNull)   vaInt8 2 (1 byte)
//   vaInt16 3 (2)   vaInt32 4 (4)   vaExtended 5 (10-byte extended)   vaString 6 (length
//   byte + bytes)   vaIdent 7 (length byte + bytes)   vaFalse 8   vaTrue 9   vaBinary 10
//   (4-byte length + bytes)   vaSet 11 (short strings up to an empty one)   vaLString 12
//   (4-byte length + bytes)   vaNil 13   vaCollection 14 (items up to vaNull; each item an
//   optional integer order, vaList-less properties up to vaNull)   vaSingle 15 (4)
//   vaCurrency 16 (8, the amount times 10000)   vaDate 17 (8-byte double)   vaWString 18
//   (4-byte count of UTF-16 units + units)   vaInt64 19 (8)   vaUTF8String 20 (4-byte
//   length + UTF-8 bytes)
//
// Reading raises EReadError on a value of the wrong kind ("Invalid property value"), a
// missing property ("Property %s does not exist"), a class not registered ("Class %s not
// found", EClassNotFound) or a stream that ends early ("Stream read error"). Errors raised
// while a property is read are reported as "Error reading Name.Prop: <reason>", and every
// read error names the stream position where it was found.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/classes/classes.h"
#include "platform/classes/streams.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/variant.h"

enum TValueType : Byte {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20
};

enum TFilerFlag { ffInherited = 1, ffChildPos = 2, ffInline = 4 };
using TFilerFlags = Byte;

// The signature of a component stream.
inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

using TReaderProc = std::function<void(TReader*)>;
using TWriterProc = std::function<void(TWriter*)>;
using TStreamProc = std::function<void(TStream*)>;

// Encodes and decodes the 10-byte extended format (sign, 15-bit exponent, 64-bit mantissa).
KV_API void ExtendedToBytes(Extended value, Byte out[10]);
KV_API Extended BytesToExtended(const Byte in[10]);

class KV_API TFiler : public TObject {
 public:
  explicit TFiler(TStream* stream);
  ~TFiler() override;

  TStream* Stream() const noexcept { return FStream; }
  TComponent* Root() const noexcept { return FRoot; }
  void SetRoot(TComponent* value) { FRoot = value; }
  TComponent* LookupRoot() const noexcept { return FLookupRoot; }
  // The ancestor whose values a descendant's writer compares against (nullptr: defaults).
  TPersistent* Ancestor() const noexcept { return FAncestor; }
  void SetAncestor(TPersistent* value) { FAncestor = value; }
  bool IgnoreChildren() const noexcept { return FIgnoreChildren; }
  void SetIgnoreChildren(bool value) { FIgnoreChildren = value; }

  // Declares a property that DefineProperties reads and writes itself. hasData tells the
  // writer whether to write it.
  virtual void DefineProperty(const AnsiString& name, const TReaderProc& readData,
                              const TWriterProc& writeData, bool hasData) = 0;
  // The same for raw bytes, stored as vaBinary.
  virtual void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData,
                                    const TStreamProc& writeData, bool hasData) = 0;

 protected:
  TStream* FStream;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
  bool FIgnoreChildren = false;
};

class KV_API TReader : public TFiler {
 public:
  explicit TReader(TStream* stream);
  ~TReader() override;

  // Where the reader is (bytes from the start of the stream).
  Int64 Position() const { return FPosition - (FPeeked ? 1 : 0); }
  TComponent* Owner() const noexcept { return FOwner; }
  void SetOwner(TComponent* value) { FOwner = value; }
  TComponent* Parent() const noexcept { return FParent; }
  void SetParent(TComponent* value) { FParent = value; }

  // Low level.
  void Read(void* buffer, Longint count);
  TValueType ReadValue();
  TValueType NextValue();
  void SkipValue();
  void CheckValue(TValueType value);
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  void ReadSignature();
  void ReadPrefix(TFilerFlags& flags, Integer& childPos);

  // Values (each reads the value-kind byte and checks it).
  Integer ReadInteger();
  Int64 ReadInt64();
  bool ReadBoolean();
  char ReadChar();
  Extended ReadFloat();
  float ReadSingle();
  Currency ReadCurrency();
  TDateTime ReadDate();
  // vaString, vaLString, vaWString and vaUTF8String; wide texts become system-code-page bytes.
  AnsiString ReadString();
  WideString ReadWideString();
  // vaIdent, and vaFalse/vaTrue/vaNil/vaNull as "False", "True", "nil", "Null".
  AnsiString ReadIdent();
  // A raw short string: length byte and bytes, no value kind.
  AnsiString ReadStr();
  Variant ReadVariant();
  // A vaSet's identifiers as bits of the element enumeration.
  Int64 ReadSet(PTypeInfo setType);

  // Components.
  TComponent* ReadComponent(TComponent* component);
  // Reads the stream's root component into root (nullptr: creates it from the class name).
  // Fixes up references, then calls Loaded on every component read, in creation order.
  TComponent* ReadRootComponent(TComponent* root);
  void ReadComponents(TComponent* owner, TComponent* parent,
                      const std::function<void(TComponent*)>& proc);
  // Reads a component's properties and children (TComponent::ReadState calls it).
  void ReadData(TComponent* instance);
  void ReadProperty(TPersistent* instance);
  void ReadCollection(TCollection* collection);

  void DefineProperty(const AnsiString& name, const TReaderProc& readData,
                      const TWriterProc& writeData, bool hasData) override;
  void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData,
                            const TStreamProc& writeData, bool hasData) override;

  // Finds a published method of the root by name (the form's event handlers).
  std::function<void(TReader*, const AnsiString&, const KvMethodRecord*&, bool&)> OnFindMethod;
  // Lets the caller supply or veto the class of a component to create.
  std::function<void(TReader*, const AnsiString&, TClass&)> OnFindComponentClass;

  // Raises EReadError with the message and the current position.
  [[noreturn]] void Error(const AnsiString& message);
  [[noreturn]] void PropValueError();
  [[noreturn]] void PropertyError(const AnsiString& name);

 private:
  struct Fixup {
    TPersistent* Instance;
    PPropInfo Prop;
    AnsiString Name;
  };
  void ReadPropValue(TPersistent* instance, PPropInfo prop);
  void ReadDataInner(TComponent* instance);
  void FixupReferences();
  TComponent* FindRootComponent(const AnsiString& name);
  TClass FindComponentClass(const AnsiString& className);
  Int64 ReadIntegerValue(TValueType kind);
  AnsiString ReadStringOf(TValueType kind);
  const KvMethodRecord* FindMethod(const AnsiString& name);

  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  TMemoryStream* FMemory = nullptr;  // the stream, when it is a plain memory stream
  Int64 FPosition = 0;
  Int64 FStart = 0;
  AnsiString FPropName;  // set while DefineProperties is asked for one property
  std::vector<TComponent*> FLoaded;
  std::vector<TComponent*> FCreated;  // freed again if the read fails
  std::vector<Fixup> FFixups;
  int FDepth = 0;
  bool FPeeked = false;
  TValueType FPeekValue = vaNull;
};

class KV_API TWriter : public TFiler {
 public:
  explicit TWriter(TStream* stream);
  ~TWriter() override;

  void Write(const void* buffer, Longint count);
  void WriteValue(TValueType value);
  void WriteSignature();
  void WritePrefix(TFilerFlags flags, Integer childPos);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }

  // The smallest of vaInt8, vaInt16, vaInt32 that holds the value.
  void WriteInteger(Integer value);
  // vaInt64 only when the value does not fit 32 bits.
  void WriteInteger(Int64 value);
  void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
  void WriteChar(char value);
  void WriteFloat(Extended value);
  void WriteSingle(float value);
  void WriteCurrency(Currency value);
  void WriteDate(TDateTime value);
  // vaString up to 255 bytes, vaLString beyond.
  void WriteString(const AnsiString& value);
  void WriteWideString(const WideString& value);
  void WriteUTF8String(const std::string& value);
  // vaIdent, or vaFalse/vaTrue/vaNil/vaNull for those identifiers.
  void WriteIdent(const AnsiString& ident);
  // A raw short string: one length byte (the text cut to 255 bytes) and the bytes.
  void WriteStr(const AnsiString& value);
  void WriteVariant(const Variant& value);
  void WriteCollection(TCollection* collection);

  // Components.
  void WriteComponent(TComponent* component);
  // Writes "TPF0", the root component and its children.
  void WriteRootComponent(TComponent* root);
  void WriteDescendent(TComponent* root, TComponent* ancestor);
  // Writes a component's header, properties and children (TComponent::WriteState calls it).
  void WriteData(TComponent* instance);
  void WriteProperties(TPersistent* instance);

  void DefineProperty(const AnsiString& name, const TReaderProc& readData,
                      const TWriterProc& writeData, bool hasData) override;
  void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData,
                            const TStreamProc& writeData, bool hasData) override;

 private:
  void WritePropName(const AnsiString& name);
  void WriteProperty(TPersistent* instance, PPropInfo prop);
  AnsiString ComponentReference(TComponent* component);

  AnsiString FPropPath;
};

// ---------------------------------------------------------------------------------------
// Whole components to and from streams (the class library's TStream.ReadComponent and the
// form resource loaders).

// Writes "TPF0" and the component.
KV_API void WriteComponentToStream(TStream* stream, TComponent* instance);
// Reads "TPF0" and a component; into instance, or a new component of the stream's class
// when instance is nullptr (freed again if the read fails).
KV_API TComponent* ReadComponentFromStream(TStream* stream, TComponent* instance);
// Inherited forms read several descriptions into one root; while a list is set, readers
// add the components they read to it instead of calling Loaded, and the caller calls Loaded
// once on each after the last description (resources.h: InitInheritedComponent).
KV_API void KvBeginGlobalLoading(std::vector<TComponent*>* list);
KV_API void KvEndGlobalLoading();
KV_API std::vector<TComponent*>* KvGlobalLoading();
// Reads a binary component stream (with signature) or a text form description (detected
// by its content) into instance.
KV_API TComponent* ReadComponentData(std::string_view data, TComponent* instance);
