object TowerSeriesEditor: TTowerSeriesEditor
  Left = 300
  Top = 200
  Caption = 'Tower'
  ClientWidth = 330
  ClientHeight = 190
  OnCreate = FormCreate
  OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 10
    Width = 40
    Height = 16
    Caption = '&Style:'
    FocusControl = CBStyle
  end
  object CBStyle: TComboBox
    Left = 52
    Top = 6
    Width = 110
    Height = 24
    Style = csDropDownList
    DropDownCount = 8
    Items.Strings = (
      'Cube'
      'Rectangle'
      'Cover'
      'Cylinder'
      'Arrow'
      'Cone'
      'Pyramid'
      'Slant Cube')
    OnChange = CBStyleChange
  end
  object ButtonPen1: TButtonPen
    Left = 8
    Top = 38
    Width = 100
    Height = 25
    Caption = '&Border...'
  end
  object Button1: TButton
    Left = 8
    Top = 68
    Width = 100
    Height = 25
    Caption = '&Pattern...'
    OnClick = Button1Click
  end
  object CBDark3D: TCheckBox
    Left = 8
    Top = 100
    Width = 100
    Height = 20
    Caption = '&Dark 3D'
    OnClick = CBDark3DClick
  end
  object GroupBox1: TGroupBox
    Left = 176
    Top = 2
    Width = 150
    Height = 72
    Caption = 'Origin:'
    object CBOrigin: TCheckBox
      Left = 8
      Top = 18
      Width = 120
      Height = 20
      Caption = '&Use Origin'
      OnClick = CBOriginClick
    end
    object EOrigin: TEdit
      Left = 8
      Top = 42
      Width = 100
      Height = 24
      Text = '0'
      OnChange = EOriginChange
    end
  end
  object GroupBox2: TGroupBox
    Left = 176
    Top = 78
    Width = 150
    Height = 76
    Caption = '&Percent:'
    object Label2: TLabel
      Left = 8
      Top = 22
      Width = 44
      Height = 16
      Caption = '&Depth:'
      FocusControl = Edit1
    end
    object Edit1: TEdit
      Left = 60
      Top = 18
      Width = 44
      Height = 24
      Text = '100'
      OnChange = Edit1Change
    end
    object UDDepth: TUpDown
      Left = 104
      Top = 18
      Width = 17
      Height = 24
      Associate = Edit1
      Increment = 5
      Position = 100
      Thousands = False
    end
    object Label3: TLabel
      Left = 8
      Top = 50
      Width = 44
      Height = 16
      Caption = '&Width:'
      FocusControl = Edit2
    end
    object Edit2: TEdit
      Left = 60
      Top = 46
      Width = 44
      Height = 24
      Text = '100'
      OnChange = Edit2Change
    end
    object UDWidth: TUpDown
      Left = 104
      Top = 46
      Width = 17
      Height = 24
      Associate = Edit2
      Increment = 5
      Position = 100
      Thousands = False
    end
  end
  object Label4: TLabel
    Left = 8
    Top = 134
    Width = 80
    Height = 16
    Caption = '&Transparency:'
    FocusControl = Edit3
  end
  object Edit3: TEdit
    Left = 92
    Top = 130
    Width = 44
    Height = 24
    Text = '0'
    OnChange = Edit3Change
  end
  object UDTransp: TUpDown
    Left = 136
    Top = 130
    Width = 17
    Height = 24
    Associate = Edit3
    Increment = 5
    Thousands = False
  end
end
