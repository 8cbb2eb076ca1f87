object frmControlGallery: TfrmControlGallery
  Left = 120
  Top = 80
  BorderStyle = bsDialog
  Caption = '报表条件'
  ClientHeight = 430
  ClientWidth = 640
  Color = clBtnFace
  Font.Height = -12
  Font.Name = '宋体'
  PixelsPerInch = 96
  TextHeight = 12
  object lbl01: TDBLabel
    Left = 8
    Top = 16
    Width = 48
    Height = 12
    Caption = '报表结构'
    AutoAlign = True
    AutoCaption = True
    FocusControl = ed01
    Gap = 4
    Pos = psLeft
  end
  object ed01: TEdit
    Left = 80
    Top = 12
    Width = 120
    Height = 21
    AutoSize = False
    TabOrder = 0
  end
  object F2Button1: TF2Button
    Left = 202
    Top = 12
    Width = 21
    Height = 21
    Hint = '报表结构信息查询'
    GlyphIndex = 8
    AutoAlign = True
    F2Control = ed01
    Gap = 2
  end
  object btnNotify: TGSpeedButton
    Left = 240
    Top = 12
    Width = 23
    Height = 23
    Flat = True
    GlyphIndex = 39
  end
  object chk07: TBitCheckBox
    Left = 280
    Top = 14
    Width = 120
    Height = 17
    Caption = '仅打印末级科目'
    TabOrder = 1
  end
  object chk08: TBitCheckBox
    Left = 410
    Top = 14
    Width = 120
    Height = 17
    AllowGrayed = True
    Caption = '包含&未过账凭证'
    State = cbGrayed
    TabOrder = 2
  end
  object sp02: TSelectPanel
    Left = 8
    Top = 44
    Width = 300
    Height = 110
    Caption = '选择部门级次'
    TabOrder = 3
    BeginWords.Strings = (
      '起'
      '起')
    ColumnsAutoSize = True
    CanOpenWin = True
    CheckDuplicate = cd_CheckCase
    ChildHints.Strings = (
      '用户自定输入方式'
      '[F2]部门信息查询'
      '部门信息查询'
      '[F2]部门信息查询'
      '部门信息查询'
      '[F2]部门信息查询'
      '部门信息查询'
      '多选-删除一笔信息'
      '多选-删除己选信息')
    DateSign = '/'
    FinalWords.Strings = (
      '止'
      '止')
    GlyphIndex = 78
    HintWord = '区间选择'
    HideSelection = False
    OtherHeight = 45
    OtherWidth = 353
    ShowColumnHeader = False
    SortListBox = True
    Style = sp_Discrete
    UseDiscard = False
    UserChoice = True
    UseVertical = False
    ValueType = vt_String
  end
  object sp03: TSelectPanel
    Left = 320
    Top = 44
    Width = 312
    Height = 45
    Caption = '选择信息日期'
    TabOrder = 4
    BeginWords.Strings = (
      '起'
      '起')
    ColumnsAutoSize = True
    CanOpenWin = True
    ChildHints.Strings = (
      '用户自定输入方式'
      '[F2]日期快手'
      '日期快手'
      '[F2]日期快手'
      '日期快手'
      '多选-己选择的信息'
      '多选-信息开窗'
      '多选-删除一笔信息'
      '多选-删除己选信息')
    DateType = dt_YYYYMMDD
    DateSign = '/'
    FinalWords.Strings = (
      '止'
      '止')
    GlyphIndex = 9
    HintWord = '区间选择'
    HideSelection = False
    OtherHeight = 105
    OtherWidth = 200
    ShowColumnHeader = False
    Style = sp_Range
    UseDiscard = False
    UserChoice = True
    UseVertical = False
    ValueType = vt_Date
  end
  object sp04: TSelectPanel
    Left = 320
    Top = 94
    Width = 312
    Height = 110
    Caption = '选择科目'
    TabOrder = 5
    BeginWords.Strings = (
      '从'
      '起始')
    ColumnsAutoSize = True
    CanOpenWin = True
    ChildHints.Strings = (
      '用户自定输入方式')
    DateSign = '/'
    FinalWords.Strings = (
      '到'
      '截止')
    GlyphIndex = 8
    HintWord = '区间选择'
    HideSelection = False
    OtherHeight = 45
    OtherWidth = 353
    ShowColumnHeader = False
    Style = sp_UserChoice
    UseDiscard = False
    UserChoice = True
    UseVertical = False
    ValueType = vt_Number
  end
  object rg07: TKvRadioGroup
    Left = 8
    Top = 162
    Width = 300
    Height = 64
    Caption = '选择打印种类'
    Columns = 2
    ItemIndex = 0
    Items.Strings = (
      '选择科目级次'
      '不展明细')
    TabOrder = 6
  end
  object rbDirect: TKvRadioButton
    Left = 320
    Top = 212
    Width = 140
    Height = 17
    Caption = '直接查询'
    Checked = True
    TabOrder = 7
    TabStop = True
  end
  object rbQueue: TKvRadioButton
    Left = 470
    Top = 212
    Width = 140
    Height = 17
    Caption = '排入队列'
    TabOrder = 8
  end
  object edEveryHour: TKvEdit
    Left = 80
    Top = 236
    Width = 60
    Height = 21
    AutoSize = False
    TabOrder = 9
    Caption = '每隔小时'
    LabelPosition = lpLeft
    LabelSpacing = 4
  end
  object meDay: TKvSpinEdit
    Left = 240
    Top = 236
    Width = 60
    Height = 21
    MaxValue = 31
    MinValue = 1
    TabOrder = 10
    Value = 1
  end
  object pgOption: TExtPageControl
    Left = 8
    Top = 268
    Width = 624
    Height = 154
    ActivePage = tsOption1
    TabOrder = 11
    object tsOption1: TTabSheet
      Caption = '基本选项'
      object lblToday: TDBLabel
        Left = 8
        Top = 12
        Width = 48
        Height = 12
        Caption = '制表日期'
        AutoAlign = True
        AutoCaption = True
        FocusControl = edPrintDate
        Gap = 4
        Pos = psLeft
      end
      object edPrintDate: TMaskEdit
        Left = 80
        Top = 8
        Width = 100
        Height = 21
        AutoSize = False
        EditMask = '9999/99/99;1; '
        MaxLength = 10
        TabOrder = 0
        Text = '    /  /  '
      end
      object btnPrintDate: TF2Button
        Left = 182
        Top = 8
        Width = 21
        Height = 21
        Hint = '日期快手'
        GlyphIndex = 9
        AutoAlign = True
        F2Control = edPrintDate
        Gap = 2
      end
    end
    object tsHidden: TTabSheet
      Caption = '隐藏'
      TabVisible = False
    end
    object tsOption2: TTabSheet
      Caption = '系统选项'
    end
  end
end
