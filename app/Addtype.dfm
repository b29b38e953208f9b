object TypeForm: TTypeForm
  Left = 300
  Top = 150
  BorderStyle = bsSizeToolWin
  Caption = 'Add TE Cooler'
  ClientWidth = 460
  ClientHeight = 355
  Position = poMainFormCenter
  OnCreate = FormCreate
  object Label_Base: TKwLabel
    Left = 6
    Top = 3
    Width = 128
    Height = 16
    AutoSize = False
    Caption = 'Base List'
  end
  object KwComboBoxList: TKwComboBox
    Left = 6
    Top = 20
    Width = 140
    Height = 24
    Style = csDropDownList
    OnChange = KwComboBoxListChange
  end
  object IDList: TKwListBox
    Left = 6
    Top = 46
    Width = 140
    Height = 280
    Sorted = True
    OnClick = IDListClick
  end
  object TECTab: TKwTabControl
    Left = 152
    Top = 3
    Width = 304
    Height = 323
    Tabs = <
      item
        Caption = 'One Stage'
      end>
    object GroupBox1: TKwGroupBox
      Left = 6
      Top = 20
      Width = 292
      Height = 163
      Caption = 'TE Cooler'
      object Label_ID: TKwLabel
        Left = 6
        Top = 17
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'ID'
      end
      object ID: TKwEdit
        Left = 188
        Top = 14
        Width = 92
        Height = 21
        ReadOnly = True
      end
      object Label_A: TKwLabel
        Left = 6
        Top = 38
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'Cold size dimensions [mm x mm]'
      end
      object A: TKwNumericEdit
        Left = 188
        Top = 35
        Width = 42
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
        MaxLength = 5
        Max = 99
      end
      object Label_Ax: TKwLabel
        Left = 230
        Top = 38
        Width = 8
        Height = 16
        AutoSize = False
        Caption = 'x'
      end
      object B: TKwNumericEdit
        Left = 238
        Top = 35
        Width = 42
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
        MaxLength = 5
        Max = 99
      end
      object Label_A1: TKwLabel
        Left = 6
        Top = 59
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'Hot size dimensions [mm x mm]'
      end
      object A1: TKwNumericEdit
        Left = 188
        Top = 56
        Width = 42
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
        MaxLength = 5
        Max = 99
      end
      object Label_A1x: TKwLabel
        Left = 230
        Top = 59
        Width = 8
        Height = 16
        AutoSize = False
        Caption = 'x'
      end
      object B1: TKwNumericEdit
        Left = 238
        Top = 56
        Width = 42
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
        MaxLength = 5
        Max = 99
      end
      object Label_H: TKwLabel
        Left = 6
        Top = 80
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'Ceramics thickness [mm]'
      end
      object H: TKwNumericEdit
        Left = 188
        Top = 77
        Width = 92
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
      end
      object Label_C: TKwLabel
        Left = 6
        Top = 101
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'Pellets number'
      end
      object C: TKwNumericEdit
        Left = 188
        Top = 98
        Width = 92
        Height = 21
        ReadOnly = True
        DisplayFormat = ',0;(,0)'
        IntegersOnly = True
      end
      object Label_E: TKwLabel
        Left = 6
        Top = 122
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'TE pellets cross-section [mm x mm]'
      end
      object E: TKwNumericEdit
        Left = 188
        Top = 119
        Width = 42
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
        MaxLength = 5
        Max = 99
      end
      object Label_Ex: TKwLabel
        Left = 230
        Top = 122
        Width = 8
        Height = 16
        AutoSize = False
        Caption = 'x'
      end
      object F: TKwNumericEdit
        Left = 238
        Top = 119
        Width = 42
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
        MaxLength = 5
        Max = 99
      end
      object Label_D: TKwLabel
        Left = 6
        Top = 143
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'TE pellets height [mm]'
      end
      object D: TKwNumericEdit
        Left = 188
        Top = 140
        Width = 92
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
        MaxLength = 5
        Max = 99
      end
    end
    object GroupBox2: TKwGroupBox
      Left = 6
      Top = 183
      Width = 292
      Height = 79
      Caption = 'Per a Wire'
      object Label_TR: TKwLabel
        Left = 6
        Top = 17
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'Electrical resistivity [xE-8 Ohm x m]'
      end
      object TR: TKwNumericEdit
        Left = 188
        Top = 14
        Width = 92
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.####'
        IntegersOnly = False
      end
      object Label_L: TKwLabel
        Left = 6
        Top = 38
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'Length [mm]'
      end
      object L: TKwNumericEdit
        Left = 188
        Top = 35
        Width = 92
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
        MaxLength = 5
        Max = 1000
      end
      object Label_T: TKwLabel
        Left = 6
        Top = 59
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'Cross-section [mm^2]'
      end
      object T: TKwNumericEdit
        Left = 188
        Top = 56
        Width = 92
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.###'
        IntegersOnly = False
        MaxLength = 5
        Max = 99
      end
    end
    object GroupBox3: TKwGroupBox
      Left = 6
      Top = 262
      Width = 292
      Height = 58
      Caption = 'Property'
      object Label_Imax: TKwLabel
        Left = 6
        Top = 17
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'Maximum current [mA]'
      end
      object Imax: TKwNumericEdit
        Left = 188
        Top = 14
        Width = 92
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.###########'
        IntegersOnly = False
      end
      object Label_Qmax: TKwLabel
        Left = 6
        Top = 38
        Width = 178
        Height = 16
        AutoSize = False
        Caption = 'Maximum heat load [vВ]'
      end
      object Qmax: TKwNumericEdit
        Left = 188
        Top = 35
        Width = 92
        Height = 21
        ReadOnly = True
        DisplayFormat = '0.##'
        IntegersOnly = False
        MaxLength = 5
        Max = 1000
      end
    end
  end
  object KwButton2: TKwButton
    Left = 200
    Top = 328
    Width = 80
    Height = 25
    Caption = 'New'
    Enabled = False
    Visible = False
    OnClick = KwButton2Click
  end
  object KwButton3: TKwButton
    Left = 288
    Top = 328
    Width = 80
    Height = 25
    Caption = 'Select'
    OnClick = KwButton3Click
  end
  object KwButton4: TKwButton
    Left = 376
    Top = 328
    Width = 80
    Height = 25
    Caption = 'Cancel'
    OnClick = KwButton4Click
  end
end
