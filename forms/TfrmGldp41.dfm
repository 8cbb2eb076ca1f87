inherited frmGldp41: TfrmGldp41
  OnCreate = FormCreate
  inherited pgOption: TExtPageControl
    inherited tsOption1: TTabSheet
      object lbl01: TLabel
        Left = 8
        Top = 12
        Width = 72
        Height = 13
        Caption = '选择报表编号'
      end
      object lblTE002: TLabel
        Left = 186
        Top = 12
        Width = 200
        Height = 13
        AutoSize = False
      end
      object ed01: TEdit
        Left = 90
        Top = 8
        Width = 70
        Height = 21
        Hint = '[F2]报表结构信息查询'
        TabOrder = 0
        OnExit = ed01Exit
      end
      object F2Button1: TF2Button
        Left = 160
        Top = 8
        Width = 21
        Height = 21
        Hint = '报表结构信息查询'
        Flat = True
        GlyphIndex = 8
        F2Control = ed01
      end
      object sp02: TSelectPanel
        Left = 8
        Top = 36
        Width = 400
        Height = 110
        Caption = '选择部门级次'
        TabOrder = 1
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
        ShowColumnHeader = False
        SortListBox = True
        Style = sp_Discrete
        UserChoice = True
        ValueType = vt_String
      end
      object rg07: TKvRadioGroup
        Left = 8
        Top = 150
        Width = 200
        Height = 45
        Caption = '选择打印种类'
        Columns = 2
        ItemIndex = 0
        Items.Strings = (
          '选择科目级次'
          '不展明细')
        TabOrder = 2
        OnClick = rg07Click
      end
      object lbl07: TDBLabel
        Left = 216
        Top = 162
        Width = 72
        Height = 13
        Caption = '截止科目级次'
        AutoAlign = False
        FocusControl = ed07
      end
      object ed07: TEdit
        Left = 292
        Top = 158
        Width = 30
        Height = 21
        TabOrder = 3
        OnExit = ed07Exit
        OnKeyPress = ed07KeyPress
      end
      object chk07: TBitCheckBox
        Left = 216
        Top = 182
        Width = 120
        Height = 17
        Caption = '仅打印末级科目'
        TabOrder = 4
        OnClick = chk07Click
      end
      object sp03: TSelectPanel
        Left = 8
        Top = 204
        Width = 400
        Height = 45
        Caption = '选择信息日期'
        TabOrder = 5
        OnExit = sp03Exit
        BeginWords.Strings = (
          '起'
          '起')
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
        DateSign = '/'
        FinalWords.Strings = (
          '止'
          '止')
        GlyphIndex = 9
        HintWord = '区间选择'
        Style = sp_Range
        UserChoice = True
        ValueType = vt_Date
      end
    end
    object TabSheet1: TTabSheet
      Caption = '高级选项'
      PageIndex = 1
      object lbl04: TLabel
        Left = 8
        Top = 64
        Width = 72
        Height = 13
        Caption = '选择金额单位'
      end
      object rgp06: TKvRadioGroup
        Left = 8
        Top = 8
        Width = 250
        Height = 45
        Caption = '选择打印'
        Columns = 2
        ItemIndex = 0
        Items.Strings = (
          '科目名称'
          '科目别名')
        TabOrder = 0
      end
      object cbo04: TComboBox
        Left = 90
        Top = 60
        Width = 100
        Height = 21
        Style = csDropDownList
        TabOrder = 1
        Items.Strings = (
          '元'
          '千'
          '百万')
      end
      object chk08: TBitCheckBox
        Left = 8
        Top = 92
        Width = 150
        Height = 17
        Caption = '包含未过账凭证'
        TabOrder = 2
      end
    end
  end
  inherited Panel1: TPanel
    inherited btnOk: TBitBtn
      OnClick = btnOkClick
    end
  end
end
