object PyramidSeriesEditor: TPyramidSeriesEditor
    Left = 300
    Top = 200
    ClientWidth = 320
    ClientHeight = 160
    OnCreate = FormCreate
    OnShow = FormShow
  object BPen: TButtonPen
    Left = 8
    Top = 8
    Width = 110
    Height = 25
    Caption = '&Border...'
  end
  object CBColorEach: TCheckBox
    Left = 8
    Top = 39
    Width = 110
    Height = 20
    Caption = 'Color &Each'
    OnClick = CBColorEachClick
  end
  object BColor: TButtonColor
    Left = 8
    Top = 65
    Width = 110
    Height = 25
    Caption = '&Color...'
  end
  object Button1: TButton
    Left = 8
    Top = 96
    Width = 110
    Height = 25
    Caption = '&Pattern...'
    OnClick = Button1Click
  end
  object Label1: TLabel
    Left = 8
    Top = 131
    Width = 80
    Height = 16
    Caption = '&Size %:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 98
    Top = 127
    Width = 44
    Height = 24
    Text = '0'
    OnChange = Edit1Change
  end
  object UDSize: TUpDown
    Left = 142
    Top = 127
    Width = 17
    Height = 24
    Associate = Edit1
    Increment = 5
  end
end
