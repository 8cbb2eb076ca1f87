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
        Height = 100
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
        object rbEveryHour: TKvRadioButton
          Left = 8
          Top = 78
          Width = 90
          Height = 17
          Caption = '每小时'
          TabOrder = 3
          OnClick = rbEveryHourClick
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
        object pnEveryHour: TPanel
          Left = 103
          Top = 70
          Width = 250
          Height = 25
          BevelOuter = bvNone
          TabOrder = 7
          Visible = False
          object lblEveryHour: TDBLabel
            Left = 0
            Top = 4
            Width = 24
            Height = 13
            Caption = '每隔'
            FocusControl = edEveryHour
          end
          object edEveryHour: TKvEdit
            Left = 30
            Top = 0
            Width = 60
            Height = 21
            MaxLength = 6
            TabOrder = 0
            OnExit = edEveryHourExit
            OnKeyPress = edEveryHourKeyPress
          end
          object lblEveryHourEx: TLabel
            Left = 94
            Top = 4
            Width = 96
            Height = 13
            Caption = '小时处理一次数据'
          end
        end
      end
      object gbCycleRang: TGroupBox
        Left = 8
        Top = 140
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
        Top = 222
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
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080000000
        0000000000000000000000000000000000000000000000000000000000000000
        00000000008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080008080000000
        FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFF
        FF000000008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080008080000000
        FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF0000C0FFFF
        FF000000008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080008080000000
        FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFFFF808080FFFF
        FF000000008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080008080000000
        0000000000000000000000000000000000000000000000000000000000000000
        000000000080800080800080800000000000C00000C00000C00000C00000C000
        00C00000C00000C00000C00000C00000C0000000008080008080008080000000
        0000C00000000000C00000C00000000000C00000C00000000000C00000C00000
        C000000000808000808000808000000000000000000000000000000000000000
        0000000000000000000000000000000000000000008080008080008080008080
        0000000080800080800000000080800080800000000080800080800000000080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
    end
    object btnSpd: TSpeedButton
      Left = 256
      Top = 10
      Width = 11
      Height = 23
      OnClick = btnSpdClick
      Glyph.Data = {
        DE000000424DDE00000000000000360000002800000007000000070000000100
        180000000000A8000000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080800080800000000080800080800080800000000080
        8000808000808000000000808000808000000000000000000000808000808000
        0000008080000000000000000000000000000000008080000000000000000000
        0000000000000000000000000000000000000080800080800080800080800080
        8000808000808000000000808000808000808000808000808000808000808000
        0000}
    end
    object btnOK01: TBitBtn
      Left = 400
      Top = 10
      Width = 75
      Height = 25
      Caption = '确定'
      TabOrder = 2
      Visible = False
      Glyph.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080000080000080800080800080800080800080800080
        8000808000808000808000808000808000808000808000800000800000800000
        8000008080008080008080008080008080008080008080008080008080008080
        0080800080000080000080000080000080000080000080800080800080800080
        8000808000808000808000808000808000800000800000800000808000808000
        8000008000008000008080008080008080008080008080008080008080008000
        0080000080000080800080800080800080800080000080000080000080800080
        8000808000808000808000808000800000800000808000808000808000808000
        8080008080008000008000008000008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080000080000080
        0000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008000008000008000008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        0000800000808000808000808000808000808000808000808000808000808000
        8080008080000000000000000000000000000000000000000000008080008080
        008080008080008080008080008080008080008080000000FFFFFF8080808080
        80808080FFFFFF00000000808000808000808000808000808000808000808000
        8080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080
        008080008080008080008080008080008080008080000000FFFFFF8080808080
        80808080FFFFFF00000000808000808000808000808000808000808000808000
        8080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080
        008080008080008080008080008080008080008080000000A00000A00000A000
        00A00000A0000000000000808000808000808000808000808000808000808000
        8080008080000000000000000000000000000000000000000000}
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
      Glyph.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080000080000080800080800080800080800080800080
        8000808000808000808000808000808000808000808000800000800000800000
        8000008080008080008080008080008080008080008080008080008080008080
        0080800080000080000080000080000080000080000080800080800080800080
        8000808000808000808000808000808000800000800000800000808000808000
        8000008000008000008080008080008080008080008080008080008080008000
        0080000080000080800080800080800080800080000080000080000080800080
        8000808000808000808000808000800000800000808000808000808000808000
        8080008080008000008000008000008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080000080000080
        0000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008000008000008000008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        0000800000808000808000808000808000808000808000808000808000808000
        8080008080000000000000000000000000000000000000000000008080008080
        008080008080008080008080008080008080008080000000FFFFFF0000C0FFFF
        FF0000C0FFFFFF00000000808000808000808000808000808000808000808000
        8080008080000000FFFFFFFFFFFF0000C0FFFFFFFFFFFF000000008080008080
        008080008080008080008080008080008080008080000000FFFFFF0000C0FFFF
        FF0000C0FFFFFF00000000808000808000808000808000808000808000808000
        8080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080
        008080008080008080008080008080008080008080000000A00000A00000A000
        00A00000A0000000000000808000808000808000808000808000808000808000
        8080008080000000000000000000000000000000000000000000}
    end
  end
  object pmOKExit: TPopupMenu
    Left = 104
    Top = 160
    object miOKExit: TMenuItem
      Caption = '处理后直接退出作业(&C)'
      ImageIndex = 5
      OnClick = miOKExitClick
      Bitmap.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080000080000080800080800080800080800080800080
        8000808000808000808000808000808000808000808000800000800000800000
        8000008080008080008080008080008080008080008080008080008080008080
        0080800080000080000080000080000080000080000080800080800080800080
        8000808000808000808000808000808000800000800000800000808000808000
        8000008000008000008080008080008080008080008080008080008080008000
        0080000080000080800080800080800080800080000080000080000080800080
        8000808000808000808000808000800000800000808000808000808000808000
        8080008080008000008000008000008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080000080000080
        0000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008000008000008000008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        0000800000808000808000808000808000808000808000808000808000808000
        8080008080000000000000000000000000000000000000000000008080008080
        008080008080008080008080008080008080008080000000FFFFFF0000C0FFFF
        FF0000C0FFFFFF00000000808000808000808000808000808000808000808000
        8080008080000000FFFFFFFFFFFF0000C0FFFFFFFFFFFF000000008080008080
        008080008080008080008080008080008080008080000000FFFFFF0000C0FFFF
        FF0000C0FFFFFF00000000808000808000808000808000808000808000808000
        8080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080
        008080008080008080008080008080008080008080000000A00000A00000A000
        00A00000A0000000000000808000808000808000808000808000808000808000
        8080008080000000000000000000000000000000000000000000}
    end
    object miOKNoExit: TMenuItem
      Caption = '处理后并不退出作业(&B)'
      ImageIndex = 6
      OnClick = miOKNoExitClick
      Bitmap.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080000080000080800080800080800080800080800080
        8000808000808000808000808000808000808000808000800000800000800000
        8000008080008080008080008080008080008080008080008080008080008080
        0080800080000080000080000080000080000080000080800080800080800080
        8000808000808000808000808000808000800000800000800000808000808000
        8000008000008000008080008080008080008080008080008080008080008000
        0080000080000080800080800080800080800080000080000080000080800080
        8000808000808000808000808000800000800000808000808000808000808000
        8080008080008000008000008000008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080000080000080
        0000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008000008000008000008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        0000800000808000808000808000808000808000808000808000808000808000
        8080008080000000000000000000000000000000000000000000008080008080
        008080008080008080008080008080008080008080000000FFFFFF8080808080
        80808080FFFFFF00000000808000808000808000808000808000808000808000
        8080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080
        008080008080008080008080008080008080008080000000FFFFFF8080808080
        80808080FFFFFF00000000808000808000808000808000808000808000808000
        8080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF000000008080008080
        008080008080008080008080008080008080008080000000A00000A00000A000
        00A00000A0000000000000808000808000808000808000808000808000808000
        8080008080000000000000000000000000000000000000000000}
    end
  end
end
