object ContourSeriesEditor: TContourSeriesEditor
  Left = 300
  Top = 200
  Caption = 'Contour'
  ClientWidth = 340
  ClientHeight = 240
  OnCreate = FormCreate
  OnShow = FormShow
  object Button2: TButtonPen
    Left = 8
    Top = 6
    Width = 100
    Height = 25
    Caption = '&Pen...'
  end
  object CBYPosLevel: TCheckBox
    Left = 8
    Top = 38
    Width = 130
    Height = 20
    Caption = 'Levels p&osition'
    OnClick = CBYPosLevelClick
  end
  object Label1: TLabel
    Left = 8
    Top = 66
    Width = 100
    Height = 16
    Caption = '&Vertical Position:'
    FocusControl = SEYPos
  end
  object SEYPos: TEdit
    Left = 110
    Top = 62
    Width = 56
    Height = 24
    Text = '0'
    OnChange = SEYPosChange
  end
  object UDYPos: TUpDown
    Left = 166
    Top = 62
    Width = 17
    Height = 24
    Associate = SEYPos
    Min = -30000
    Max = 30000
    Thousands = False
  end
  object CBSmooth: TCheckBox
    Left = 8
    Top = 94
    Width = 90
    Height = 20
    Caption = '&Smooth'
    OnClick = CBSmoothClick
  end
  object CBInterpolate: TCheckBox
    Left = 8
    Top = 118
    Width = 110
    Height = 20
    Caption = '&Interpolate'
    Enabled = False
    OnClick = CBInterpolateClick
  end
  object GroupBox1: TGroupBox
    Left = 190
    Top = 2
    Width = 146
    Height = 214
    Caption = 'Levels:'
    object CBAutoLevels: TCheckBox
      Left = 8
      Top = 16
      Width = 110
      Height = 20
      Caption = '&Automatic'
      OnClick = CBAutoLevelsClick
    end
    object Label2: TLabel
      Left = 8
      Top = 44
      Width = 50
      Height = 16
      Caption = '&Number:'
      FocusControl = SENum
    end
    object SENum: TEdit
      Left = 62
      Top = 40
      Width = 44
      Height = 24
      Text = '10'
      OnChange = SENumChange
    end
    object UDNum: TUpDown
      Left = 106
      Top = 40
      Width = 17
      Height = 24
      Associate = SENum
      Min = 1
      Max = 150
      Position = 10
      Thousands = False
    end
    object CBColorEach: TCheckBox
      Left = 8
      Top = 68
      Width = 110
      Height = 20
      Caption = '&Color Each'
      OnClick = CBColorEachClick
    end
    object Label3: TLabel
      Left = 8
      Top = 98
      Width = 50
      Height = 16
      Caption = '&Level:'
      FocusControl = ELevel
    end
    object ELevel: TEdit
      Left = 62
      Top = 94
      Width = 44
      Height = 24
      Text = '0'
      OnChange = ELevelChange
    end
    object UDLevel: TUpDown
      Left = 106
      Top = 94
      Width = 17
      Height = 24
      Associate = ELevel
      Max = 9
      Thousands = False
    end
    object SHColor: TShape
      Left = 8
      Top = 124
      Width = 24
      Height = 24
      OnClick = SHColorClick
    end
    object EValue: TEdit
      Left = 40
      Top = 124
      Width = 90
      Height = 24
      OnChange = EValueChange
      OnExit = EValueExit
    end
    object cbDefaultPen: TCheckBox
      Left = 8
      Top = 154
      Width = 110
      Height = 20
      Caption = '&Default'
      OnClick = cbDefaultPenClick
    end
    object bLevelPen: TContourLevelPenButton
      Left = 8
      Top = 180
      Width = 100
      Height = 25
      Caption = 'P&en...'
      OnClick = bLevelPenClick
    end
  end
end
