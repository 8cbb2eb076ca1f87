// The wire protocol: frames, the Variant encoding over MessagePack, and the TCP stream.
#include "platform/data/wire.h"

// Turns Variants and protocol messages into MessagePack bytes and back, and moves those bytes as
// length-prefixed frames over a non-blocking TCP socket. Encoders write straight into one growing
// string through PackValue. Decoders work in two passes: TreeVisitor builds a bounded tree of
// nodes, then ToVariant, NodeText and Item check its shape and take values out. The tree points
// into the payload, so payload and visitor must outlive the decoding. Payload functions and the
// stream share no state: a caller passes the encoded string to WriteFrame and gives what ReadFrame
// returns to the decoder of that kind.
#define MSGPACK_NO_BOOST 1
#include <msgpack.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>

#include "platform/os/config.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"

// Defined out of line, which gives the class's vtable and type information one home in this unit.
KvWireError::~KvWireError() = default;
const char* KvWireError::ClassName() const noexcept { return "KvWireError"; }
// KvWireIdle derives from KvWireError, so a handler that treats an idle wait differently must come
// before the one for KvWireError.
KvWireIdle::~KvWireIdle() = default;
const char* KvWireIdle::ClassName() const noexcept { return "KvWireIdle"; }

namespace {

// Counts Variant arrays within arrays: nesting levels 0 to 15 are accepted, an array at level 16
// is refused. PackValue and ToVariant use the same limit, so what one side sends is not too deep
// for the other.
constexpr int kMaxVariantNesting = 16;
// Limit on open MessagePack arrays while parsing, 3 * 16 + 8 = 56. It leaves room for the
// message's own arrays and the array headers, which add levels beyond the Variant nesting, and it
// stops deep input before ToVariant recurses over it.
constexpr int kMaxMsgpackDepth = 3 * kMaxVariantNesting + 8;
constexpr int kMaxDims = 64;

// These numbers are the extension type bytes on the wire. Renumbering one breaks the exchange with
// a peer that uses the old values.
enum ExtType : std::int8_t {
  extNull = 1, extSmallint = 2, extByte = 3, extInt64 = 4, extSingle = 5, extCurrency = 6,
  extDate = 7, extNarrow = 8, extWide = 9
};

// Appends the low bytes of v, highest first: v = 0x012C with bytes = 2 gives 01 2C. Higher bits
// are dropped silently, so the caller picks a width that fits.
void PutBE(std::string& out, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Reverse of PutBE. The cast to unsigned char matters: a plain char of FF could be sign-extended
// and would then set the upper bits of the result. The caller checks that p holds enough bytes.
std::uint64_t GetBE(const char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

// What a value is encoded into: the text that is sent, written in place.
struct EncodedBytes {
  // The packer calls write for each piece it produces. The reserved 512 bytes let small messages
  // be built without regrowing the string.
  std::string Bytes;
  EncodedBytes() { Bytes.reserve(512); }
  void write(const char* p, std::size_t n) { Bytes.append(p, n); }
};
using Packer = msgpack::packer<EncodedBytes>;

// The next index of an array walk, the last dimension varying fastest; a bound may be
// anything down to -2^31 or up to 2^31-1, so an index is never moved past its bound.
void NextIndex(std::vector<int>& idx, const std::vector<int>& lo, const std::vector<int>& hi) {
  // Works like an odometer: with bounds 0..1 and 0..2, {0,2} resets the last index to 0 and moves
  // the first, giving {1,0}. After the last element it wraps round to the low bounds without a
  // signal, so callers count elements themselves.
  for (std::size_t d = idx.size(); d-- > 0;) {
    if (idx[d] < hi[d]) {
      ++idx[d];
      return;
    }
    idx[d] = lo[d];
  }
}

// The length passed to pack_ext is that of the body alone; the type byte is not counted in it.
void PackExt(Packer& pk, ExtType type, const std::string& body) {
  pk.pack_ext(body.size(), type);
  pk.pack_ext_body(body.data(), static_cast<std::uint32_t>(body.size()));
}

// Recursive encoder for one value. Deref comes first, so a by-reference argument is written as the
// value it refers to; that it was by reference is recorded separately by KvEncodeCall.
void PackValue(Packer& pk, const Variant& value, int nesting) {
  const Variant& v = value.Deref();
  if (v.IsArray()) {
    if (nesting >= kMaxVariantNesting) throw KvWireError("Variant arrays nested too deeply to send");
    const int dims = VarArrayDimCount(v);
    std::vector<int> lo(dims), hi(dims);
    std::size_t total = 1;
    for (int d = 0; d < dims; ++d) {
      lo[d] = VarArrayLowBound(v, d + 1);
      hi[d] = VarArrayHighBound(v, d + 1);
      // Computed in 64 bits, since the distance between two 32-bit bounds can exceed an int. A
      // high bound below the low one counts as no elements.
      total *= static_cast<std::size_t>(hi[d] >= lo[d] ? std::int64_t{hi[d]} - lo[d] + 1 : 0);
    }
    // One more than the elements, for the header. Bounds 0..1 and 1..3 give total 6, an outer
    // array of 7 and a header of 5: the element type and two pairs of bounds.
    pk.pack_array(static_cast<std::uint32_t>(total + 1));
    pk.pack_array(static_cast<std::uint32_t>(1 + 2 * dims));
    pk.pack_uint32(v.ElementType());
    for (int d = 0; d < dims; ++d) {
      pk.pack_int32(lo[d]);
      pk.pack_int32(hi[d]);
    }
    // An empty array is sent as its header alone, which keeps its element type and bounds.
    if (total == 0) return;
    // The loop counter is 64 bits wide so that the loop ends even when the high bound is 2^31-1;
    // an int would overflow on the last step.
    if (dims == 1) {
      // The elements where they are, not copies.
      for (std::int64_t i = lo[0]; i <= hi[0]; ++i) PackValue(pk, v.ElementAt(static_cast<int>(i)), nesting + 1);
      return;
    }
    std::vector<int> idx(lo);
    for (std::size_t n = 0; n < total; ++n) {
      PackValue(pk, v.GetElement(idx), nesting + 1);
      NextIndex(idx, lo, hi);
    }
    return;
  }
  std::string body;
  switch (v.VType()) {
    case varEmpty: pk.pack_nil(); return;
    case varNull: PackExt(pk, extNull, body); return;
    case varBoolean: v.AsBoolean() ? pk.pack_true() : pk.pack_false(); return;
    case varInteger: pk.pack_int32(v.AsInteger()); return;
    case varDouble: pk.pack_double(v.AsDouble()); return;
    // The cast to an unsigned type of the same width keeps the two's complement bits: -2 travels
    // as FF FE. Decoding casts back through the same width to recover the sign.
    case varSmallint: PutBE(body, static_cast<std::uint16_t>(v.AsInteger()), 2); PackExt(pk, extSmallint, body); return;
    case varByte: PutBE(body, static_cast<std::uint8_t>(v.AsInteger()), 1); PackExt(pk, extByte, body); return;
    case varInt64: PutBE(body, static_cast<std::uint64_t>(v.AsInt64()), 8); PackExt(pk, extInt64, body); return;
    // The bit pattern is copied with memcpy and sent as an integer, so byte order is fixed by
    // PutBE and not by the machine.
    case varSingle: {
      const float f = static_cast<float>(v.AsDouble());
      std::uint32_t bits;
      std::memcpy(&bits, &f, 4);
      PutBE(body, bits, 4);
      PackExt(pk, extSingle, body);
      return;
    }
    case varCurrency: PutBE(body, static_cast<std::uint64_t>(v.AsCurrency().Value), 8); PackExt(pk, extCurrency, body); return;
    case varDate: {
      const double d = v.AsDateTime();
      std::uint64_t bits;
      std::memcpy(&bits, &d, 8);
      PutBE(body, bits, 8);
      PackExt(pk, extDate, body);
      return;
    }
    // The sender's code page goes in front of the bytes, so that a receiver running under another
    // one can still convert the text.
    case varString: {
      PutBE(body, static_cast<std::uint16_t>(GetACP()), 2);
      body += v.AsString();
      PackExt(pk, extNarrow, body);
      return;
    }
    case varOleStr: {
      // The units as they are kept; on a little-endian machine they are already the bytes.
      const std::u16string_view w = v.OleStrView();
      // The limit keeps the doubled byte count within 32 bits: 0x7FFFFFFF units make 0xFFFFFFFE
      // bytes, which still fits the extension's length.
      if (w.size() > 0x7FFFFFFF) throw KvWireError("A text too long to send");
      pk.pack_ext(w.size() * 2, extWide);
      if constexpr (std::endian::native == std::endian::little) {
        pk.pack_ext_body(reinterpret_cast<const char*>(w.data()), static_cast<std::uint32_t>(w.size() * 2));
      } else {
        body.reserve(w.size() * 2);
        for (char16_t c : w) {
          body.push_back(static_cast<char>(c & 0xFF));
          body.push_back(static_cast<char>(c >> 8));
        }
        pk.pack_ext_body(body.data(), static_cast<std::uint32_t>(body.size()));
      }
      return;
    }
    default:
      throw KvWireError("A value of type " + VarTypeAsText(v.VType()) + " cannot be sent");
  }
}

// The MessagePack value as parsed, before it becomes a Variant. Strings point into the
// buffer being decoded.
struct Node {
  enum Kind { Nil, Bool, PosInt, NegInt, F32, F64, Str, Bin, Ext, Array } K = Nil;
  std::uint64_t U = 0;
  std::int64_t I = 0;
  double D = 0;
  std::string_view S;
  std::vector<Node*> Kids;
  // The element count the array announced. Kids may not grow past it.
  std::uint32_t Declared = 0;
};

// Ties the budget to real memory. If Node or Variant grows beyond what 128 bytes can cover,
// compilation stops here, and the cost constant has to be reconsidered.
static_assert(sizeof(Node) + sizeof(Node*) + sizeof(Variant) <= kKvDecodeCostPerValue);

// Builds the node tree; refuses maps, deep nesting and arrays that declare more elements
// than the buffer could hold, so nothing is allocated beyond what the bytes carry.
//
// What decoding may cost is bounded as well (KvDecodeBudget): each value counts its node,
// its place in its array and the Variant it becomes, each text what its copies take; a value
// past the budget ends the parse.
struct TreeVisitor : msgpack::null_visitor {
  explicit TreeVisitor(std::size_t len) : Len(len), Budget(KvDecodeBudget(len)) {}
  std::size_t Len;
  std::size_t Budget;
  std::size_t Cost = 0;
  bool OverBudget = false;
  // Owns the nodes. A deque keeps elements where they are when it grows at the end, which Root,
  // Stack and the Kids pointers depend on; a vector would leave them dangling.
  std::deque<Node> Arena;
  // The arrays still open, innermost last; a new node is attached to the one at the back.
  std::vector<Node*> Stack;
  Node* Root = nullptr;

  // OverBudget stays set so that ParseTree can tell a frame that is too costly from one that is
  // malformed, as both end the parse by a false return.
  bool Spend(std::size_t bytes) {
    Cost += bytes;
    if (Cost <= Budget) return true;
    OverBudget = true;
    return false;
  }
  // Charges the budget before creating the node, then hangs it on the innermost open array or
  // makes it the root. A null result makes the visit method return false, which ends the parse; it
  // means the budget is spent, a second root appeared or an array got too many elements.
  Node* Add(Node::Kind k, std::size_t textBytes = 0) {
    if (!Spend(kKvDecodeCostPerValue + textBytes)) return nullptr;
    Node& n = Arena.emplace_back();
    n.K = k;
    if (Stack.empty()) {
      if (Root) return nullptr;
      Root = &n;
    } else {
      Node* top = Stack.back();
      if (top->Kids.size() >= top->Declared) return nullptr;
      top->Kids.push_back(&n);
    }
    return &n;
  }
  bool visit_nil() { return Add(Node::Nil) != nullptr; }
  bool visit_boolean(bool v) {
    Node* n = Add(Node::Bool);
    if (n) n->U = v;
    return n;
  }
  bool visit_positive_integer(std::uint64_t v) {
    Node* n = Add(Node::PosInt);
    if (n) n->U = v;
    return n;
  }
  bool visit_negative_integer(std::int64_t v) {
    Node* n = Add(Node::NegInt);
    if (n) n->I = v;
    return n;
  }
  bool visit_float32(float v) {
    Node* n = Add(Node::F32);
    if (n) n->D = v;
    return n;
  }
  bool visit_float64(double v) {
    Node* n = Add(Node::F64);
    if (n) n->D = v;
    return n;
  }
  bool visit_str(const char* v, std::uint32_t size) {
    Node* n = Add(Node::Str, size);
    if (n) n->S = std::string_view(v, size);
    return n;
  }
  bool visit_bin(const char* v, std::uint32_t size) {
    Node* n = Add(Node::Bin, size);
    if (n) n->S = std::string_view(v, size);
    return n;
  }
  // A narrow text of another code page becomes a wide one: up to two code units a byte.
  bool visit_ext(const char* v, std::uint32_t size) {
    // The size includes the type byte, so v[0] can be read once size is above 0. A narrow text is
    // charged four times its size because one byte may become two 2-byte units.
    const bool narrow = size > 0 && static_cast<std::int8_t>(v[0]) == extNarrow;
    Node* n = Add(Node::Ext, (narrow ? 4 : 1) * static_cast<std::size_t>(size));
    if (n) n->S = std::string_view(v, size);
    return n;
  }
  bool start_array(std::uint32_t num) {
    // An element takes at least one byte, so a count above the buffer's length cannot be honest
    // and is refused before anything is reserved.
    if (num > Len || Stack.size() >= kMaxMsgpackDepth) return false;
    Node* n = Add(Node::Array);
    if (!n) return false;
    n->Declared = num;
    // The announced count is not yet proven, so at most 64 places are reserved up front; beyond
    // that the vector grows as elements really arrive.
    n->Kids.reserve(std::min<std::uint32_t>(num, 64));
    Stack.push_back(n);
    return true;
  }
  bool end_array() {
    Stack.pop_back();
    return true;
  }
  bool start_map(std::uint32_t) { return false; }
};

// Returns a node owned by vis, whose strings point into bytes; both must stay alive while the
// result is used. The budget is tested first, since exceeding it also makes the parse fail and
// would otherwise be reported as malformed.
Node& ParseTree(TreeVisitor& vis, std::string_view bytes) {
  std::size_t off = 0;
  const msgpack::parse_return r = msgpack::detail::parse_imp(bytes.data(), bytes.size(), off, vis);
  if (vis.OverBudget)
    throw KvWireError(Format("A frame of %u bytes would take more than %u bytes to decode",
                             {static_cast<Int64>(bytes.size()), static_cast<Int64>(vis.Budget)}));
  // The offset must have reached the end: bytes left over after a complete value make the payload
  // invalid.
  if (r != msgpack::PARSE_SUCCESS || off != bytes.size() || !vis.Root)
    throw KvWireError("Malformed value on the wire");
  return *vis.Root;
}

[[noreturn]] void Bad(const char* what) { throw KvWireError(AnsiString("Malformed value on the wire: ") + what); }

// MessagePack has separate forms for positive and negative integers, so each has its own bound:
// 0x7FFFFFFF is accepted, 0x80000000 is refused, and negatives go down to -2^31.
Integer ToInt32(const Node& n) {
  if (n.K == Node::PosInt && n.U <= 0x7FFFFFFFu) return static_cast<Integer>(n.U);
  if (n.K == Node::NegInt && n.I >= INT32_MIN) return static_cast<Integer>(n.I);
  Bad("integer out of range");
}

// Turns a parsed node into a Variant, recursing for array elements. Shapes PackValue does not
// produce are refused, so one kind of value has one form on the wire.
Variant ToVariant(const Node& n, int nesting) {
  switch (n.K) {
    case Node::Nil: return Unassigned;
    case Node::Bool: return Variant(n.U != 0);
    case Node::PosInt:
    case Node::NegInt: return Variant(ToInt32(n));
    case Node::F64: return Variant(n.D);
    // A Single travels as an extension; a plain float 32 is refused.
    case Node::F32: Bad("bare single");
    case Node::Str:
    // Strings within values are extensions that state their encoding. Plain str and bin are for
    // the messages' own fields, read by NodeText and KvDecodeChallenge.
    case Node::Bin: Bad("bare string");
    case Node::Ext: {
      if (n.S.empty()) Bad("empty extension");
      const auto type = static_cast<std::int8_t>(n.S[0]);
      const char* p = n.S.data() + 1;
      const std::size_t len = n.S.size() - 1;
      // Must run before GetBE or memcpy touches p, as those read a fixed number of bytes without
      // looking at the length.
      auto need = [&](std::size_t k) { if (len != k) Bad("extension size"); };
      switch (type) {
        case extNull: need(0); return Null;
        // FF FE is read as 0xFFFE and becomes -2 through the signed 16-bit cast.
        case extSmallint: need(2); return Variant(static_cast<Smallint>(static_cast<std::uint16_t>(GetBE(p, 2))));
        case extByte: need(1); return Variant(static_cast<Byte>(p[0]));
        case extInt64: need(8); return Variant(static_cast<long long>(GetBE(p, 8)));
        case extSingle: {
          need(4);
          const auto bits = static_cast<std::uint32_t>(GetBE(p, 4));
          float f;
          std::memcpy(&f, &bits, 4);
          return Variant(f);
        }
        case extCurrency: need(8); return Variant(Currency{static_cast<Int64>(GetBE(p, 8))});
        case extDate: {
          need(8);
          const std::uint64_t bits = GetBE(p, 8);
          double d;
          std::memcpy(&d, &bits, 8);
          return VarFromDateTime(d);
        }
        case extNarrow: {
          // The two code page bytes are required; the text after them may be empty.
          if (len < 2) Bad("narrow string");
          const int cp = static_cast<int>(GetBE(p, 2));
          std::string_view bytes(p + 2, len - 2);
          if (cp == GetACP()) return Variant(AnsiString(bytes));
          // Text of another code page keeps its meaning: it arrives as a wide string.
          if (!IsValidCodePage(cp)) Bad("unknown code page");
          return Variant(CodePageToUtf16(bytes, cp));
        }
        case extWide: {
          if (len % 2) Bad("wide string");
          // Written straight into the OLE string the Variant keeps.
          return Variant::OleStrWritten(len / 2, [&](char16_t* units, std::size_t) {
            for (std::size_t i = 0; i < len / 2; ++i)
              units[i] = static_cast<char16_t>(static_cast<unsigned char>(p[2 * i]) |
                                               (static_cast<unsigned char>(p[2 * i + 1]) << 8));
            return len / 2;
          });
        }
        default: Bad("unknown extension");
      }
    }
    case Node::Array: {
      if (nesting >= kMaxVariantNesting) Bad("arrays nested too deeply");
      if (n.Kids.empty() || n.Kids[0]->K != Node::Array) Bad("array header");
      const Node& h = *n.Kids[0];
      // A header is the element type plus a pair of bounds per dimension, so its size is odd and
      // at least 3. With 5 entries, the integer division 5 / 2 gives 2 dimensions.
      if (h.Kids.size() < 3 || h.Kids.size() % 2 == 0) Bad("array header");
      const int dims = static_cast<int>(h.Kids.size() / 2);
      if (dims > kMaxDims) Bad("too many dimensions");
      const Integer et = ToInt32(*h.Kids[0]);
      // The type comes from the peer and is checked against this list before VarArrayCreate sees
      // it.
      switch (et) {
        case varVariant: case varInteger: case varSmallint: case varByte: case varInt64:
        case varSingle: case varDouble: case varCurrency: case varDate: case varBoolean:
        case varOleStr: break;
        default: Bad("array element type");
      }
      std::vector<int> bounds(2 * dims), lo(dims), hi(dims);
      std::size_t total = 1;
      const std::size_t have = n.Kids.size() - 1;
      for (int d = 0; d < dims; ++d) {
        bounds[2 * d] = lo[d] = ToInt32(*h.Kids[1 + 2 * d]);
        bounds[2 * d + 1] = hi[d] = ToInt32(*h.Kids[2 + 2 * d]);
        // Taken in 64 bits because the bounds may lie up to 2^32 - 1 apart. A high bound one below
        // the low one gives 0, an empty dimension; anything lower is refused.
        const std::int64_t span = static_cast<std::int64_t>(bounds[2 * d + 1]) - bounds[2 * d] + 1;
        if (span < 0) Bad("array bounds");
        // Checking against the received count at each dimension keeps the product small enough not
        // to overflow. With 6 elements and bounds 0..1 and 1..3, total goes 1, 2, 6 and matches.
        total = span == 0 ? 0 : (total > have ? total : total * static_cast<std::size_t>(span));
        if (total > have) Bad("array size");
      }
      if (total != have) Bad("array size");
      // Created after the counts agree, so the bounds alone cannot cause a large allocation.
      Variant a = VarArrayCreate(bounds, static_cast<TVarType>(et));
      if (total == 0) return a;
      std::vector<int> idx(lo);
      for (std::size_t k = 0; k < total; ++k) {
        // Kids[0] is the header, hence k + 1. NextIndex gives the same element order here as in
        // PackValue; changing one side alone would scramble arrays.
        a.PutElement(idx, ToVariant(*n.Kids[k + 1], nesting + 1));
        NextIndex(idx, lo, hi);
      }
      return a;
    }
  }
  Bad("kind");
}

AnsiString NodeText(const Node& n) {
  if (n.K != Node::Str) Bad("text expected");
  return AnsiString(n.S);
}

// Takes element i after checking that the node is an array of exactly count elements. Callers pass
// the full message size each time, and i must be below it.
const Node& Item(const Node& n, std::size_t i, std::size_t count) {
  if (n.K != Node::Array || n.Kids.size() != count) Bad("message shape");
  return *n.Kids[i];
}

// Moves the text out, so the buffer is spent afterwards.
std::string Finish(EncodedBytes& buf) { return std::move(buf.Bytes); }

}  // namespace

std::size_t KvDecodeBudget(std::size_t frameBytes) {
  // A frame of 1000 bytes may cost 1048576 + 8000 = 1056576, enough for 8254 values without text.
  // The 16 MiB ceiling takes over from 1966080 bytes on.
  return std::min(kKvDecodeCostBase + kKvDecodeCostPerByte * frameBytes, kKvDecodeCostCeiling);
}

// The packer refers to buf and does not own it, so buf is declared first and outlives it.
std::string KvEncodeValue(const Variant& value) {
  EncodedBytes buf;
  Packer pk(buf);
  PackValue(pk, value, 0);
  return Finish(buf);
}

Variant KvDecodeValue(std::string_view bytes) {
  TreeVisitor vis(bytes.size());
  return ToVariant(ParseTree(vis, bytes), 0);
}

// A Call with 300 bytes of payload gets the header 4B 56 01 03 00 00 01 2C. The length field has 4
// bytes, so larger payloads are refused instead of being cut.
std::string KvFrameHeaderBytes(KvFrameKind kind, std::size_t length) {
  if (length > 0xFFFFFFFFu) throw KvWireError("Frame too large to send");
  std::string h = {'K', 'V', static_cast<char>(kKvWireVersion), static_cast<char>(kind)};
  PutBE(h, length, 4);
  return h;
}

// Needs 8 readable bytes at b. Checking Length here lets ReadFrame allocate the payload afterwards
// without a further test.
KvFrameHeader KvParseFrameHeader(const unsigned char* b, std::size_t maxPayload) {
  if (b[0] != 'K' || b[1] != 'V') throw KvWireError("Not a frame of the application server protocol");
  if (b[2] != kKvWireVersion)
    throw KvWireError(Format("Unsupported protocol version %d", {static_cast<int>(b[2])}));
  // The range must be widened together with KvFrameKind when a kind is added.
  if (b[3] < 1 || b[3] > 7) throw KvWireError(Format("Unknown frame kind %d", {static_cast<int>(b[3])}));
  KvFrameHeader h;
  h.Kind = static_cast<KvFrameKind>(b[3]);
  h.Length = static_cast<std::uint32_t>(GetBE(reinterpret_cast<const char*>(b) + 4, 4));
  if (h.Length > maxPayload)
    throw KvWireError(Format("Frame of %u bytes exceeds the limit of %u bytes",
                             {static_cast<Int64>(h.Length), static_cast<Int64>(maxPayload)}));
  return h;
}

std::string KvEncodeHello(const AnsiString& serverName) {
  EncodedBytes buf;
  Packer pk(buf);
  pk.pack_array(2);
  pk.pack_uint32(kKvWireVersion);
  pk.pack(std::string(serverName));
  return Finish(buf);
}

AnsiString KvDecodeHello(std::string_view payload) {
  TreeVisitor vis(payload.size());
  const Node& r = ParseTree(vis, payload);
  if (ToInt32(Item(r, 0, 2)) != kKvWireVersion) Bad("protocol version");
  return NodeText(Item(r, 1, 2));
}

// Packed as bin, since the bytes are arbitrary and not text. Proof has the same shape, an array of
// one bin, and so shares both functions.
std::string KvEncodeChallenge(std::string_view nonce) {
  EncodedBytes buf;
  Packer pk(buf);
  pk.pack_array(1);
  pk.pack_bin(static_cast<std::uint32_t>(nonce.size()));
  pk.pack_bin_body(nonce.data(), static_cast<std::uint32_t>(nonce.size()));
  return Finish(buf);
}

std::string KvEncodeProof(std::string_view tag) { return KvEncodeChallenge(tag); }

std::string KvDecodeChallenge(std::string_view payload) {
  TreeVisitor vis(payload.size());
  const Node& b = Item(ParseTree(vis, payload), 0, 1);
  if (b.K != Node::Bin) Bad("bytes expected");
  // Copied into a string of its own, because b.S points into the payload and the node goes away
  // with vis.
  return std::string(b.S);
}

std::string KvDecodeProof(std::string_view payload) { return KvDecodeChallenge(payload); }

std::string KvEncodeHelloOk() {
  EncodedBytes buf;
  Packer pk(buf);
  pk.pack_array(1);
  pk.pack_uint32(kKvWireVersion);
  return Finish(buf);
}

// Returns nothing: a normal return means the version matched, and any other answer raises
// KvWireError.
void KvDecodeHelloOk(std::string_view payload) {
  TreeVisitor vis(payload.size());
  const Node& r = ParseTree(vis, payload);
  if (ToInt32(Item(r, 0, 1)) != kKvWireVersion) Bad("protocol version");
}

std::string KvEncodeCall(const AnsiString& member, TDispKind kind, const std::vector<Variant>& args) {
  EncodedBytes buf;
  Packer pk(buf);
  pk.pack_array(4);
  pk.pack(std::string(member));
  pk.pack_uint32(static_cast<std::uint32_t>(kind));
  pk.pack_array(static_cast<std::uint32_t>(args.size()));
  // The by-reference indexes are gathered while the arguments are packed and written after them,
  // as MessagePack wants an array's count ahead of its elements. Arguments 5 and a reference to 7
  // give [5, 7] followed by [1].
  std::vector<int> refs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].IsByRef()) refs.push_back(static_cast<int>(i));
    PackValue(pk, args[i], 0);
  }
  pk.pack_array(static_cast<std::uint32_t>(refs.size()));
  for (int i : refs) pk.pack_int32(i);
  return Finish(buf);
}

KvWireCall KvDecodeCall(std::string_view payload) {
  TreeVisitor vis(payload.size());
  const Node& r = ParseTree(vis, payload);
  KvWireCall c;
  c.Member = NodeText(Item(r, 0, 4));
  const Integer kind = ToInt32(Item(r, 1, 4));
  // Checked before the cast, so Kind holds one of the three known values.
  if (kind < 0 || kind > 2) Bad("call kind");
  c.Kind = static_cast<TDispKind>(kind);
  const Node& args = Item(r, 2, 4);
  if (args.K != Node::Array) Bad("arguments");
  for (const Node* a : args.Kids) c.Args.push_back(ToVariant(*a, 0));
  const Node& refs = Item(r, 3, 4);
  if (refs.K != Node::Array) Bad("by-reference list");
  for (const Node* i : refs.Kids) {
    const Integer k = ToInt32(*i);
    // Guarantees that the entries of ByRef can be used as indexes into Args, which is why the
    // arguments are decoded first.
    if (k < 0 || static_cast<std::size_t>(k) >= c.Args.size()) Bad("by-reference index");
    c.ByRef.push_back(k);
  }
  return c;
}

// Sends the result and, for the listed arguments, pairs of index and new value. The at() call
// raises std::out_of_range for an index beyond args.
std::string KvEncodeReply(const Variant& result, const std::vector<Variant>& args,
                          const std::vector<int>& byRef) {
  EncodedBytes buf;
  Packer pk(buf);
  pk.pack_array(2);
  PackValue(pk, result, 0);
  pk.pack_array(static_cast<std::uint32_t>(byRef.size()));
  for (int i : byRef) {
    pk.pack_array(2);
    pk.pack_int32(i);
    PackValue(pk, args.at(static_cast<std::size_t>(i)), 0);
  }
  return Finish(buf);
}

KvWireReply KvDecodeReply(std::string_view payload) {
  TreeVisitor vis(payload.size());
  const Node& r = ParseTree(vis, payload);
  KvWireReply rep;
  rep.Result = ToVariant(Item(r, 0, 2), 0);
  const Node& refs = Item(r, 1, 2);
  if (refs.K != Node::Array) Bad("by-reference list");
  for (const Node* e : refs.Kids) {
    const Integer i = ToInt32(Item(*e, 0, 2));
    rep.ByRef.emplace_back(i, ToVariant(Item(*e, 1, 2), 0));
  }
  return rep;
}

std::string KvEncodeFault(const KvWireFault& f) {
  EncodedBytes buf;
  Packer pk(buf);
  pk.pack_array(3);
  pk.pack(std::string(f.Message));
  pk.pack_int32(f.Code);
  pk.pack(std::string(f.Source));
  return Finish(buf);
}

// The three fields must all be present, even when Source is empty; a fault of another length is
// itself malformed.
KvWireFault KvDecodeFault(std::string_view payload) {
  TreeVisitor vis(payload.size());
  const Node& r = ParseTree(vis, payload);
  KvWireFault f;
  f.Message = NodeText(Item(r, 0, 3));
  f.Code = ToInt32(Item(r, 1, 3));
  f.Source = NodeText(Item(r, 2, 3));
  return f;
}

// ---------------------------------------------------------------------------------------
// The stream

namespace {
using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative time-out as no limit: a deadline just passed would
// otherwise wait forever.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Waits for the descriptor to become ready; false on time-out.
bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, timeoutMs);
    // Also reached when poll reports an error or hang-up on the descriptor. The caller's next
    // send, recv or SO_ERROR query then brings out the cause.
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) throw KvWireError(AnsiString("poll: ") + std::strerror(errno));
  }
}
}  // namespace

KvWireStream& KvWireStream::operator=(KvWireStream&& o) noexcept {
  // Without this test, assigning a stream to itself would close its own descriptor. The exchange
  // leaves the source at -1, so one object owns the descriptor.
  if (this != &o) {
    Close();
    FFd = std::exchange(o.FFd, -1);
  }
  return *this;
}

void KvWireStream::Close() {
  // FFd becomes -1 as it is closed, so a second Close does nothing and cannot hit a descriptor
  // number the system has since reused.
  if (FFd >= 0) ::close(std::exchange(FFd, -1));
}

KvWireStream KvWireStream::Connect(const AnsiString& host, int port, int timeoutMs) {
  const AnsiString name = Trim(host);
  if (name.empty()) throw KvWireError("No application server address");
  if (port <= 0 || port > 65535) throw KvWireError(Format("Invalid port %d", {port}));
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  if (int e = ::getaddrinfo(name.c_str(), service.c_str(), &hints, &list); e != 0)
    throw KvWireError("Cannot resolve " + name + ": " + ::gai_strerror(e));
  // One deadline is shared by the addresses tried, so a slow first one leaves less time for the
  // next.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Holds the latest failure, which the final error reports when no address worked.
  AnsiString reason = "no address";
  for (addrinfo* a = list; a; a = a->ai_next) {
    // Non-blocking mode is what makes the time-outs work: connect, send and recv return at once
    // and the waiting happens in WaitFor. SOCK_CLOEXEC keeps the descriptor out of programs
    // started by this process.
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // Takes ownership at once, so the continue statements below close the descriptor as s goes out
    // of scope.
    KvWireStream s(fd);
    // TCP_NODELAY sends small frames without holding them back for earlier data to be
    // acknowledged, which suits a call-and-answer exchange.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      ::freeaddrinfo(list);
      return s;
    }
    if (errno != EINPROGRESS) {
      reason = std::strerror(errno);
      continue;
    }
    if (!WaitFor(fd, POLLOUT, RemainingMs(deadline))) {
      reason = "connection timed out";
      continue;
    }
    // Becoming writable means only that the attempt has ended. SO_ERROR tells how: 0 for
    // connected, otherwise the error number.
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err == 0) {
      ::freeaddrinfo(list);
      return s;
    }
    reason = std::strerror(err);
  }
  ::freeaddrinfo(list);
  throw KvWireError(Format("Cannot connect to %s:%d: %s", {name, port, reason}));
}

// Header and payload go out from one buffer, and send may take it in several pieces. After an
// exception part of the frame may already be sent, so the peer could not find the start of another
// frame on this stream.
void KvWireStream::WriteFrame(KvFrameKind kind, std::string_view payload, int timeoutMs) {
  if (FFd < 0) throw KvWireError("The connection is closed");
  std::string buf = KvFrameHeaderBytes(kind, payload.size());
  buf.append(payload);
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < buf.size()) {
    // MSG_NOSIGNAL turns writing to a closed connection into an error return; otherwise SIGPIPE
    // could end the process.
    const ssize_t n = ::send(FFd, buf.data() + done, buf.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(FFd, POLLOUT, RemainingMs(deadline))) throw KvWireError("Sending timed out");
      continue;
    }
    throw KvWireError(AnsiString("The connection was lost: ") + std::strerror(errno));
  }
}

// The deadline is set once for the whole n bytes, so a pause between pieces does not start the
// wait anew. End of stream is an error here, since the caller still expects bytes.
void KvWireStream::ReadExactly(unsigned char* dst, std::size_t n, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::recv(FFd, dst + done, n - done, 0);
    if (r > 0) {
      done += static_cast<std::size_t>(r);
      continue;
    }
    if (r == 0) throw KvWireError("The connection was closed by the other side");
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitFor(FFd, POLLIN, RemainingMs(deadline))) throw KvWireError("The answer timed out");
      continue;
    }
    throw KvWireError(AnsiString("The connection was lost: ") + std::strerror(errno));
  }
}

std::pair<KvFrameKind, std::string> KvWireStream::ReadFrame(std::size_t maxPayload,
                                                            int firstByteTimeoutMs,
                                                            int frameTimeoutMs,
                                                            const std::atomic<bool>* stop) {
  if (FFd < 0) throw KvWireError("The connection is closed");
  const auto deadline = Clock::now() + std::chrono::milliseconds(firstByteTimeoutMs);
  for (;;) {
    // With a stop flag the wait is cut into slices of at most 200 ms so that the flag is noticed:
    // a limit of 500 ms is waited as about 200, 200 and 100. Without one, a single wait covers the
    // time, -1 meaning no limit.
    int slice = firstByteTimeoutMs < 0 ? 200 : std::min(RemainingMs(deadline), 200);
    if (!stop) slice = firstByteTimeoutMs < 0 ? -1 : RemainingMs(deadline);
    if (WaitFor(FFd, POLLIN, slice)) break;
    if (stop && *stop) throw KvWireError("Stopping");
    // Nothing has been read at this point, so the stream is still at a frame boundary and can be
    // read again after KvWireIdle.
    if (firstByteTimeoutMs >= 0 && RemainingMs(deadline) == 0) throw KvWireIdle("The answer timed out");
  }
  unsigned char head[kKvFrameHeaderSize];
  ReadExactly(head, sizeof head, frameTimeoutMs);
  const KvFrameHeader h = KvParseFrameHeader(head, maxPayload);
  // Allocated after the header check has held Length to maxPayload. An empty payload skips the
  // second read.
  std::string payload(h.Length, '\0');
  if (h.Length) ReadExactly(reinterpret_cast<unsigned char*>(payload.data()), h.Length, frameTimeoutMs);
  return {h.Kind, std::move(payload)};
}

// These three ask the platform configuration at each call and keep no copy here.
int KvConnectTimeoutMs() { return CurrentPlatformConfig()->AppServerConnectTimeoutMs; }
int KvCallTimeoutMs() { return CurrentPlatformConfig()->AppServerCallTimeoutMs; }
std::size_t KvMaxFrame() { return static_cast<std::size_t>(CurrentPlatformConfig()->AppServerMaxFrame); }
