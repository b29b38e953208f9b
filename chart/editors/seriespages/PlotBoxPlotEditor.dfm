object BoxSeriesEditor: TBoxSeriesEditor
    Left = 300
    Top = 200
    ClientWidth = 300
    ClientHeight = 140
    OnCreate = FormCreate
    OnShow = FormShow
  object BMedian: TButtonPen
    Left = 8
    Top = 8
    Width = 110
    Height = 25
    Caption = '&Median...'
  end
  object BWhisker: TButtonPen
    Left = 8
    Top = 39
    Width = 110
    Height = 25
    Caption = '&Whisker...'
  end
  object Label1: TLabel
    Left = 8
    Top = 74
    Width = 80
    Height = 16
    Caption = '&Position:'
    FocusControl = EPos
  end
  object EPos: TEdit
    Left = 98
    Top = 70
    Width = 80
    Height = 24
    Text = ''
    OnChange = EPosChange
    OnExit = EPosExit
  end
  object Label2: TLabel
    Left = 8
    Top = 104
    Width = 80
    Height = 16
    Caption = '&Length:'
    FocusControl = ELength
  end
  object ELength: TEdit
    Left = 98
    Top = 100
    Width = 80
    Height = 24
    Text = ''
    OnChange = ELengthChange
    OnExit = ELengthExit
  end
end
