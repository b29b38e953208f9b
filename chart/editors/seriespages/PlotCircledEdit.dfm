object CircledSeriesEditor: TCircledSeriesEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  ClientWidth = 340
  ClientHeight = 170
  OnCreate = FormCreate
  OnShow = FormShow
  object CBCircled: TCheckBox
    Left = 8
    Top = 8
    Width = 100
    Height = 20
    Caption = '&Circled'
    OnClick = CBCircledClick
  end
  object CB3D: TCheckBox
    Left = 8
    Top = 32
    Width = 110
    Height = 20
    Caption = '&3 Dimensions'
    OnClick = CB3DClick
  end
  object LRot: TLabel
    Left = 8
    Top = 62
    Width = 60
    Height = 16
    Caption = '&Rotation:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 70
    Top = 58
    Width = 40
    Height = 24
    Text = '0'
    OnChange = Edit1Change
  end
  object UDRot: TUpDown
    Left = 110
    Top = 58
    Width = 17
    Height = 24
    Associate = Edit1
    Max = 360
    Increment = 5
    Wrap = True
  end
  object GBRadius: TGroupBox
    Left = 140
    Top = 4
    Width = 190
    Height = 84
    Caption = 'Radius:'
    object LXRadius: TLabel
      Left = 8
      Top = 24
      Width = 60
      Height = 16
      Caption = '&Horizontal:'
      FocusControl = Edit2
    end
    object Edit2: TEdit
      Left = 72
      Top = 20
      Width = 44
      Height = 24
      Text = '0'
      OnChange = Edit2Change
    end
    object UDX: TUpDown
      Left = 116
      Top = 20
      Width = 17
      Height = 24
      Associate = Edit2
      Max = 2000
      Increment = 5
      Thousands = False
    end
    object CBAutoXR: TCheckBox
      Left = 138
      Top = 22
      Width = 48
      Height = 20
      Caption = '&Auto'
      OnClick = CBAutoXRClick
    end
    object LYRadius: TLabel
      Left = 8
      Top = 54
      Width = 60
      Height = 16
      Caption = '&Vertical:'
      FocusControl = Edit3
    end
    object Edit3: TEdit
      Left = 72
      Top = 50
      Width = 44
      Height = 24
      Text = '0'
      OnChange = Edit3Change
    end
    object UDY: TUpDown
      Left = 116
      Top = 50
      Width = 17
      Height = 24
      Associate = Edit3
      Max = 2000
      Increment = 5
      Thousands = False
    end
    object CBAutoYR: TCheckBox
      Left = 138
      Top = 52
      Width = 48
      Height = 20
      Caption = 'A&uto'
      OnClick = CBAutoYRClick
    end
  end
  object BBack: TButtonColor
    Left = 8
    Top = 100
    Width = 100
    Height = 25
    Caption = 'C&olor...'
    OnClick = BBackClick
  end
  object CBTransp: TCheckBox
    Left = 116
    Top = 102
    Width = 100
    Height = 20
    Caption = '&Transparent'
    OnClick = CBTranspClick
  end
  object BGradient: TButtonGradient
    Left = 8
    Top = 132
    Width = 100
    Height = 25
    Caption = '&Gradient...'
    OnClick = BGradientClick
  end
end
