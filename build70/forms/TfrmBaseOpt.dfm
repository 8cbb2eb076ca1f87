inherited frmBaseOpt: TfrmBaseOpt
  Width = 538
  Height = 423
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
      object grpAlarm: TGroupBox
        Left = 8
        Top = 190
        Width = 140
        Height = 50
        Caption = '通知方式'
        TabOrder = 3
        object chkAlarm: TBitCheckBox
          Left = 8
          Top = 14
          Width = 100
          Height = 17
          Caption = '显示讯息'
          TabOrder = 0
        end
        object chkKvPager: TBitCheckBox
          Left = 8
          Top = 30
          Width = 100
          Height = 17
          Caption = 'B.B.CALL'
          TabOrder = 1
        end
      end
    end
    object tsPeriodOption: TTabSheet
      Caption = '周期性设置'
      ImageIndex = 2
      OnShow = tsPeriodOptionShow
      object lblPeriod1: TLabel
        Left = 8
        Top = 12
        Width = 48
        Height = 13
        Caption = '运行时间'
      end
      object sePeriodHour: TSpinEdit
        Left = 64
        Top = 8
        Width = 40
        Height = 21
        Hint = '时间: 时'
        MaxLength = 2
        MaxValue = 23
        MinValue = 0
        TabOrder = 0
        Value = 0
        OnExit = sePeriodHourExit
      end
      object lblPeriod2: TLabel
        Left = 106
        Top = 12
        Width = 12
        Height = 13
        Caption = '时'
      end
      object sePeriodMin: TSpinEdit
        Left = 122
        Top = 8
        Width = 40
        Height = 21
        Hint = '时间: 分'
        MaxLength = 2
        MaxValue = 59
        MinValue = 0
        TabOrder = 1
        Value = 0
        OnExit = sePeriodHourExit
      end
      object lblPeriod3: TLabel
        Left = 164
        Top = 12
        Width = 12
        Height = 13
        Caption = '分'
      end
      object gbCycleStyle: TGroupBox
        Left = 8
        Top = 36
        Width = 400
        Height = 81
        Caption = '循环模式'
        TabOrder = 2
        object rdoEveryday: TKvRadioButton
          Left = 8
          Top = 18
          Width = 90
          Height = 17
          Caption = '每天'
          Checked = True
          TabOrder = 0
          OnClick = rdoEverydayClick
        end
        object rdoEveryWeek: TKvRadioButton
          Left = 8
          Top = 38
          Width = 90
          Height = 17
          Caption = '每周'
          TabOrder = 1
          OnClick = rdoEveryWeekClick
        end
        object rdoEveryMonth: TKvRadioButton
          Left = 8
          Top = 58
          Width = 90
          Height = 17
          Caption = '每月'
          TabOrder = 2
          OnClick = rdoEveryMonthClick
        end
        object pnDay: TPanel
          Left = 110
          Top = 13
          Width = 200
          Height = 25
          BevelOuter = bvNone
          TabOrder = 4
          object lblPeriod4: TLabel
            Left = 0
            Top = 4
            Width = 12
            Height = 13
            Caption = '每'
          end
          object meDay: TKvSpinEdit
            Left = 16
            Top = 0
            Width = 50
            Height = 21
            MaxLength = 3
            MaxValue = 999
            MinValue = 1
            TabOrder = 0
            Value = 1
            OnExit = meDayExit
          end
          object lblPeriod5: TLabel
            Left = 70
            Top = 4
            Width = 12
            Height = 13
            Caption = '天'
          end
        end
        object pnWeek: TPanel
          Left = 110
          Top = 13
          Width = 280
          Height = 25
          BevelOuter = bvNone
          TabOrder = 5
          Visible = False
          object lblPeriod6: TLabel
            Left = 0
            Top = 4
            Width = 54
            Height = 13
            Caption = ' 重复于每'
          end
          object meWeek: TKvSpinEdit
            Left = 56
            Top = 0
            Width = 40
            Height = 21
            MaxLength = 2
            MaxValue = 99
            MinValue = 1
            TabOrder = 0
            Value = 1
            OnExit = meDayExit
          end
          object lblPeriod7: TLabel
            Left = 100
            Top = 4
            Width = 24
            Height = 13
            Caption = '周的'
          end
          object cboDayofWeek: TComboBox
            Left = 128
            Top = 0
            Width = 80
            Height = 21
            Style = csDropDownList
            TabOrder = 1
            Items.Strings = (
              '星期日'
              '星期一'
              '星期二'
              '星期三'
              '星期四'
              '星期五'
              '星期六')
          end
        end
        object pnMonth: TPanel
          Left = 110
          Top = 13
          Width = 290
          Height = 55
          BevelOuter = bvNone
          TabOrder = 6
          Visible = False
          object rdomonth_1: TKvRadioButton
            Left = 0
            Top = 2
            Width = 30
            Height = 17
            Caption = '每'
            Checked = True
            TabOrder = 0
            OnClick = rdomonth_1Click
          end
          object meMonth_M1: TKvSpinEdit
            Left = 32
            Top = 0
            Width = 40
            Height = 21
            MaxLength = 2
            MaxValue = 99
            MinValue = 1
            TabOrder = 1
            Value = 1
            OnExit = meDayExit
          end
          object lblPeriod8: TLabel
            Left = 76
            Top = 4
            Width = 36
            Height = 13
            Caption = '个月的'
          end
          object meMonth_D: TKvSpinEdit
            Left = 116
            Top = 0
            Width = 40
            Height = 21
            MaxLength = 2
            MaxValue = 31
            MinValue = 1
            TabOrder = 2
            Value = 1
            OnExit = meMonth_DExit
          end
          object lblPeriod9: TLabel
            Left = 160
            Top = 4
            Width = 12
            Height = 13
            Caption = '日'
          end
          object rdomonth_2: TKvRadioButton
            Left = 0
            Top = 30
            Width = 30
            Height = 17
            Caption = '每'
            TabOrder = 3
            OnClick = rdomonth_2Click
          end
          object meMonth_M2: TKvSpinEdit
            Left = 32
            Top = 28
            Width = 40
            Height = 21
            MaxLength = 2
            MaxValue = 99
            MinValue = 1
            TabOrder = 4
            Value = 1
            OnExit = meDayExit
          end
          object lblPeriod10: TLabel
            Left = 76
            Top = 32
            Width = 36
            Height = 13
            Caption = '个月的'
          end
          object cbo1Month_M2: TComboBox
            Left = 116
            Top = 28
            Width = 70
            Height = 21
            Style = csDropDownList
            TabOrder = 5
            Items.Strings = (
              '第 1 个'
              '第 2 个'
              '第 3 个'
              '第 4 个'
              '最后')
          end
          object cbo2Month_M2: TComboBox
            Left = 190
            Top = 28
            Width = 80
            Height = 21
            Style = csDropDownList
            TabOrder = 6
            Items.Strings = (
              '星期日'
              '星期一'
              '星期二'
              '星期三'
              '星期四'
              '星期五'
              '星期六')
          end
        end
      end
      object gbCycleRang: TGroupBox
        Left = 8
        Top = 120
        Width = 400
        Height = 80
        Caption = '循环范围'
        TabOrder = 3
        object lblPeriod11: TLabel
          Left = 8
          Top = 20
          Width = 48
          Height = 13
          Caption = '开始日期'
        end
        object meStartDate: TMaskEdit
          Left = 60
          Top = 16
          Width = 85
          Height = 21
          Hint = '[F2]日期快手'
          TabOrder = 0
        end
        object btnStartDate: TF2Button
          Left = 145
          Top = 16
          Width = 23
          Height = 21
          Hint = '日期快手'
          Flat = True
          GlyphIndex = 9
          F2Control = meStartDate
        end
        object rbCycleRang_1: TKvRadioButton
          Left = 180
          Top = 12
          Width = 110
          Height = 17
          Caption = '没有退出日期'
          Checked = True
          TabOrder = 1
          OnClick = rbCycleRang_1Click
        end
        object rbCycleRang_2: TKvRadioButton
          Left = 180
          Top = 32
          Width = 60
          Height = 17
          Caption = '在反复'
          TabOrder = 2
          OnClick = rbCycleRang_2Click
        end
        object meCycleRang_2: TKvSpinEdit
          Left = 242
          Top = 30
          Width = 48
          Height = 21
          MaxLength = 3
          MaxValue = 999
          MinValue = 1
          TabOrder = 3
          Value = 1
          OnChange = meCycleRang_2Change
          OnExit = meDayExit
        end
        object lblPeriod12: TLabel
          Left = 294
          Top = 34
          Width = 48
          Height = 13
          Caption = '次后退出'
        end
        object rbCycleRang_3: TKvRadioButton
          Left = 180
          Top = 54
          Width = 70
          Height = 17
          Caption = '退出日期'
          TabOrder = 4
          OnClick = rbCycleRang_3Click
        end
        object meEndDate: TMaskEdit
          Left = 252
          Top = 52
          Width = 85
          Height = 21
          Hint = '[F2]日期快手'
          TabOrder = 5
          OnChange = meEndDateChange
          OnExit = meEndDateExit
        end
        object btnEndDate: TF2Button
          Left = 337
          Top = 52
          Width = 23
          Height = 21
          Hint = '日期快手'
          Flat = True
          GlyphIndex = 9
          F2Control = meEndDate
        end
      end
      object gbDynamicFields: TGroupBox
        Left = 8
        Top = 215
        Width = 432
        Height = 96
        Caption = '变动字段'
        TabOrder = 4
        object lblPeriod13: TLabel
          Left = 8
          Top = 20
          Width = 48
          Height = 13
          Caption = '   条件:'
        end
        object cbocondition: TComboBox
          Left = 60
          Top = 16
          Width = 200
          Height = 21
          Style = csDropDownList
          TabOrder = 0
          OnChange = cboconditionChange
        end
        object pnSp: TPanel
          Left = 4
          Top = 42
          Width = 420
          Height = 48
          BevelOuter = bvNone
          TabOrder = 1
          object spChangeDate_B: TBitCheckBox
            Left = 0
            Top = 2
            Width = 96
            Height = 17
            Caption = '变动起始日期'
            TabOrder = 0
            OnClick = spChangeDate_BClick
          end
          object lblPeriod17: TLabel
            Left = 118
            Top = 4
            Width = 72
            Height = 13
            Caption = '=预定运行日'
          end
          object seDay_B1: TSpinEdit
            Left = 192
            Top = 0
            Width = 42
            Height = 21
            Enabled = False
            MaxLength = 3
            MaxValue = 99
            MinValue = -99
            TabOrder = 1
            Value = 0
            OnChange = seDay_B1Change
            OnEnter = seDay_B1Enter
            OnExit = seDay_B1Exit
          end
          object cboDay_B1: TComboBox
            Left = 236
            Top = 0
            Width = 42
            Height = 21
            Style = csDropDownList
            TabOrder = 2
            Enabled = False
            OnChange = seDay_B1Change
            OnEnter = seDay_B1Enter
            Items.Strings = (
              '周'
              '月')
          end
          object cboDay_B2: TComboBox
            Left = 280
            Top = 0
            Width = 76
            Height = 21
            Style = csDropDownList
            TabOrder = 3
            Enabled = False
            OnChange = cboDay_B2Change
            OnEnter = seDay_B1Enter
            Items.Strings = (
              '加/减'
              '第一天'
              '最后一天')
          end
          object seDay_B2: TSpinEdit
            Left = 358
            Top = 0
            Width = 46
            Height = 21
            Enabled = False
            MaxLength = 4
            MaxValue = 999
            MinValue = -999
            TabOrder = 4
            Value = 0
            OnChange = seDay_B1Change
            OnEnter = seDay_B1Enter
            OnExit = seDay_B1Exit
          end
          object lblPeriod18: TLabel
            Left = 406
            Top = 4
            Width = 12
            Height = 13
            Caption = '天'
          end
          object spChangeDate_E: TBitCheckBox
            Left = 0
            Top = 26
            Width = 96
            Height = 17
            Caption = '变动截止日期'
            TabOrder = 5
            OnClick = spChangeDate_EClick
          end
          object lblPeriod19: TLabel
            Left = 118
            Top = 28
            Width = 72
            Height = 13
            Caption = '=预定运行日'
          end
          object seDay_E1: TSpinEdit
            Left = 192
            Top = 24
            Width = 42
            Height = 21
            Enabled = False
            MaxLength = 3
            MaxValue = 99
            MinValue = -99
            TabOrder = 6
            Value = 0
            OnChange = seDay_B1Change
            OnEnter = seDay_B1Enter
            OnExit = seDay_B1Exit
          end
          object cboDay_E1: TComboBox
            Left = 236
            Top = 24
            Width = 42
            Height = 21
            Style = csDropDownList
            TabOrder = 7
            Enabled = False
            OnChange = seDay_B1Change
            OnEnter = seDay_B1Enter
            Items.Strings = (
              '周'
              '月')
          end
          object cboDay_E2: TComboBox
            Left = 280
            Top = 24
            Width = 76
            Height = 21
            Style = csDropDownList
            TabOrder = 8
            Enabled = False
            OnChange = cboDay_E2Change
            OnEnter = seDay_B1Enter
            Items.Strings = (
              '加/减'
              '第一天'
              '最后一天')
          end
          object seDay_E2: TSpinEdit
            Left = 358
            Top = 24
            Width = 46
            Height = 21
            Enabled = False
            MaxLength = 4
            MaxValue = 999
            MinValue = -999
            TabOrder = 9
            Value = 0
            OnChange = seDay_B1Change
            OnEnter = seDay_B1Enter
            OnExit = seDay_B1Exit
          end
          object lblPeriod20: TLabel
            Left = 406
            Top = 28
            Width = 12
            Height = 13
            Caption = '天'
          end
        end
        object pnEdit: TPanel
          Left = 4
          Top = 42
          Width = 420
          Height = 48
          BevelOuter = bvNone
          TabOrder = 2
          Visible = False
          object edChangeDate: TBitCheckBox
            Left = 0
            Top = 2
            Width = 96
            Height = 17
            Caption = '变动日期'
            TabOrder = 0
            OnClick = edChangeDateClick
          end
          object lblPeriod15: TLabel
            Left = 118
            Top = 4
            Width = 72
            Height = 13
            Caption = '=预定运行日'
          end
          object seDay1: TSpinEdit
            Left = 192
            Top = 0
            Width = 42
            Height = 21
            Enabled = False
            MaxLength = 3
            MaxValue = 99
            MinValue = -99
            TabOrder = 1
            Value = 0
            OnChange = seDay1Change
            OnEnter = seDay1Enter
            OnExit = seDay_B1Exit
          end
          object cboDay1: TComboBox
            Left = 236
            Top = 0
            Width = 42
            Height = 21
            Style = csDropDownList
            TabOrder = 2
            Enabled = False
            OnChange = seDay1Change
            OnEnter = seDay1Enter
            Items.Strings = (
              '周'
              '月')
          end
          object cboDay2: TComboBox
            Left = 280
            Top = 0
            Width = 76
            Height = 21
            Style = csDropDownList
            TabOrder = 3
            Enabled = False
            OnChange = cboDay2Change
            OnEnter = seDay1Enter
            Items.Strings = (
              '加/减'
              '第一天'
              '最后一天')
          end
          object seDay2: TSpinEdit
            Left = 358
            Top = 0
            Width = 46
            Height = 21
            Enabled = False
            MaxLength = 4
            MaxValue = 999
            MinValue = -999
            TabOrder = 4
            Value = 0
            OnChange = seDay1Change
            OnEnter = seDay1Enter
            OnExit = seDay_B1Exit
          end
          object lblPeriod16: TLabel
            Left = 406
            Top = 4
            Width = 12
            Height = 13
            Caption = '天'
          end
        end
      end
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
      Glyph.Data = {
        36060000424D3606000000000000360000002800000020000000100000000100
        18000000000000060000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        80008080008080008080008080008080FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF008080008080000000
        0000000000000000000000000000000000000000000000000000000000000000
        0000000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FF00000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFF
        FF00000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FF00000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF0000C0FFFF
        FF00000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FF00000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFF
        FF00000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FF00000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        0000000000000000000000000000000000000000000000000000000000000000
        0000000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        0000C00000C00000C00000C00000C00000C00000C00000C00000C00000C00000
        C000000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        0000C00000000000C00000C00000000000C00000C00000000000C00000C00000
        C000000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080FFFFFF008080008080000000
        0000000000000000000000000000000000000000000000000000000000000000
        0000000000808000808000808080808080808080808080808080808080808080
        8080808080808080808080808080808080808080008080008080008080008080
        0000000080800080800000000080800080800000000080800080800000000080
        8000808000808000808000808000808080808000808000808080808000808000
        8080808080008080008080808080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
      NumGlyphs = 2
    end
    object btnSpd: TSpeedButton
      Left = 256
      Top = 10
      Width = 11
      Height = 23
      OnClick = btnSpdClick
      Glyph.Data = {
        6A010000424D6A0100000000000036000000280000000E000000070000000100
        18000000000034010000C40E0000C40E00000000000000000000008080008080
        008080008080008080008080008080008080008080008080008080FFFFFF0080
        8000808000000080800080800080800000000080800080800080800080800080
        80008080808080FFFFFFFFFFFF00808000000080800080800000000000000000
        00008080008080008080008080808080808080808080FFFFFFFFFFFF00000080
        8000000000000000000000000000000000808000808080808080808080808080
        8080808080FFFFFF000000000000000000000000000000000000000000000080
        8080808080808080808080808080808080808080000000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0000008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800000}
      NumGlyphs = 2
    end
  end
  inherited ImageList1: TImageList
    Bitmap = {
      4B56494C07000000424DEE1A00000000000036000000280000007E0000001200
      00000100180000000000B81A0000C40E0000C40E000000000000000000000080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800000008080008080
      0080800000000000000000000000000000000000000000000000000000000000
      0000000000000000000000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008000008000
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000800000800000808000808000808000
      8080008080008080008080008080008080008080000000808000808000808000
      0000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      0000000080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080000000000000000000000000
      0000000000000080800080800000000000000000000000000000000000000080
      8000808000808000808000808000808000808000800000800000800000800000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080000080000080000080000080800080800080800080
      800080800080800080800080800080800000008080008080008080000000FFFF
      FF00B0E000B0E0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00000000
      8080008080008080008080008080008080000000000000000000000000000000
      0000000000000000000000000000000000000000000000000080800080800080
      8000000000000000000000000000000000000000000000000000000000000000
      0000000000000000008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      80008080008080008080008080008080000000A00000A00000A00000A0000000
      0000008080008080000000A00000A00000A00000A00000000000008080008080
      0080800080800080800080800080000080000080000080000080000080000080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008000008000008000008000008000008000008080008080008080008080
      0080800080800080800080800000008080008080008080000000FFFFFF00B0E0
      00B0E0FFFFFF808080808080808080808080808080FFFFFF0000000080800080
      80008080008080008080000000A00000A00000A00000000000C0C0C0C0C0C0C0
      C0C0000000000000000000A00000A00000000000008080008080008080000000
      00000000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0
      E000B0E00000000080800080800080800080800080800080800000C00000C000
      80800080800080800080800080800080800080800080800000C00000C0008080
      008080008080008080008080000000A00000F0C080F0C080A000000000000080
      80008080000000A00000F0C080F0C080A0000000000000808000808000808000
      8080008080008000008000008000008080008080008000008000008000008080
      0080800080800080800080800080800080800080800080800080800080000080
      0000800000808000808000800000800000800000808000808000808000808000
      80800080800080800000008080008080008080000000FFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080008080
      008080008080000000A00000A00000A00000000000C0C0C0C0C0C0C0C0C00000
      00000000000000A00000A0000000000000808000808000808000000060E0F800
      000000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E0
      0000000080800080800080800080800080800080800000C00000C00000C00080
      800080800080800080800080800080800000C00000C00000C000808000808000
      8080008080008080000000A00000F0C080F0C080A00000000000008080008080
      000000A00000F0C080F0C080A000000000000080800080800080800080800080
      0000800000800000808000808000808000808000800000800000800000808000
      8080008080008080008080008080008080008080008000008000008000008080
      0080800080800080800080000080000080000080800080800080800080800080
      800080800000008080008080008080000000FFFFFF0000C00000C0FFFFFFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00000000808000808000808000808000
      8080000000A00000A00000A00000000000C0C0C0C0C0C0C0C0C0000000000000
      000000A00000A0000000000000808000808000808000000060E0F800000000B0
      E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000
      00000080800080800080800080800080800080800000C00000C00000C0008080
      0080800080800080800000C00000C00000C00080800080800080800080800080
      80008080000000A00000A00000A00000A00000000000008080008080000000A0
      0000A00000A00000A00000000000008080008080008080008080008000008000
      0080800080800080800080800080800080800080000080000080000080800080
      8000808000808000808000808000808000800000800000808000808000808000
      8080008080008080008000008000008000008080008080008080008080008080
      0000008080008080008080000000FFFFFF0000C00000C0FFFFFF808080808080
      808080808080808080FFFFFF0000000080800080800080800080800080800000
      00A00000A00000A00000000000000000000000000000000000000000000000A0
      0000A0000000000000808000808000808000000060E0F860E0F800000000B0E0
      00B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E00000000080
      800080800080800080800080800080800080800000C00000C00000C000808000
      80800000C00000C00000C0008080008080008080008080008080008080008080
      0000000000000000000000000000000000000080800080800000000000000000
      0000000000000000000000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008000008000008000008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000800000800000800000808000808000808000808000000080
      80008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFFFF000000008080008080008080008080008080000000A00000
      A00000A00000A00000A00000A00000A00000A00000A00000A00000A00000A000
      0000000000808000808000808000000060E0F860E0F800000000B0E000B0E000
      B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E000B0E0000000008080
      0080800080800080800080800080800080800000C00000C00000C00000C00000
      C00000C000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000800000800000800000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080000080000080000080800080800080800000008080008080
      008080000000FFFFFF008000008000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFF000000008080008080008080008080008080000000A00000A0000000
      0000000000000000000000000000000000000000000000A00000A00000000000
      00808000808000808000000060E0F860E0F860E0F80000000000000000000000
      0000000000000000000000000000000000000000000000000000808000808000
      80800080800080800080800080800080800000C00000C00000C00000C0008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080000080000080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008000008000008080008080008080000000808000808000808000
      0000FFFFFF008000008000FFFFFF808080808080808080808080808080FFFFFF
      000000008080008080008080008080008080000000A00000000000FFFFFFFFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000A0000000000000808000
      808000808000000060E0F860E0F860E0F860E0F860E0F860E0F860E0F860E0F8
      60E0F860E0F860E0F80000000080800080800080800080800080800080800080
      800080800080800080800080800000C00000C00000C00000C000808000808000
      8080008080008080008080008080008080008080000000000000000000000000
      0000000000000080800080800000000000000000000000000000000000000080
      8000808000808000808000808000808000808000808000808000808000808000
      8080000000000000000000000000000000000000000000008080008080008080
      0080800080800080800080800080800080800080800080800000000000000000
      000000000000000000000000000080800000008080008080008080000000FFFF
      FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00000000
      8080008080008080008080008080000000A00000000000FFFFFF808080808080
      808080808080808080808080FFFFFF000000A000000000000080800080800080
      8000000060E0F860E0F860E0F860E0F860E0F860E0F860E0F860E0F860E0F860
      E0F860E0F8000000008080008080008080008080008080008080008080008080
      0080800080800000C00000C00000C00000C00000C00000C00080800080800080
      80008080008080008080008080008080000000A00000A00000A00000A0000000
      0000008080008080000000A00000A00000A00000A00000000000008080008080
      0080800080800080800080800080800080800080800080800080800080800000
      00FFFFFF0000C0FFFFFF0000C0FFFFFF00000000808000808000808000808000
      8080008080008080008080008080008080008080000000FFFFFF808080808080
      808080FFFFFF0000000080800000008080008080008080000000FFFFFFA00000
      A00000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0000000080800080
      80008080008080008080000000A00000000000FFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFFFFFFFFFF000000A00000000000008080008080008080000000
      60E0F860E0F860E0F860E0F860E0F80000000000000000000000000000000000
      0000000000808000808000808000808000808000808000808000808000808000
      00C00000C00000C00080800080800000C00000C00000C0008080008080008080
      008080008080008080008080000000A00000F0C080F0C080A000000000000080
      80008080000000A00000F0C080F0C080A0000000000000808000808000808000
      8080008080008080008080008080008080008080008080008080000000FFFFFF
      FFFFFF0000C0FFFFFFFFFFFF0000000080800080800080800080800080800080
      80008080008080008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFF0000000080800000008080008080008080000000FFFFFFA00000A00000FF
      FFFF808080808080808080000000000000000000000000008080008080008080
      008080008080000000A00000000000FFFFFF8080808080808080808080808080
      80808080FFFFFF000000A0000000000000808000808000808000000060E0F860
      E0F860E0F860E0F8000000008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800000C00000C00000
      C00080800080800080800080800000C00000C00000C000808000808000808000
      8080008080008080000000A00000F0C080F0C080A00000000000008080008080
      000000A00000F0C080F0C080A000000000000080800080800080800080800080
      80008080008080008080008080008080008080008080000000FFFFFF0000C0FF
      FFFF0000C0FFFFFF000000008080008080008080008080008080008080008080
      008080008080008080008080000000FFFFFF808080808080808080FFFFFF0000
      000080800000008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFFFFFFFF000000FFFFFF00000000808000808000808000808000808000
      8080000000A00000000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFF000000A000000000000080800080800080800080800000000000000000
      0000000000808000808000808000808000808000808000808000808000808000
      80800080800080800080800080800080800000C00000C00000C0008080008080
      0080800080800080800080800000C00000C00000C00080800080800080800080
      80008080000000A00000A00000A00000A00000000000008080008080000000A0
      0000A00000A00000A00000000000008080008080008080008080008080008080
      008080008080008080008080008080008080000000FFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFF00000000808000808000808000808000808000808000808000808000
      8080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080
      0000008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFF0000000000000080800080800080800080800080800080800080800000
      00A00000000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00
      0000A00000000000008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      800080800080800080800080800000C00000C000808000808000808000808000
      80800080800080800080800000C00000C0008080008080008080008080008080
      0000000000000000000000000000000000000080800080800000000000000000
      0000000000000000000000808000808000808000808000808000808000808000
      8080008080008080008080008080000000A00000A00000A00000A00000A00000
      0000000080800080800080800080800080800080800080800080800080800080
      80008080000000A00000A00000A00000A00000A0000000000000808000000080
      8000808000808000000000000000000000000000000000000000000000000000
      0000008080008080008080008080008080008080008080008080000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      0000000000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000000000000000000000000000000000000000000000
      8080008080008080008080008080008080008080008080008080008080008080
      0000000000000000000000000000000000000000000080800000008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      8080008080008080008080008080008080008080008080008080008080008080
      0080800080800080800080800080800080800080800080800080800080800080
      8000808000808000808000808000808000808000808000808000808000808000
      80800080800080800080800080800080800080800000424D5E01000000000000
      3E000000280000007E00000012000000010001000000000020010000C40E0000
      C40E0000020000000000000000000000FFFFFF00FFFFFFFFFFFFFFFFFFFFFFFF
      FFFFFFFCE000FFFFFFFFFFFFFFFFFFFF3FFFCFFCE001FFFFFFFFFFFFFFC0C0FE
      1FFF87FCE001F80038003FFFFFC0C0FC0FFF03FCE001F00038001F9FE7C0C0F8
      C7FE31FCE001F00038001F8FC7C0C0F1E3FC78FCE001F00038000FC78FC0C0F3
      F1FCFC7CE001F00038000FE31FC0C0FFF8FFFE3CE001F000380007F03FFFFFFF
      FC7FFF1CE001F000380007F87FFFFFFFFE7FFF9CE001F00038003FF87FC0C0FF
      F01FFC04E001F00038003FF03FC0C0FFF01FFC04E001F00038003FE31FC0C0FF
      F01FFC04E001F000381FFFC78FC0C0FFF01FFC04E003F0003C3FFF8FC7C0C0FF
      F01FFC04E007F0003FFFFF9FE7C0C0FFF01FFC04E00FF0003FFFFFFFFFFFFFFF
      F01FFC04FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFC}
  end
  object pmOKExit: TPopupMenu
    Images = ImageList1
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
