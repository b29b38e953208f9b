object ColorGridEditor: TColorGridEditor
  Left = 300
  Top = 200
  Caption = 'Color Grid'
  ClientWidth = 300
  ClientHeight = 150
  OnCreate = FormCreate
  OnShow = FormShow
  object BGrid: TButtonPen
    Left = 8
    Top = 6
    Width = 100
    Height = 25
    Caption = '&Grid...'
  end
  object CBCentered: TCheckBox
    Left = 8
    Top = 38
    Width = 100
    Height = 20
    Caption = '&Centered'
    OnClick = CBCenteredClick
  end
  object CBSmooth: TCheckBox
    Left = 8
    Top = 62
    Width = 100
    Height = 20
    Caption = 'Sm&ooth'
    OnClick = CBSmoothClick
  end
  object ButtonPen1: TButtonPen
    Left = 8
    Top = 88
    Width = 100
    Height = 25
    Caption = '&Frame...'
  end
  object GroupBox1: TGroupBox
    Left = 130
    Top = 2
    Width = 160
    Height = 84
    Caption = 'Grid Every:'
    object Label1: TLabel
      Left = 8
      Top = 22
      Width = 24
      Height = 16
      Caption = '&X:'
      FocusControl = Edit2
    end
    object Edit2: TEdit
      Left = 36
      Top = 18
      Width = 44
      Height = 24
      Text = '1'
      OnChange = Edit2Change
    end
    object UDX: TUpDown
      Left = 80
      Top = 18
      Width = 17
      Height = 24
      Associate = Edit2
      Min = 1
      Position = 1
      Thousands = False
    end
    object Label2: TLabel
      Left = 8
      Top = 52
      Width = 24
      Height = 16
      Caption = '&Z:'
      FocusControl = Edit1
    end
    object Edit1: TEdit
      Left = 36
      Top = 48
      Width = 44
      Height = 24
      Text = '1'
      OnChange = Edit1Change
    end
    object UDZ: TUpDown
      Left = 80
      Top = 48
      Width = 17
      Height = 24
      Associate = Edit1
      Min = 1
      Position = 1
      Thousands = False
    end
  end
  object Button2: TButton
    Left = 130
    Top = 96
    Width = 100
    Height = 25
    Caption = '&Load...'
    OnClick = Button2Click
  end
end
