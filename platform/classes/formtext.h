// Text form descriptions: the text syntax of a component stream and its conversion to and
// from the binary value stream (filer.h).
//
//   object frmMain: TfrmMain            (also "inherited", "inline"; "object TClass" when
//     Caption = 'Title'#13#10'second'    the component has no name; "[n]" after the class
//     Left = -8                          gives the child position)
//     Ratio = 1.5                        vaExtended (1.5s single, 1.5c currency, 1.5d date)
//     Color = clBtnFace                  identifiers, dotted references (Form2.Edit1),
//     Font.Style = [fsBold, fsItalic]    True/False/nil/Null, sets [..], lists (..),
//     Items = ('a' 'b')                  binary {0A0B...}, collections <item .. end>
//     Columns = <
//       item
//         Width = 20
//       end>
//     object btnOk: TButton
//       OnClick = btnOkClick
//     end
//   end
//
// Files are UTF-8. A quoted string becomes design-code-page (GB2312) bytes; #nnn is a
// character code: up to 255 a byte, above 255 a wide character, which makes the whole string
// a wide string (vaWString), as does a quoted character the design code page cannot hold.
// Quoted pieces and #nnn join without a blank; "+" joins strings across lines.
//
// Errors in a text raise EParserError "<reason> on line <n>".
#pragma once

#include <string>
#include <string_view>

#include "platform/classes/filer.h"
#include "platform/classes/streams.h"

// Converts a text description (UTF-8) into a binary component stream ("TPF0" first),
// written at output's position.
KV_API void ObjectTextToBinary(std::string_view text, TStream* output);
KV_API void ObjectTextToBinary(TStream* input, TStream* output);
// Converts a binary component stream (from input's position) into a text description.
KV_API std::string ObjectBinaryToText(TStream* input);
KV_API void ObjectBinaryToText(TStream* input, TStream* output);

// The text description of a component (its stream written and converted to text).
KV_API std::string ComponentToText(TComponent* component);
// Reads a text description into instance (nullptr: a new component of the description's
// class).
KV_API TComponent* ReadComponentFromText(std::string_view text, TComponent* instance);
