object SurfaceSeriesEditor: TSurfaceSeriesEditor
  Left = 300
  Top = 200
  Caption = 'Surface'
  ClientWidth = 330
  ClientHeight = 180
  OnCreate = FormCreate
  OnShow = FormShow
  object RadioGroup1: TRadioGroup
    Left = 4
    Top = 2
    Width = 320
    Height = 44
    Caption = '&Drawing Mode:'
    Columns = 3
    Items.Strings = (
      'Solid'
      'WireFrame'
      'DotFrame')
    OnClick = RadioGroup1Click
  end
  object CBSmooth: TCheckBox
    Left = 8
    Top = 54
    Width = 140
    Height = 20
    Caption = '&Smooth palette'
    OnClick = CBSmoothClick
  end
  object Button2: TButtonPen
    Left = 8
    Top = 80
    Width = 100
    Height = 25
    Caption = '&Pen...'
  end
  object Button3: TButton
    Left = 116
    Top = 80
    Width = 100
    Height = 25
    Caption = '&Brush...'
    OnClick = Button3Click
  end
  object Button1: TButton
    Left = 116
    Top = 110
    Width = 100
    Height = 25
    Caption = 'S&ide Brush...'
    OnClick = Button1Click
  end
  object BSideLines: TButtonPen
    Left = 8
    Top = 110
    Width = 100
    Height = 25
    Caption = 'Side &Lines...'
  end
  object Label1: TLabel
    Left = 8
    Top = 146
    Width = 80
    Height = 16
    Caption = '&Transparency:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 92
    Top = 142
    Width = 40
    Height = 24
    Text = '0'
    OnChange = Edit1Change
  end
  object UDTransp: TUpDown
    Left = 132
    Top = 142
    Width = 17
    Height = 24
    Associate = Edit1
    Increment = 5
    Thousands = False
  end
  object CBFastBrush: TCheckBox
    Left = 160
    Top = 144
    Width = 110
    Height = 20
    Caption = '&Fast Brush'
    OnClick = CBFastBrushClick
  end
end
