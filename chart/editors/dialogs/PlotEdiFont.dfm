object PlotFontEditor: TPlotFontEditor
  Left = 300
  Top = 200
  Caption = 'PlotFont Editor'
  ClientWidth = 240
  ClientHeight = 132
  OnShow = FormShow
  object SHText: TShape
    Left = 8
    Top = 8
    Width = 30
    Height = 25
    Cursor = crHandPoint
    OnMouseUp = SHTextMouseUp
  end
  object Button3: TButton
    Left = 46
    Top = 8
    Width = 90
    Height = 25
    Caption = '&Font...'
    OnClick = Button3Click
  end
  object Label1: TLabel
    Left = 8
    Top = 44
    Width = 120
    Height = 16
    Caption = '&Inter-char spacing:'
    FocusControl = Edit2
  end
  object Edit2: TEdit
    Left = 136
    Top = 40
    Width = 44
    Height = 24
    Text = '0'
    OnChange = Edit2Change
  end
  object UDInter: TUpDown
    Left = 180
    Top = 40
    Width = 17
    Height = 24
    Associate = Edit2
    Min = -100
    Max = 100
  end
  object BOutline: TButtonPen
    Left = 140
    Top = 8
    Width = 96
    Height = 25
    Caption = '&Outline...'
  end
  object BShadow: TButton
    Left = 8
    Top = 72
    Width = 90
    Height = 25
    Caption = '&Shadow...'
    OnClick = BShadowClick
  end
  object CBOutGrad: TCheckBox
    Left = 8
    Top = 104
    Width = 140
    Height = 20
    Caption = 'O&utline gradient'
    OnClick = CBOutGradClick
  end
  object BGradient: TButtonGradient
    Left = 104
    Top = 72
    Width = 96
    Height = 25
    Caption = '&Gradient...'
  end
end
