inherited PlotFuncEditor: TPlotFuncEditor
  Caption = 'PlotFuncEditor'
  inherited Pan: TPanel
    inherited LLabel: TLabel
      Caption = '&Functions:'
    end
    inherited CBSources: TComboBox
      Sorted = True
    end
  end
  object PageControl1: TPageControl
    Left = 0
    Top = 34
    Width = 380
    Height = 186
    Align = alClient
    object TabSource: TTabSheet
      Caption = 'Source Series'
      object PanSingle: TPanel
        Left = 0
        Top = 0
        Width = 372
        Height = 70
        Align = alTop
        BevelOuter = bvNone
        object LSingle: TLabel
          Left = 8
          Top = 10
          Width = 60
          Height = 16
          Alignment = taRightJustify
          Caption = '&Series:'
          FocusControl = CBSingle
        end
        object CBSingle: TComboBox
          Left = 72
          Top = 6
          Width = 180
          Height = 24
          Style = csDropDownList
          OnChange = CBSingleChange
        end
        object BNone: TButton
          Left = 260
          Top = 5
          Width = 75
          Height = 25
          Caption = '&None'
          Enabled = False
          OnClick = BNoneClick
        end
        object LValues: TLabel
          Left = 8
          Top = 40
          Width = 60
          Height = 16
          Alignment = taRightJustify
          Caption = '&Values:'
          FocusControl = CBValues
        end
        object CBValues: TComboBox
          Left = 72
          Top = 36
          Width = 180
          Height = 24
          Style = csDropDownList
          Enabled = False
          OnChange = CBValuesChange
        end
      end
    end
    object TabOptions: TTabSheet
      Caption = 'Options'
    end
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 1
    OnTimer = Timer1Timer
  end
  object Timer2: TTimer
    Enabled = False
    Interval = 1
    OnTimer = Timer2Timer
  end
end
