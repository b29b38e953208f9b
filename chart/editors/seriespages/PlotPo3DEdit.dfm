object Point3DSeriesEditor: TPoint3DSeriesEditor
  Left = 300
  Top = 200
  Caption = 'Point 3D'
  ClientWidth = 280
  ClientHeight = 150
  OnCreate = FormCreate
  OnShow = FormShow
  object GPLine: TGroupBox
    Left = 4
    Top = 2
    Width = 140
    Height = 76
    object BColor: TButtonColor
      Left = 8
      Top = 14
      Width = 110
      Height = 25
      Caption = '&Color...'
    end
    object CBColorEach: TCheckBox
      Left = 8
      Top = 46
      Width = 110
      Height = 20
      Caption = 'Color &Each'
      OnClick = CBColorEachClick
    end
  end
  object Button1: TButtonPen
    Left = 156
    Top = 8
    Width = 110
    Height = 25
    Caption = '&Line...'
  end
  object BBasePen: TButtonPen
    Left = 156
    Top = 40
    Width = 110
    Height = 25
    Caption = '&Base line...'
  end
  object Label1: TLabel
    Left = 8
    Top = 94
    Width = 44
    Height = 16
    Caption = 'Depth:'
    FocusControl = SEPointDepth
  end
  object SEPointDepth: TEdit
    Left = 56
    Top = 90
    Width = 44
    Height = 24
    Text = '0'
    OnChange = SEPointDepthChange
  end
  object UDPointDepth: TUpDown
    Left = 100
    Top = 90
    Width = 17
    Height = 24
    Associate = SEPointDepth
    Thousands = False
  end
end
