// Image lists: equally sized pictures, each with a mask, drawn by index.
//
// A picture added with Add is cut into as many images as its width holds (a strip of
// Width x Height images); its mask (white = transparent) is cut the same way. AddMasked
// makes the mask from one colour of the picture (clDefault: its bottom-left pixel).
// Draw paints the opaque pixels of an image; a disabled image paints them in the button
// shadow colour.
//
// In a form description the images are stored as the binary property "Bitmap": the bytes
// "KVIL", the image count (4 bytes, little-endian), then the BMP of all images side by side
// and the BMP of their masks side by side.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/classes.h"
#include "platform/graphics/graphics.h"

enum TDrawingStyle : Byte { dsFocus, dsSelected, dsNormal, dsTransparent };
KV_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent)
enum TImageType : Byte { itImage, itMask };
KV_ENUM(TImageType, itImage, itMask)

class KV_API TCustomImageList : public TComponent {
  KV_CLASS(TCustomImageList, TComponent)

 public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;
  void Assign(TPersistent* source) override;

  Integer Width() const { return FWidth; }
  // Changing the size empties the list, as the images no longer fit.
  void SetWidth(Integer value);
  Integer Height() const { return FHeight; }
  void SetHeight(Integer value);
  Integer Count() const { return static_cast<Integer>(FImages.size()); }
  bool Masked() const { return FMasked; }
  void SetMasked(bool value) { FMasked = value; }
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor value) { FBkColor = value; }
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor value) { FBlendColor = value; }
  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle value) { FDrawingStyle = value; }
  TImageType ImageType() const { return FImageType; }
  void SetImageType(TImageType value) { FImageType = value; }
  Integer AllocBy() const { return FAllocBy; }
  void SetAllocBy(Integer value) { FAllocBy = value; }
  bool ShareImages() const { return FShareImages; }
  void SetShareImages(bool value) { FShareImages = value; }

  // Adds the images of a picture (and its mask, which may be nullptr: all opaque); answers
  // the index of the first one, -1 when nothing was added.
  Integer Add(TBitmap* image, TBitmap* mask);
  Integer AddMasked(TBitmap* image, TColor maskColor);
  void Insert(Integer index, TBitmap* image, TBitmap* mask);
  void Replace(Integer index, TBitmap* image, TBitmap* mask);
  void Delete(Integer index);
  void Move(Integer curIndex, Integer newIndex);
  void Clear();
  // Paints image index at (x, y); an index out of range paints nothing.
  void Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled = true);
  // The image on a bitmap of the list's size (transparent parts white); false when the
  // index is out of range.
  bool GetBitmap(Integer index, TBitmap* image);
  // The image and its mask (white: transparent); nullptr out of range.
  const TBitmap* Image(Integer index) const;
  const TBitmap* MaskOf(Integer index) const;

  void DefineProperties(TFiler* filer) override;
  void ReadData(TStream* stream);
  void WriteData(TStream* stream);

  TNotifyEvent OnChange;

 protected:
  virtual void Change();

 private:
  struct Entry {
    std::unique_ptr<TBitmap> Image;
    std::unique_ptr<TBitmap> Mask;
  };
  std::vector<Entry> Cut(TBitmap* image, TBitmap* mask) const;

  Integer FWidth = 16;
  Integer FHeight = 16;
  bool FMasked = true;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  TDrawingStyle FDrawingStyle = dsNormal;
  TImageType FImageType = itImage;
  Integer FAllocBy = 4;
  bool FShareImages = false;
  std::vector<Entry> FImages;
};

class KV_API TImageList : public TCustomImageList {
  KV_CLASS(TImageList, TCustomImageList)

 public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
  ~TImageList() override;
};
