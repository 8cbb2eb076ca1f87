inherited frmBaseGene: TfrmBaseGene
  Width = 509
  Height = 355
  BorderIcons = [biMaximize]
  Font.Height = -13
  Font.Name = '宋体'
  KeyPreview = True
  Position = poScreenCenter
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  OnKeyPress = FormKeyPress
  OnResize = FormResize
  OnShow = FormShow
  object pnlCondition: TPanel
    Left = 0
    Top = 0
    Width = 151
    Height = 285
    Align = alLeft
    TabOrder = 0
    object lblCondition: TLabel
      Left = 1
      Top = 1
      Width = 149
      Height = 16
      Align = alTop
      Caption = ' 条件方案'
    end
    object ToolBar1: TToolBar
      Left = 1
      Top = 17
      Width = 149
      Height = 24
      Caption = 'ToolBar1'
      Flat = True
      Images = ImageList1
      TabOrder = 0
      object btnInsert: TToolButton
        Left = 0
        Top = 0
        Hint = '保存'
        Caption = '保存(&S)'
        ImageIndex = 1
        OnClick = btnInsertClick
      end
      object btnOpen: TToolButton
        Left = 23
        Top = 0
        Hint = '开启'
        Caption = '开启(&O)'
        ImageIndex = 2
        OnClick = btnOpenClick
      end
      object btnDelete: TToolButton
        Left = 46
        Top = 0
        Hint = '删除'
        Caption = '删除(&D)'
        ImageIndex = 3
        OnClick = btnDeleteClick
      end
      object ToolButton1: TToolButton
        Left = 69
        Top = 0
        Caption = 'ViewIcon'
        DropdownMenu = mnList
        ImageIndex = 4
        Style = tbsDropDown
        OnClick = ToolButton1Click
      end
    end
    object lstCondition: TListView
      Left = 1
      Top = 41
      Width = 149
      Height = 243
      Align = alClient
      ColumnClick = False
      LargeImages = ImageList2
      SmallImages = ImageList1
      PopupMenu = muOperation
      SortType = stText
      TabOrder = 1
      OnDblClick = btnOpenClick
      OnEdited = lstConditionEdited
      OnKeyDown = lstConditionKeyDown
    end
  end
  object Splitter1: TSplitter
    Left = 151
    Top = 0
    Width = 3
    Height = 285
  end
  object pgOption: TExtPageControl
    Left = 154
    Top = 0
    Width = 347
    Height = 285
    Hint = '请输入选项条件'
    ActivePage = tsOption1
    Align = alClient
    TabOrder = 1
    OnChange = pgOptionChange
    OnChanging = pgOptionChanging
    object tsOption1: TTabSheet
      Caption = '基本选项'
    end
    object tsOption2: TTabSheet
      Caption = '系统选项'
      OnShow = tsOption2Show
      object lblToday: TDBLabel
        Left = 8
        Top = 12
        Width = 48
        Height = 13
        Caption = '制表日期'
        FocusControl = edPrintDate
      end
      object edPrintDate: TMaskEdit
        Left = 60
        Top = 8
        Width = 85
        Height = 21
        Hint = '[F2]日期快手'
        TabOrder = 0
      end
      object btnPrintDate: TF2Button
        Left = 145
        Top = 8
        Width = 23
        Height = 21
        Hint = '日期快手'
        GlyphIndex = 9
        F2Control = edPrintDate
      end
    end
  end
  object Panel1: TPanel
    Left = 0
    Top = 285
    Width = 501
    Height = 43
    Align = alBottom
    TabOrder = 2
    object btnOk: TBitBtn
      Left = 181
      Top = 10
      Width = 75
      Height = 25
      Caption = '确定'
      TabOrder = 0
      OnClick = btnOkClick
      Glyph.Data = {
        36060000424D3606000000000000360000002800000020000000100000000100
        1800000000000006000000000000000000000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        80008080008080008080008080008080008080008080008080008080008080FF
        FFFF008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080000080800080800080800080800080800080
        80008080008080008080008080008080008080008080008080008080808080FF
        FFFF008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080000080000080800080800080800080800080800080
        80008080008080008080008080008080008080008080008080808080808080FF
        FFFFFFFFFF008080008080008080008080008080008080008080008080008080
        0080800080800080000080000080000080000080800080800080800080800080
        8000808000808000808000808000808000808000808080808080808080808080
        8080FFFFFFFFFFFF008080008080008080008080008080008080008080008080
        0080800080000080000080000080000080000080000080800080800080800080
        8000808000808000808000808000808000808080808080808080808080808080
        8080808080FFFFFFFFFFFF008080008080008080008080008080008080008080
        0080800080000080000080800080800080000080000080000080800080800080
        8000808000808000808000808000808000808080808080808000808000808080
        8080808080808080FFFFFFFFFFFF008080008080008080008080008080008080
        0080800080000080800080800080800080800080000080000080000080800080
        8000808000808000808000808000808000808080808000808000808000808000
        8080808080808080808080FFFFFFFFFFFF008080008080008080008080008080
        0080800080800080800080800080800080800080800080000080000080000080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080808080808080808080FFFFFFFFFFFF008080008080008080008080
        0080800080800080800080800080800080800080800080800080000080000080
        0000808000808000808000808000808000808000808000808000808000808000
        8080008080008080808080808080808080FFFFFF008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080000080
        0000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080808080808080FFFFFF008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        0000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080808080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
      NumGlyphs = 2
    end
    object btnCancel: TBitBtn
      Left = 307
      Top = 10
      Width = 75
      Height = 25
      Cancel = True
      Caption = '取消'
      ModalResult = 2
      TabOrder = 1
      OnClick = btnCancelClick
      Kind = bkCancel
    end
  end
  object muOperation: TPopupMenu
    Images = ImageList1
    Left = 40
    Top = 120
    object N2: TMenuItem
      Caption = '开启(&O)'
      ImageIndex = 2
      OnClick = btnOpenClick
    end
    object N3: TMenuItem
      Caption = '删除(&D)'
      ImageIndex = 3
      OnClick = btnDeleteClick
    end
  end
  object mnList: TPopupMenu
    Left = 72
    Top = 120
    object N7: TMenuItem
      Caption = '大型图标(&G)'
      Checked = True
      RadioItem = True
      OnClick = ViewIconExecute
    end
    object N8: TMenuItem
      Caption = '小型图标(&M)'
      RadioItem = True
      OnClick = ViewSmallIconExecute
    end
    object N9: TMenuItem
      Caption = '清单(&L)'
      RadioItem = True
      OnClick = ViewListExecute
    end
    object N10: TMenuItem
      Caption = '详细信息(&D)'
      RadioItem = True
      OnClick = ViewReportExecute
    end
  end
  object ImageList1: TImageList
    Height = 18
    Width = 18
    Left = 40
    Top = 160
  end
  object ImageList2: TImageList
    Height = 24
    Width = 24
    Left = 72
    Top = 160
  end
  object MainMidas: TSocketConnection
  end
  object ClientDataSet1: TClientDataSet
    IndexFieldNames = 'NCONDITION;CREATOR;PROGRAMME'
    IndexName = 'Index1'
    ProviderName = 'pvdConSave'
    RemoteServer = MainMidas
  end
end
