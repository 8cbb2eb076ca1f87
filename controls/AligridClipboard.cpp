// Aligrid: the grid's clipboard commands (the selection as Tab-separated lines of text).
#include "controls/Aligrid.h"
#include "controls/GridUtils.h"
#include "platform/os/clipbrd.h"

void TStringAlignGrid::CopyToClipboard(char Separator, const TGridRect& Rect) const {
  TMemoryStream stream;
  GridToStream(&stream, Separator, Rect);
  StreamToClipboard(&stream, CF_TEXT);
}

void TStringAlignGrid::PasteFromClipboard(char Separator, const TGridRect& Rect) {
  TMemoryStream stream;
  ClipboardToStream(&stream, CF_TEXT);
  StreamToGrid(&stream, Separator, Rect);
}
