inherited frmRunningWinC: TfrmRunningWinC
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = '报表开启中，请稍候...'
  ClientHeight = 51
  ClientWidth = 158
  Color = clAqua
  Position = poOwnerFormCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 30
    Width = 143
    Height = 13
    Caption = '报表开启中，请稍候...'
    Font.Charset = GB2312_CHARSET
    Font.Color = clRed
    Font.Height = -13
    Font.Name = '宋体'
    Font.Style = []
    ParentFont = False
  end
  object Animate1: TAnimate
    Left = 71
    Top = 8
    Width = 16
    Height = 16
    CommonAVI = aviFindFile
    StopFrame = 8
  end
end
