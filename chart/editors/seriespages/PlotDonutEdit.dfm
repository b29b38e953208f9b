object DonutSeriesEditor: TDonutSeriesEditor
    Left = 300
    Top = 200
    ClientWidth = 240
    ClientHeight = 50
    OnCreate = FormCreate
    OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 80
    Height = 16
    Caption = '&Hole %: '
    FocusControl = EDonut
  end
  object EDonut: TEdit
    Left = 98
    Top = 8
    Width = 44
    Height = 24
    Text = '0'
    OnChange = EDonutChange
  end
  object UDDonut: TUpDown
    Left = 142
    Top = 8
    Width = 17
    Height = 24
    Associate = EDonut
    Increment = 5
    Wrap = True
  end
end
