inherited frmKVDialog: TfrmKVDialog
  BorderStyle = bsDialog
  ClientHeight = 322
  ClientWidth = 394
  Font.Height = -13
  Font.Name = '宋体'
  KeyPreview = True
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnKeyPress = FormKeyPress
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
end
