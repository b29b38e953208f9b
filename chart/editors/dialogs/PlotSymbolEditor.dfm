object SymbolEditor: TSymbolEditor
  Left = 300
  Top = 200
  Caption = 'Legend Symbol Editor'
  ClientWidth = 300
  ClientHeight = 170
  OnCreate = FormCreate
  OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 10
    Width = 80
    Height = 16
    Caption = '&Width:'
    FocusControl = SEColWi
  end
  object SEColWi: TEdit
    Left = 80
    Top = 6
    Width = 44
    Height = 24
    Text = '0'
    OnChange = SEColWiChange
  end
  object UDColWi: TUpDown
    Left = 124
    Top = 6
    Width = 17
    Height = 24
    Associate = SEColWi
    Increment = 5
  end
  object Label2: TLabel
    Left = 8
    Top = 40
    Width = 80
    Height = 16
    Caption = 'Width &Units:'
    FocusControl = CBColWUnits
  end
  object CBColWUnits: TComboBox
    Left = 80
    Top = 36
    Width = 70
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'Percent'
      'Pixels')
    OnChange = CBColWUnitsChange
  end
  object Label3: TLabel
    Left = 8
    Top = 70
    Width = 80
    Height = 16
    Caption = '&Position:'
    FocusControl = CBSymbolPos
  end
  object CBSymbolPos: TComboBox
    Left = 80
    Top = 66
    Width = 70
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'Left'
      'Right')
    OnChange = CBSymbolPosChange
  end
  object CBContinuous: TCheckBox
    Left = 8
    Top = 98
    Width = 110
    Height = 20
    Caption = '&Continuous'
    OnClick = CBContinuousClick
  end
  object CBVisible: TCheckBox
    Left = 8
    Top = 120
    Width = 110
    Height = 20
    Caption = '&Visible'
    OnClick = CBVisibleClick
  end
  object CBSquared: TCheckBox
    Left = 8
    Top = 142
    Width = 110
    Height = 20
    Caption = '&Squared'
    OnClick = CBSquaredClick
  end
  object CBSymPen: TCheckBox
    Left = 154
    Top = 8
    Width = 94
    Height = 20
    Caption = '&Default border'
    OnClick = CBSymPenClick
  end
  object BSymPen: TButtonPen
    Left = 154
    Top = 34
    Width = 94
    Height = 25
    Caption = '&Border...'
  end
  object BSymGradient: TButtonGradient
    Left = 154
    Top = 66
    Width = 94
    Height = 25
    Caption = '&Gradient...'
  end
end
