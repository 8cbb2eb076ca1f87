inherited frmBaseRpt: TfrmBaseRpt
  inherited pgOption: TExtPageControl
    inherited tsOption2: TTabSheet
      object lblDateType: TDBLabel
        Left = 224
        Top = 9
        Width = 48
        Height = 13
        Caption = '日期类型'
        AutoAlign = False
        FocusControl = cboDateType
      end
      object cboDateType: TComboBox
        Left = 280
        Top = 5
        Width = 145
        Height = 21
        Style = csDropDownList
        TabOrder = 4
        Items.Strings = (
          '公历 YYYYMMDD'
          '公历 MMDDYYYY'
          '公历 DDMMYYYY'
          '民国年 YYMMDD'
          '民国年 YYYMMDD')
      end
      object grpGenType: TGroupBox
        Left = 242
        Top = 31
        Width = 146
        Height = 62
        Hint = '信息生成的类型'
        Caption = '报表生成选项'
        TabOrder = 5
        object chkView: TBitCheckBox
          Left = 8
          Top = 13
          Width = 120
          Height = 17
          Caption = '生成报表'
          TabOrder = 0
        Hint = '生成报表档'
        Checked = True
        OnClick = chkViewClick
        end
        object chkHTML: TBitCheckBox
          Left = 8
          Top = 28
          Width = 120
          Height = 17
          Caption = '可供网页浏览'
          TabOrder = 1
        Hint = '直接生成HTML'
        OnClick = chkViewClick
        end
        object chkDirectPrint: TBitCheckBox
          Left = 8
          Top = 43
          Width = 120
          Height = 17
          Caption = '直接打印'
          TabOrder = 2
        Enabled = False
        OnClick = chkViewClick
        end
      end
      object grpNote: TGroupBox
        Left = 8
        Top = 152
        Width = 420
        Height = 99
        Caption = '页脚'
        TabOrder = 5
        object lblNoteID: TDBLabel
          Left = 22
          Top = 16
          Width = 36
          Height = 13
          Caption = '编号'
          AutoAlign = False
          FocusControl = edNoteID
        end
        object lblNote1: TDBLabel
          Left = 10
          Top = 39
          Width = 36
          Height = 13
          Caption = '页脚一'
          AutoAlign = False
          FocusControl = edNote1
        end
        object lblNote2: TDBLabel
          Left = 10
          Top = 59
          Width = 36
          Height = 13
          Caption = '页脚二'
          AutoAlign = False
          FocusControl = edNote2
        end
        object lblNote3: TDBLabel
          Left = 10
          Top = 79
          Width = 36
          Height = 13
          Caption = '页脚三'
          AutoAlign = False
          FocusControl = edNote3
        end
        object btnNote: TF2Button
          Left = 118
          Top = 12
          Width = 21
          Height = 21
          Hint = '页脚信息查询'
          Flat = True
          GlyphIndex = 81
          F2Control = edNoteID
        end
        object edNoteID: TEdit
          Left = 53
          Top = 12
          Width = 65
          Height = 21
          TabOrder = 0
          Hint = '[F2]页脚信息查询'
          MaxLength = 6
          OnEnter = edNoteIDEnter
          OnExit = edNoteIDExit
        end
        object edNote1: TEdit
          Left = 53
          Top = 34
          Width = 365
          Height = 21
          TabOrder = 1
        end
        object edNote2: TEdit
          Left = 53
          Top = 54
          Width = 365
          Height = 21
          TabOrder = 2
        end
        object edNote3: TEdit
          Left = 53
          Top = 74
          Width = 365
          Height = 21
          TabOrder = 3
        end
        object chkNoteEPPrint: TBitCheckBox
          Left = 148
          Top = 15
          Width = 261
          Height = 17
          Caption = '每页打印页脚'
          TabOrder = 4
        end
      end
      object grpSignIn: TGroupBox
        Left = 8
        Top = 256
        Width = 420
        Height = 99
        Caption = '签核'
        TabOrder = 6
        object lblSignInID: TDBLabel
          Left = 22
          Top = 16
          Width = 36
          Height = 13
          Caption = '编号'
          AutoAlign = False
          FocusControl = edSignInID
        end
        object lblSignIn1: TDBLabel
          Left = 9
          Top = 39
          Width = 36
          Height = 13
          Caption = '签核一'
          AutoAlign = False
          FocusControl = edSignIn1
        end
        object lblSignIn2: TDBLabel
          Left = 9
          Top = 59
          Width = 36
          Height = 13
          Caption = '签核二'
          AutoAlign = False
          FocusControl = edSignIn2
        end
        object lblSignIn3: TDBLabel
          Left = 9
          Top = 79
          Width = 36
          Height = 13
          Caption = '签核三'
          AutoAlign = False
          FocusControl = edSignIn3
        end
        object btnSignIn: TF2Button
          Left = 118
          Top = 12
          Width = 21
          Height = 21
          Hint = '签核信息查询'
          Flat = True
          GlyphIndex = 81
          F2Control = edSignInID
        end
        object edSignInID: TEdit
          Left = 53
          Top = 12
          Width = 65
          Height = 21
          TabOrder = 0
          Hint = '[F2]签核信息查询'
          MaxLength = 6
          OnEnter = edNoteIDEnter
          OnExit = edSignInIDExit
        end
        object edSignIn1: TEdit
          Left = 53
          Top = 34
          Width = 365
          Height = 21
          TabOrder = 1
        end
        object edSignIn2: TEdit
          Left = 53
          Top = 54
          Width = 365
          Height = 21
          TabOrder = 2
        end
        object edSignIn3: TEdit
          Left = 53
          Top = 74
          Width = 365
          Height = 21
          TabOrder = 3
        end
        object chkSignInEPPrint: TBitCheckBox
          Left = 148
          Top = 15
          Width = 261
          Height = 17
          Caption = '每页打印签核'
          TabOrder = 4
        end
      end
    end
  end
  inherited Panel1: TPanel
    inherited btnOk: TBitBtn
      Hint = '后台处理'
      Caption = '后台处理'
      Spacing = 2
    end
    object btnQuery: TBitBtn
      Left = 390
      Top = 10
      Width = 75
      Height = 25
      Hint = '直接查询'
      Caption = '直接查询'
      TabOrder = 4
      OnClick = btnQueryClick
      Spacing = 2
      Glyph.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000000000000000808000808000808000808000808000808000808000808000
        8080008080008080008080008080000000000000000000008080008080008080
        0080800080800080800080800080800080800080800080800080800000000000
        0000000000808000808000808000808000808000808000808000808000808000
        8080008080008080000000000000000000008080008080008080008080008080
        0080800080800080800080800080800080800080800000000000000000000080
        8000808000808000808000808000808000808000808000000000000000000000
        0000000000000000000000008080008080008080008080008080008080008080
        008080000000F0C080F0C080F0C080F0C0800000000000000080800080800080
        80008080008080008080008080008080000000F0C080F0C080F0C080F0C080F0
        C080F0C080000000008080008080008080008080008080008080008080008080
        000000F0C080F0C080F0C080F0C080F0C080F0C0800000000080800080800080
        80008080008080008080008080008080000000F0C080F0C080F0C080F0C080F0
        C080F0C080000000008080008080008080008080008080008080008080008080
        000000FFFFFFF0C080F0C080F0C080F0C080F0C0800000000080800080800080
        80008080008080008080008080008080008080000000FFFFFFFFFFFFF0C080F0
        C080000000008080008080008080008080008080008080008080008080008080
        0080800080800000000000000000000000000080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
    end
    object btnDesign: TBitBtn
      Left = 470
      Top = 10
      Width = 75
      Height = 25
      Hint = '设计报表'
      Caption = '设计报表'
      TabOrder = 5
      OnClick = btnDesignClick
      Spacing = 2
      Glyph.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000000000000000000000000000000000000000
        0000000000000000008080008080008080008080008080008080008080000000
        FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0000000080800080800080
        80008080008080008080008080000000FFFFFFFFFFFF00000000000000000000
        0000FFFFFF000000008080008080008080008080008080008080008080000000
        FFFFFFFFFFFFFFFFFF00000060E0F860E0F80000000080800080800080800080
        80008080008080008080008080000000FFFFFFFFFFFFFFFFFF00000060E0F800
        B0E0000000008080008080008080008080008080008080008080008080000000
        FFFFFF80808080808080808000000000B0E000B0E00000000080800080800080
        80008080008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00
        000000B0E000B0E0000000008080008080008080008080008080008080000000
        FFFFFF808080808080808080808080FFFFFF00000000B0E000B0E00000000080
        80008080008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FFFFFFFFFF00000000B0E000B0E0000000008080008080008080008080000000
        FFFFFF808080808080808080808080808080FFFFFF00000000000000B0E000B0
        E0000000008080008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FFFFFFFFFF00000000808000000000B0E000B0E0000000008080008080000000
        FFFFFF808080808080808080808080808080FFFFFF0000000080800080800000
        0000B0E0000000008080008080000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
        FFFFFFFFFF000000008080008080008080000000000000008080008080000000
        0000000000000000000000000000000000000000000000000080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
    end
    object btnWebDesign: TBitBtn
      Left = 98
      Top = 10
      Width = 75
      Height = 25
      Hint = 'web报表'
      Caption = 'web报表'
      TabOrder = 6
      OnClick = btnWebDesignClick
      Glyph.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000C40E0000C40E00000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000000000000000
        0000000000000000000000008080008080008080008080008080008080008080
        008080000000000000A00000A00000A00000A00000A00000A000000000000000
        00008080008080008080008080008080000000A00000A00000A00000A0000000
        8000008000A00000A00000A00000A00000000000008080008080008080008080
        000000A00000A00000A00000A00000008000008000A00000A00000A00000A000
        00000000008080008080008080000000A00000A00000A00000A00000A0000000
        8000008000008000A00000A00000A00000A00000000000008080008080000000
        A00000A00000A00000A00000A00000008000008000008000A00000A00000A000
        00A00000000000008080008080000000A00000A00000A00000A00000A0000000
        8000008000A00000A00000A00000008000008000000000008080008080000000
        A00000A00000A00000A00000A00000A00000A00000A00000A000000080000080
        00008000000000008080008080000000A00000A00000A00000A0000000800000
        8000A00000A00000008000008000008000008000000000008080008080000000
        A00000A00000A00000008000008000008000A00000A000000080000080000080
        00008000000000008080008080008080000000A0000000800000800000800000
        8000A00000A00000008000008000008000000000008080008080008080008080
        000000A00000008000008000008000008000A00000A00000A00000A00000A000
        00000000008080008080008080008080008080000000000000A0000000800000
        8000A00000A00000A00000000000000000008080008080008080008080008080
        0080800080800080800000000000000000000000000000000000000080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
    end
  end
end
