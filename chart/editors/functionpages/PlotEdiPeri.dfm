inherited PlotFunctionEditor: TPlotFunctionEditor
  Caption = 'PlotFunctionEditor'
  object LAlign: TLabel
    Left = 8
    Top = 10
    Width = 96
    Height = 16
    Alignment = taRightJustify
    Caption = '&Alignment:'
    FocusControl = CBAlign
  end
  object CBAlign: TComboBox
    Left = 110
    Top = 6
    Width = 150
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'First'
      'Center'
      'Last')
    OnChange = CBAlignChange
  end
  object LStyle: TLabel
    Left = 8
    Top = 40
    Width = 96
    Height = 16
    Alignment = taRightJustify
    Caption = '&Calculate using:'
    FocusControl = CBStyle
  end
  object CBStyle: TComboBox
    Left = 110
    Top = 36
    Width = 150
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'All points'
      'Every number of points'
      'Every range')
    OnChange = CBStyleChange
  end
  object LNum: TLabel
    Left = 8
    Top = 70
    Width = 96
    Height = 16
    Alignment = taRightJustify
    Caption = '&Number of points:'
    FocusControl = ENum
  end
  object ENum: TEdit
    Left = 110
    Top = 66
    Width = 90
    Height = 24
    Enabled = False
    OnChange = ENumChange
  end
  object BChange: TButton
    Left = 206
    Top = 66
    Width = 75
    Height = 25
    Caption = '&Change...'
    Enabled = False
    OnClick = BChangeClick
  end
end
