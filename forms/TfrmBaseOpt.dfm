inherited frmBaseOpt: TfrmBaseOpt
  Width = 587
  Height = 456
  inherited pgOption: TExtPageControl
    inherited tsOption2: TTabSheet
      object grpGenTime: TGroupBox
        Left = 8
        Top = 41
        Width = 220
        Height = 115
        Caption = '生成时间'
        TabOrder = 1
        object rdoRealTime: TKvRadioButton
          Left = 5
          Top = 12
          Width = 150
          Height = 17
          Hint = '信息需要立即生成'
          Caption = '实时生成信息'
          TabOrder = 0
          OnClick = rdoQueueClick
        end
        object rdoQueue: TKvRadioButton
          Left = 5
          Top = 28
          Width = 150
          Height = 17
          Hint = '排入工作队列等候运行'
          Caption = '放入工作队列'
          Checked = True
          TabOrder = 1
          OnClick = rdoQueueClick
        end
        object rdoExceptTime: TKvRadioButton
          Left = 5
          Top = 43
          Width = 150
          Height = 17
          Hint = '按设置时间生成报表'
          Caption = '在下列时间生成信息'
          TabOrder = 2
          OnClick = rdoExceptTimeClick
        end
        object pnlTime: TPanel
          Left = 15
          Top = 60
          Width = 200
          Height = 50
          BevelOuter = bvNone
          Enabled = False
          TabOrder = 3
          object lalHour: TLabel
            Left = 36
            Top = 32
            Width = 12
            Height = 13
            Caption = '时'
          end
          object lblMin: TLabel
            Left = 100
            Top = 32
            Width = 12
            Height = 13
            Caption = '分'
          end
          object lblSec: TLabel
            Left = 165
            Top = 32
            Width = 12
            Height = 13
            Caption = '秒'
          end
          object edDate: TMaskEdit
            Left = 1
            Top = 1
            Width = 85
            Height = 21
            Hint = '[F2]日期快手'
            TabOrder = 0
            OnEnter = edDateEnter
            OnExit = edDateExit
          end
          object btnDate: TF2Button
            Left = 86
            Top = 1
            Width = 23
            Height = 21
            Hint = '日期快手'
            Flat = True
            GlyphIndex = 9
            F2Control = edDate
          end
          object edHour: TSpinEdit
            Left = 1
            Top = 27
            Width = 35
            Height = 21
            Hint = '时间: 时'
            MaxLength = 2
            MaxValue = 23
            MinValue = 0
            TabOrder = 1
            Value = 0
          end
          object edMin: TSpinEdit
            Left = 64
            Top = 27
            Width = 35
            Height = 21
            Hint = '时间: 分'
            MaxLength = 2
            MaxValue = 59
            MinValue = 0
            TabOrder = 2
            Value = 0
          end
          object edSec: TSpinEdit
            Left = 130
            Top = 27
            Width = 35
            Height = 21
            Hint = '时间: 秒'
            MaxLength = 2
            MaxValue = 59
            MinValue = 0
            TabOrder = 3
            Value = 0
          end
        end
      end
      object chkNotify: TBitCheckBox
        Left = 10
        Top = 162
        Width = 95
        Height = 17
        Caption = '完成后通知'
        TabOrder = 2
        OnClick = chkNotifyClick
      end
      object btnNotify: TF2Button
        Left = 108
        Top = 156
        Width = 23
        Height = 23
        Hint = '选择需要通知的用户'
        Enabled = False
        Flat = True
        GlyphIndex = 39
        OnClick = btnNotifyClick
      end
      object grpAlarm: TGroupBox
        Left = 8
        Top = 190
        Width = 140
        Height = 50
        Caption = '通知方式'
        TabOrder = 3
        Visible = False
        object chkAlarm: TBitCheckBox
          Left = 8
          Top = 14
          Width = 100
          Height = 17
          Caption = '显示讯息'
          TabOrder = 0
          Visible = False
        end
        object chkKvPager: TBitCheckBox
          Left = 8
          Top = 30
          Width = 100
          Height = 17
          Caption = 'B.B.CALL'
          TabOrder = 1
          Visible = False
        end
      end
    end
    object tsPeriodOption: TTabSheet
      Caption = '周期性设置'
      ImageIndex = 2
      OnShow = tsPeriodOptionShow
    end
  end
  inherited Panel1: TPanel
    object btnPeriod: TSpeedButton
      Left = 8
      Top = 10
      Width = 75
      Height = 25
      Hint = '周期性工作设置'
      AllowAllUp = True
      GroupIndex = 2
      Caption = '周期性'
      OnClick = btnPeriodClick
    end
    object btnSpd: TSpeedButton
      Left = 256
      Top = 10
      Width = 11
      Height = 23
      Caption = '▼'
      OnClick = btnSpdClick
    end
    object btnOK01: TBitBtn
      Left = 400
      Top = 10
      Width = 75
      Height = 25
      Caption = '确定'
      TabOrder = 2
      Visible = False
    end
    object btnOK02: TBitBtn
      Left = 400
      Top = 10
      Width = 75
      Height = 25
      Caption = '确定'
      TabOrder = 3
      Visible = False
      OnClick = btnOkClick
    end
  end
  object pmOKExit: TPopupMenu
    Left = 104
    Top = 160
    object miOKExit: TMenuItem
      Caption = '处理后直接退出作业(&C)'
      ImageIndex = 5
      OnClick = miOKExitClick
    end
    object miOKNoExit: TMenuItem
      Caption = '处理后并不退出作业(&B)'
      ImageIndex = 6
      OnClick = miOKNoExitClick
    end
  end
end
