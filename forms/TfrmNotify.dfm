inherited frmNotify: TfrmNotify
  Width = 539
  Height = 234
  Caption = '被通知人'
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 13
  object grReceive: TStringAlignGrid
    Left = 4
    Top = 4
    Width = 523
    Height = 160
    ColCount = 8
    DefaultRowHeight = 18
    FixedCols = 0
    RowCount = 2
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goEditing, goAlwaysShowEditor]
    TabOrder = 0
    OnKeyDown = grReceiveKeyDown
    OnShowHintCell = grReceiveShowHintCell
    OnEditButtonClick = grReceiveEditButtonClick
    ColWidths = (
      47
      50
      80
      133
      68
      33
      32
      32)
    Cells = (
      0
      0
      '收件人'
      1
      0
      '姓名'
      2
      0
      '手机号码'
      3
      0
      '邮箱地址'
      4
      0
      '类型'
      5
      0
      '消息'
      6
      0
      '短信'
      7
      0
      '邮件')
  end
  object me01: TMemo
    Left = 8
    Top = 172
    Width = 89
    Height = 25
    Lines.Strings = (
      '1.系统用户'
      '5.Portal用户')
    TabOrder = 3
    Visible = False
  end
  object me04: TMemo
    Left = 104
    Top = 172
    Width = 89
    Height = 25
    Lines.Strings = (
      '[F2]系统用户开窗')
    TabOrder = 4
    Visible = False
  end
  object BitBtn1: TBitBtn
    Left = 360
    Top = 172
    Width = 75
    Height = 25
    Caption = '确定'
    Default = True
    ModalResult = 1
    TabOrder = 1
    OnClick = BitBtn1Click
  end
  object BitBtn2: TBitBtn
    Left = 444
    Top = 172
    Width = 75
    Height = 25
    Cancel = True
    Caption = '取消'
    ModalResult = 2
    TabOrder = 2
  end
end
