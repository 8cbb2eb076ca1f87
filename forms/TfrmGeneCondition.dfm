inherited frmGeneCondition: TfrmGeneCondition
  Width = 420
  Height = 211
  BorderIcons = []
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  KeyPreview = True
  OnKeyPress = FormKeyPress
  object lblCondition: TDBLabel
    Left = 8
    Top = 16
    Width = 84
    Height = 13
    Caption = '         方案名'
    FocusControl = edConName
    Pos = psLeft
  end
  object edConName: TEdit
    Left = 96
    Top = 12
    Width = 140
    Height = 21
    Color = 11534335
    MaxLength = 20
    TabOrder = 0
  end
  object btnOk: TBitBtn
    Left = 248
    Top = 10
    Width = 75
    Height = 25
    Hint = '确定'
    Caption = '确定'
    TabOrder = 1
    OnClick = btnOkClick
  end
  object btnCancel: TBitBtn
    Left = 328
    Top = 10
    Width = 75
    Height = 25
    Cancel = True
    Caption = '取消'
    ModalResult = 2
    TabOrder = 2
  end
  object gbDateFields: TGroupBox
    Left = 4
    Top = 44
    Width = 404
    Height = 132
    Caption = '日期字段'
    TabOrder = 3
    object lblPeriod13: TLabel
      Left = 8
      Top = 24
      Caption = '      条件'
    end
    object cbodatecondition: TComboBox
      Left = 80
      Top = 20
      Width = 200
      Height = 21
      Style = csDropDownList
      ItemHeight = 13
      TabOrder = 0
      OnChange = cbodateconditionChange
    end
    object pnSp: TPanel
      Left = 2
      Top = 50
      Width = 400
      Height = 54
      BevelOuter = bvNone
      TabOrder = 1
      object spDate_B: TBitCheckBox
        Left = 0
        Top = 4
        Width = 76
        Height = 17
        Caption = '起始日期'
        TabOrder = 0
        OnClick = spDate_BClick
      end
      object lblPeriodB: TLabel
        Left = 78
        Top = 6
        Caption = '        =预定运行日'
      end
      object seSetDay_B1: TSpinEdit
        Left = 178
        Top = 2
        Width = 46
        Height = 22
        Enabled = False
        MaxLength = 3
        MaxValue = 99
        MinValue = -99
        TabOrder = 1
        Value = 0
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        OnExit = seSetDay_B1Exit
      end
      object cboSetDay_B1: TComboBox
        Left = 226
        Top = 2
        Width = 40
        Height = 21
        Style = csDropDownList
        Enabled = False
        ItemHeight = 13
        TabOrder = 2
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        Items.Strings = (
          '周'
          '月')
      end
      object cboSetDay_B2: TComboBox
        Left = 268
        Top = 2
        Width = 68
        Height = 21
        Style = csDropDownList
        Enabled = False
        ItemHeight = 13
        TabOrder = 3
        OnChange = cboSetDay_B2Change
        OnEnter = seSetDay_B1Enter
        Items.Strings = (
          '加/减'
          '第一天'
          '最后一天')
      end
      object seSetDay_B2: TSpinEdit
        Left = 338
        Top = 2
        Width = 46
        Height = 22
        Enabled = False
        MaxLength = 4
        MaxValue = 999
        MinValue = -999
        TabOrder = 4
        Value = 0
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        OnExit = seSetDay_B1Exit
      end
      object lblPeriodB1: TLabel
        Left = 386
        Top = 6
        Caption = '天'
      end
      object spDate_E: TBitCheckBox
        Left = 0
        Top = 30
        Width = 76
        Height = 17
        Caption = '截止日期'
        TabOrder = 5
        OnClick = spDate_EClick
      end
      object lblPeriodE: TLabel
        Left = 78
        Top = 32
        Caption = '        =预定运行日'
      end
      object seSetDay_E1: TSpinEdit
        Left = 178
        Top = 28
        Width = 46
        Height = 22
        Enabled = False
        MaxLength = 3
        MaxValue = 99
        MinValue = -99
        TabOrder = 6
        Value = 0
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        OnExit = seSetDay_B1Exit
      end
      object cboSetDay_E1: TComboBox
        Left = 226
        Top = 28
        Width = 40
        Height = 21
        Style = csDropDownList
        Enabled = False
        ItemHeight = 13
        TabOrder = 7
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        Items.Strings = (
          '周'
          '月')
      end
      object cboSetDay_E2: TComboBox
        Left = 268
        Top = 28
        Width = 68
        Height = 21
        Style = csDropDownList
        Enabled = False
        ItemHeight = 13
        TabOrder = 8
        OnChange = cboSetDay_E2Change
        OnEnter = seSetDay_B1Enter
        Items.Strings = (
          '加/减'
          '第一天'
          '最后一天')
      end
      object seSetDay_E2: TSpinEdit
        Left = 338
        Top = 28
        Width = 46
        Height = 22
        Enabled = False
        MaxLength = 4
        MaxValue = 999
        MinValue = -999
        TabOrder = 9
        Value = 0
        OnChange = seSetDay_B1Change
        OnEnter = seSetDay_B1Enter
        OnExit = seSetDay_B1Exit
      end
      object lblPeriodE1: TLabel
        Left = 386
        Top = 32
        Caption = '天'
      end
    end
    object pnEdit: TPanel
      Left = 2
      Top = 50
      Width = 400
      Height = 28
      BevelOuter = bvNone
      TabOrder = 2
      Visible = False
      object edSetDate: TBitCheckBox
        Left = 0
        Top = 4
        Width = 76
        Height = 17
        Caption = '变动日期'
        TabOrder = 0
        OnClick = edSetDateClick
      end
      object lblPeriod15: TLabel
        Left = 78
        Top = 6
        Caption = '=预定运行日'
      end
      object seSetDay1: TSpinEdit
        Left = 178
        Top = 2
        Width = 46
        Height = 22
        Enabled = False
        MaxLength = 3
        MaxValue = 99
        MinValue = -99
        TabOrder = 1
        Value = 0
        OnChange = seSetDay1Change
        OnEnter = seSetDay1Enter
        OnExit = seSetDay1Exit
      end
      object cboSetDay1: TComboBox
        Left = 226
        Top = 2
        Width = 40
        Height = 21
        Style = csDropDownList
        Enabled = False
        ItemHeight = 13
        TabOrder = 2
        OnChange = cboSetDay1Change
        OnEnter = seSetDay1Enter
        Items.Strings = (
          '周'
          '月')
      end
      object cboSetDay2: TComboBox
        Left = 268
        Top = 2
        Width = 68
        Height = 21
        Style = csDropDownList
        Enabled = False
        ItemHeight = 13
        TabOrder = 3
        OnChange = cboSetDay2Change
        OnEnter = seSetDay1Enter
        Items.Strings = (
          '加/减'
          '第一天'
          '最后一天')
      end
      object seSetDay2: TSpinEdit
        Left = 338
        Top = 2
        Width = 46
        Height = 22
        Enabled = False
        MaxLength = 4
        MaxValue = 999
        MinValue = -999
        TabOrder = 4
        Value = 0
        OnChange = seSetDay1Change
        OnEnter = seSetDay1Enter
      end
      object lblPeriod16: TLabel
        Left = 386
        Top = 6
        Caption = '天'
      end
    end
  end
end
