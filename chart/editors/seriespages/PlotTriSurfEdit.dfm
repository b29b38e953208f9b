object TriSurfaceSeriesEditor: TTriSurfaceSeriesEditor
  Left = 300
  Top = 200
  Caption = 'Triangle Surface'
  ClientWidth = 260
  ClientHeight = 150
  OnCreate = FormCreate
  OnShow = FormShow
  object Button2: TButtonPen
    Left = 8
    Top = 6
    Width = 100
    Height = 25
    Caption = '&Pen...'
  end
  object Button3: TButton
    Left = 8
    Top = 36
    Width = 100
    Height = 25
    Caption = '&Brush...'
    OnClick = Button3Click
  end
  object Button1: TButtonPen
    Left = 8
    Top = 66
    Width = 100
    Height = 25
    Caption = '&Outline...'
  end
  object CBFastBrush: TCheckBox
    Left = 120
    Top = 10
    Width = 120
    Height = 20
    Caption = '&Fast Brush'
    OnClick = CBFastBrushClick
  end
  object CBHide: TCheckBox
    Left = 120
    Top = 40
    Width = 120
    Height = 20
    Caption = '&Hide Triangles'
    Checked = True
    State = cbChecked
    OnClick = CBHideClick
  end
  object Label1: TLabel
    Left = 8
    Top = 108
    Width = 80
    Height = 16
    Caption = 'Tra&nsparency:'
    FocusControl = ETransp
  end
  object ETransp: TEdit
    Left = 92
    Top = 104
    Width = 44
    Height = 24
    Text = '0'
    OnChange = ETranspChange
  end
  object UDTransp: TUpDown
    Left = 136
    Top = 104
    Width = 17
    Height = 24
    Associate = ETransp
    Thousands = False
  end
end
