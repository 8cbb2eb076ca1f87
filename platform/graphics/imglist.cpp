// Image lists.
#include "platform/graphics/imglist.h"

#include <algorithm>
#include <cstring>

#include "platform/classes/filer.h"
#include "platform/classes/streams.h"

// Keeps a list of equally sized pictures, each stored as a colour bitmap with a matching mask, and
// draws, edits and streams them. New pictures come in as horizontal strips that Cut slices into
// entries, whether they arrive through Add, Insert, Replace or the stream reader. In every mask
// white means transparent and black means opaque, and Draw relies on this. Edits end in Change,
// which tells the owner's handler. Width and height must be in place before images are added or
// loaded, as changing either one empties the list.
KV_IMPLEMENT_CLASS(TCustomImageList) {}

KV_IMPLEMENT_CLASS(TImageList) {
  r.Prop("AllocBy", &TImageList::AllocBy, &TImageList::SetAllocBy).Default(4);
  r.Prop("BlendColor", &TImageList::BlendColor, &TImageList::SetBlendColor).TypeName("TColor").Default(clNone);
  r.Prop("BkColor", &TImageList::BkColor, &TImageList::SetBkColor).TypeName("TColor").Default(clNone);
  r.Prop("DrawingStyle", &TImageList::DrawingStyle, &TImageList::SetDrawingStyle).Default(dsNormal);
  r.Prop("Height", &TImageList::Height, &TImageList::SetHeight).Default(16);
  r.Prop("ImageType", &TImageList::ImageType, &TImageList::SetImageType).Default(itImage);
  r.Prop("Masked", &TImageList::Masked, &TImageList::SetMasked).Default(true);
  r.Prop("ShareImages", &TImageList::ShareImages, &TImageList::SetShareImages).Default(false);
  r.Prop("Width", &TImageList::Width, &TImageList::SetWidth).Default(16);
  r.Prop("OnChange", &TImageList::OnChange);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}
TCustomImageList::~TCustomImageList() = default;
TImageList::~TImageList() = default;

void TCustomImageList::Change() {
  if (OnChange) OnChange(this);
}

// Entries are cut to exactly FWidth by FHeight, and the loops in Draw and WriteData depend on
// that, so a new size drops the old images. Zero and negative values are ignored, which also keeps
// the division in Cut valid.
void TCustomImageList::SetWidth(Integer value) {
  if (value <= 0 || value == FWidth) return;
  FWidth = value;
  Clear();
}

void TCustomImageList::SetHeight(Integer value) {
  if (value <= 0 || value == FHeight) return;
  FHeight = value;
  Clear();
}

void TCustomImageList::Assign(TPersistent* source) {
  if (auto* list = dynamic_cast<TCustomImageList*>(source)) {
    // The size fields are set directly instead of through the setters, so listeners get one notice
    // at the end, when the images are in place.
    FWidth = list->FWidth;
    FHeight = list->FHeight;
    FMasked = list->FMasked;
    FBkColor = list->FBkColor;
    FImages.clear();
    for (const Entry& e : list->FImages) {
      // Each entry gets bitmap objects of its own, because unique_ptr ownership cannot be shared
      // between two lists.
      Entry copy{std::make_unique<TBitmap>(), std::make_unique<TBitmap>()};
      copy.Image->Assign(e.Image.get());
      copy.Mask->Assign(e.Mask.get());
      FImages.push_back(std::move(copy));
    }
    Change();
    return;
  }
  TComponent::Assign(source);
}

// Slices from left to right and ignores a remainder: with FWidth 16, a 40 pixel wide picture gives
// 40 / 16 = 2 images and its last 8 columns are dropped. A null or empty picture gives an empty
// vector, which callers test for.
std::vector<TCustomImageList::Entry> TCustomImageList::Cut(TBitmap* image, TBitmap* mask) const {
  std::vector<Entry> out;
  if (!image || image->Empty()) return out;
  // A picture narrower than the list still gives one image (the rest stays transparent).
  const Integer n = std::max(1, image->Width() / FWidth);
  for (Integer i = 0; i < n; ++i) {
    Entry e{std::make_unique<TBitmap>(FWidth, FHeight), std::make_unique<TBitmap>(FWidth, FHeight)};
    e.Image->SetPixelFormat(pf24bit);
    e.Mask->SetPixelFormat(pf1bit);
    for (Integer y = 0; y < FHeight; ++y)
      for (Integer x = 0; x < FWidth; ++x) {
        const TColor p = image->Pixel(i * FWidth + x, y);
        if (p == clNone) continue;  // outside the picture: stays white and transparent
        e.Image->SetPixel(x, y, p);
        // Without a mask, every pixel inside the picture is opaque. Where a mask is smaller than
        // the picture, its missing pixels read as clNone and become transparent; any colour but
        // white counts as opaque.
        const TColor m = mask ? mask->Pixel(i * FWidth + x, y) : clBlack;
        e.Mask->SetPixel(x, y, m == clWhite || m == clNone ? clWhite : clBlack);
      }
    out.push_back(std::move(e));
  }
  return out;
}

// Returns the index of the first new image: adding a strip of two to a list of three returns 3 and
// leaves five. If nothing was cut, it returns -1 and sends no notice.
Integer TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  std::vector<Entry> added = Cut(image, mask);
  if (added.empty()) return -1;
  const Integer first = Count();
  for (Entry& e : added) FImages.push_back(std::move(e));
  Change();
  return first;
}

Integer TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (!image || image->Empty()) return -1;
  // clDefault takes the bottom left pixel as the mask colour, so the picture must be known to be
  // non-empty by this point.
  if (maskColor == clDefault) maskColor = image->Pixel(0, image->Height() - 1);
  std::unique_ptr<TBitmap> mask = image->CreateMask(maskColor);
  return Add(image, mask.get());
}

void TCustomImageList::Insert(Integer index, TBitmap* image, TBitmap* mask) {
  // An index equal to Count() is allowed and appends. A strip of three inserted at 1 takes places
  // 1 to 3 and shifts later images up.
  if (index < 0 || index > Count()) throw EInvalidOperation("Invalid image list index");
  std::vector<Entry> added = Cut(image, mask);
  FImages.insert(FImages.begin() + index, std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
  Change();
}

void TCustomImageList::Replace(Integer index, TBitmap* image, TBitmap* mask) {
  if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid image list index");
  std::vector<Entry> added = Cut(image, mask);
  if (added.empty()) return;
  // Only the first image of a strip is used, so the count and the other indexes stay the same.
  FImages[static_cast<std::size_t>(index)] = std::move(added.front());
  Change();
}

void TCustomImageList::Delete(Integer index) {
  if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid image list index");
  FImages.erase(FImages.begin() + index);
  Change();
}

void TCustomImageList::Move(Integer curIndex, Integer newIndex) {
  if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count())
    throw EInvalidOperation("Invalid image list index");
  Entry e = std::move(FImages[static_cast<std::size_t>(curIndex)]);
  FImages.erase(FImages.begin() + curIndex);
  // newIndex is the final position, counted after the removal: moving 0 to 2 in A B C D gives B C
  // D, then B C A D. The largest allowed newIndex is then the end of the shortened list, which
  // insert accepts.
  FImages.insert(FImages.begin() + newIndex, std::move(e));
  Change();
}

void TCustomImageList::Clear() {
  FImages.clear();
  Change();
}

// Returns null for a bad index where the editing methods throw; Draw and GetBitmap use that as
// their test. The list keeps ownership, so the pointer dies when its entry is deleted, replaced or
// cleared.
const TBitmap* TCustomImageList::Image(Integer index) const {
  return index >= 0 && index < Count() ? FImages[static_cast<std::size_t>(index)].Image.get() : nullptr;
}

const TBitmap* TCustomImageList::MaskOf(Integer index) const {
  return index >= 0 && index < Count() ? FImages[static_cast<std::size_t>(index)].Mask.get() : nullptr;
}

void TCustomImageList::Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled) {
  const TBitmap* image = Image(index);
  if (!canvas || !image) return;
  const TBitmap* mask = MaskOf(index);
  // A picture with the opaque pixels only (transparent ones in a colour no pixel has),
  // drawn transparently: so the canvas records one Draw and paints only the image.
  TBitmap shown(FWidth, FHeight);
  const TColor key = static_cast<TColor>(0x00FE00FE);
  for (Integer py = 0; py < FHeight; ++py)
    for (Integer px = 0; px < FWidth; ++px) {
      // With FMasked off the mask is ignored and the whole rectangle is painted, including the
      // white padding from Cut.
      const bool opaque = !FMasked || mask->Pixel(px, py) == clBlack;
      TColor c = image->Pixel(px, py);
      // An opaque pixel that happens to have the key colour is shifted by one step, or it would
      // vanish as transparent.
      if (c == key) c = static_cast<TColor>(0x00FE00FF);
      // A disabled image becomes a flat silhouette: its opaque pixels all take the shadow colour,
      // and its transparent ones stay clear.
      shown.SetPixel(px, py, !opaque ? key : enabled ? c : ColorToRGB(clBtnShadow));
    }
  shown.SetTransparentColor(key);
  shown.SetTransparent(true);
  canvas->Draw(x, y, &shown);
}

bool TCustomImageList::GetBitmap(Integer index, TBitmap* image) {
  if (!image || !Image(index)) return false;
  image->SetSize(FWidth, FHeight);
  // Draw leaves transparent pixels untouched, so the white fill decides what shows there.
  image->Canvas()->Brush()->SetColor(clWhite);
  image->Canvas()->FillRect({0, 0, FWidth, FHeight});
  Draw(image->Canvas(), 0, 0, index);
  return true;
}

void TCustomImageList::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  filer->DefineBinaryProperty(
      "Bitmap", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); },
      Count() > 0);
}

void TCustomImageList::WriteData(TStream* stream) {
  const Integer n = Count();
  // All images go side by side into one strip, with the masks in a second: three images 16 wide
  // make 48 columns. The minimum of 1 avoids a zero width bitmap for an empty list.
  TBitmap strip(std::max(1, n * FWidth), FHeight), masks(std::max(1, n * FWidth), FHeight);
  masks.SetPixelFormat(pf1bit);
  for (Integer i = 0; i < n; ++i)
    for (Integer y = 0; y < FHeight; ++y)
      for (Integer x = 0; x < FWidth; ++x) {
        strip.SetPixel(i * FWidth + x, y, Image(i)->Pixel(x, y));
        masks.SetPixel(i * FWidth + x, y, MaskOf(i)->Pixel(x, y));
      }
  stream->WriteBuffer("KVIL", 4);
  // The count is stored low byte first whatever the machine's byte order: 300 becomes 44, 1, 0, 0.
  // ReadData rebuilds it the same way, and must read tag, count, strip and masks in this order.
  const Byte count[4] = {static_cast<Byte>(n), static_cast<Byte>(n >> 8), static_cast<Byte>(n >> 16),
                         static_cast<Byte>(n >> 24)};
  stream->WriteBuffer(count, 4);
  strip.SaveToStream(stream);
  masks.SaveToStream(stream);
}

void TCustomImageList::ReadData(TStream* stream) {
  char tag[4];
  Byte count[4];
  stream->ReadBuffer(tag, 4);
  if (std::memcmp(tag, "KVIL", 4) != 0) throw EInvalidGraphic("Image list data is not valid");
  stream->ReadBuffer(count, 4);
  // 64 bits keep the top byte from turning the count negative and let n * FWidth below be computed
  // without overflow.
  const Int64 n = count[0] | (count[1] << 8) | (count[2] << 16) | (static_cast<Int64>(count[3]) << 24);
  TBitmap strip, masks;
  strip.LoadFromStream(stream);
  masks.LoadFromStream(stream);
  // Everything is loaded and checked before FImages is cleared, so rejected data leaves the
  // present images alone. The stored height must match the list's current one.
  if (n < 0 || strip.Height() != FHeight || strip.Width() < n * FWidth || masks.Width() != strip.Width() ||
      masks.Height() != strip.Height())
    throw EInvalidGraphic("Image list data is not valid");
  FImages.clear();
  if (n > 0) {
    // Add cuts the strip into Width() wide images; the strip may carry spare columns.
    strip.SetWidth(static_cast<Integer>(n * FWidth));
    // Both strips are trimmed, as Cut counts images by width alone: with two images of 16 in a 50
    // pixel strip, 50 / 16 would give a third.
    masks.SetWidth(static_cast<Integer>(n * FWidth));
    Add(&strip, &masks);
  }
  Change();
}
