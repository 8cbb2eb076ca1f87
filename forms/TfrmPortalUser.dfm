inherited frmPortalUser: TfrmPortalUser
  Caption = 'Portal 用户信息查询'
  ClientHeight = 426
  ClientWidth = 359
  OnCloseQuery = FormCloseQuery
  PixelsPerInch = 96
  TextHeight = 13
  object grUser: TStringAlignGrid
    Left = 8
    Top = 8
    Width = 343
    Height = 370
    ColCount = 2
    DefaultRowHeight = 18
    FixedCols = 0
    RowCount = 2
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect]
    TabOrder = 0
    ColWidths = (
      154
      143)
    Cells = (
      0
      0
      '用户编号'
      1
      0
      '用户名称')
  end
  object BitBtn1: TBitBtn
    Left = 192
    Top = 390
    Width = 75
    Height = 25
    Caption = '确定'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object BitBtn2: TBitBtn
    Left = 276
    Top = 390
    Width = 75
    Height = 25
    Cancel = True
    Caption = '取消'
    ModalResult = 2
    TabOrder = 2
  end
end
