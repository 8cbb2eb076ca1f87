// Fuzzes the grid's form-file readers: the tagged record stream and every property the grid
// stores or still reads (PropCell ... SelectedColorRow). The first byte picks the property,
// the rest is its value. Any input must give a grid or a filer error, never a crash, a leak
// or an allocation beyond the grid's size.
#include <cstdint>
#include <map>
#include <string>

#include "controls/Aligrid.h"
#include "platform/classes/filer.h"
#include "platform/classes/streams.h"
#include "platform/rtl/exceptions.h"

namespace {

// A filer that only collects the grid's readers by name.
class KvCollectingFiler : public TFiler {
 public:
  explicit KvCollectingFiler(TStream* s) : TFiler(s) {}
  void DefineProperty(const AnsiString& name, const TReaderProc& readData, const TWriterProc&, bool) override {
    if (readData) Readers.emplace_back(name, readData);
  }
  void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData, const TStreamProc&, bool) override {
    if (readData) Binary.emplace_back(name, readData);
  }
  std::vector<std::pair<AnsiString, TReaderProc>> Readers;
  std::vector<std::pair<AnsiString, TStreamProc>> Binary;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  TStringAlignGrid grid(nullptr);
  grid.SetColCount(6);
  grid.SetRowCount(6);
  TMemoryStream none;
  KvCollectingFiler filer(&none);
  grid.DefineProperties(&filer);
  const std::size_t choices = filer.Readers.size() + filer.Binary.size() + 1;
  const std::size_t pick = data[0] % choices;
  TMemoryStream input;
  input.WriteBuffer(data + 1, static_cast<Longint>(size - 1));
  input.SetPosition(0);
  try {
    if (pick < filer.Readers.size()) {
      TReader reader(&input);
      filer.Readers[pick].second(&reader);
    } else if (pick < filer.Readers.size() + filer.Binary.size()) {
      filer.Binary[pick - filer.Readers.size()].second(&input);
    } else {
      TReader reader(&input);
      TCellProperties record(&grid);
      record.ReadData(&reader, &grid);
    }
  } catch (const Exception&) {
  }
  // Whatever was read must draw and write again.
  grid.Canvas()->SetRecording(false);
  grid.Repaint();
  TMemoryStream out;
  WriteComponentToStream(&out, &grid);
  return 0;
}
