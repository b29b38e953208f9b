object TypeForm: TTypeForm
  Left = 300
  Top = 150
  BorderStyle = bsSizeToolWin
  Caption = 'Add TE Cooler'
  ClientWidth = 460
  ClientHeight = 486
  Position = poMainFormCenter
  OnCreate = FormCreate
  object Label_Base: TLabel
    Left = 6
    Top = 6
    Width = 128
    Height = 16
    Caption = 'Base List'
  end
  object KwComboBoxList: TComboBox
    Left = 6
    Top = 26
    Width = 140
    Height = 24
    Style = csDropDownList
    OnChange = KwComboBoxListChange
  end
  object IDList: TListBox
    Left = 6
    Top = 56
    Width = 140
    Height = 386
    Sorted = True
    OnClick = IDListClick
  end
  object TECTab: TTabControl
    Left = 152
    Top = 6
    Width = 304
    Height = 436
    Tabs.Strings = (
      'One Stage')
    object GroupBox1: TGroupBox
      Left = 6
      Top = 26
      Width = 292
      Height = 216
      Caption = 'TE Cooler'
      object Label_ID: TLabel
        Left = 6
        Top = 21
        Width = 170
        Height = 16
        Caption = 'ID'
      end
      object ID: TEdit
        Left = 180
        Top = 18
        Width = 100
        Height = 24
        ReadOnly = True
      end
      object Label_A: TLabel
        Left = 6
        Top = 49
        Width = 170
        Height = 16
        Caption = 'Cold size dimensions [mm x mm]'
      end
      object A: TEdit
        Left = 180
        Top = 46
        Width = 46
        Height = 24
        ReadOnly = True
      end
      object Label_Ax: TLabel
        Left = 228
        Top = 49
        Width = 8
        Height = 16
        Caption = 'x'
      end
      object B: TEdit
        Left = 234
        Top = 46
        Width = 46
        Height = 24
        ReadOnly = True
      end
      object Label_A1: TLabel
        Left = 6
        Top = 77
        Width = 170
        Height = 16
        Caption = 'Hot size dimensions [mm x mm]'
      end
      object A1: TEdit
        Left = 180
        Top = 74
        Width = 46
        Height = 24
        ReadOnly = True
      end
      object Label_A1x: TLabel
        Left = 228
        Top = 77
        Width = 8
        Height = 16
        Caption = 'x'
      end
      object B1: TEdit
        Left = 234
        Top = 74
        Width = 46
        Height = 24
        ReadOnly = True
      end
      object Label_H: TLabel
        Left = 6
        Top = 105
        Width = 170
        Height = 16
        Caption = 'Ceramics thickness [mm]'
      end
      object H: TEdit
        Left = 180
        Top = 102
        Width = 100
        Height = 24
        ReadOnly = True
      end
      object Label_C: TLabel
        Left = 6
        Top = 133
        Width = 170
        Height = 16
        Caption = 'Pellets number'
      end
      object C: TEdit
        Left = 180
        Top = 130
        Width = 100
        Height = 24
        ReadOnly = True
      end
      object Label_E: TLabel
        Left = 6
        Top = 161
        Width = 170
        Height = 16
        Caption = 'TE pellets cross-section [mm x mm]'
      end
      object E: TEdit
        Left = 180
        Top = 158
        Width = 46
        Height = 24
        ReadOnly = True
      end
      object Label_Ex: TLabel
        Left = 228
        Top = 161
        Width = 8
        Height = 16
        Caption = 'x'
      end
      object F: TEdit
        Left = 234
        Top = 158
        Width = 46
        Height = 24
        ReadOnly = True
      end
      object Label_D: TLabel
        Left = 6
        Top = 189
        Width = 170
        Height = 16
        Caption = 'TE pellets height [mm]'
      end
      object D: TEdit
        Left = 180
        Top = 186
        Width = 100
        Height = 24
        ReadOnly = True
      end
    end
    object GroupBox2: TGroupBox
      Left = 6
      Top = 246
      Width = 292
      Height = 104
      Caption = 'Per a Wire'
      object Label_TR: TLabel
        Left = 6
        Top = 21
        Width = 170
        Height = 16
        Caption = 'Electrical resistivity [xE-8 Ohm x m]'
      end
      object TR: TEdit
        Left = 180
        Top = 18
        Width = 100
        Height = 24
        ReadOnly = True
      end
      object Label_L: TLabel
        Left = 6
        Top = 49
        Width = 170
        Height = 16
        Caption = 'Length [mm]'
      end
      object L: TEdit
        Left = 180
        Top = 46
        Width = 100
        Height = 24
        ReadOnly = True
      end
      object Label_T: TLabel
        Left = 6
        Top = 77
        Width = 170
        Height = 16
        Caption = 'Cross-section [mm^2]'
      end
      object T: TEdit
        Left = 180
        Top = 74
        Width = 100
        Height = 24
        ReadOnly = True
      end
    end
    object GroupBox3: TGroupBox
      Left = 6
      Top = 354
      Width = 292
      Height = 76
      Caption = 'Property'
      object Label_Imax: TLabel
        Left = 6
        Top = 21
        Width = 170
        Height = 16
        Caption = 'Maximum current [mA]'
      end
      object Imax: TEdit
        Left = 180
        Top = 18
        Width = 100
        Height = 24
        ReadOnly = True
      end
      object Label_Qmax: TLabel
        Left = 6
        Top = 49
        Width = 170
        Height = 16
        Caption = 'Maximum heat load [vВ]'
      end
      object Qmax: TEdit
        Left = 180
        Top = 46
        Width = 100
        Height = 24
        ReadOnly = True
      end
    end
  end
  object KwButton2: TButton
    Left = 200
    Top = 450
    Width = 80
    Height = 28
    Caption = 'New'
    Enabled = False
    Visible = False
    OnClick = KwButton2Click
  end
  object KwButton3: TButton
    Left = 288
    Top = 450
    Width = 80
    Height = 28
    Caption = 'Select'
    OnClick = KwButton3Click
  end
  object KwButton4: TButton
    Left = 376
    Top = 450
    Width = 80
    Height = 28
    Caption = 'Cancel'
    OnClick = KwButton4Click
  end
end
