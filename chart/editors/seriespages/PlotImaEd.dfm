object ImageBarSeriesEditor: TImageBarSeriesEditor
  Left = 300
  Top = 200
  ClientWidth = 260
  ClientHeight = 140
  OnCreate = FormCreate
  OnShow = FormShow
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 240
    Height = 120
    Caption = 'Image:'
    object Image1: TImage
      Left = 10
      Top = 20
      Width = 100
      Height = 90
      Stretch = True
    end
    object BBrowse: TButton
      Left = 120
      Top = 20
      Width = 100
      Height = 25
      Caption = 'B&rowse...'
      OnClick = BBrowseClick
    end
    object CBTiled: TCheckBox
      Left = 120
      Top = 56
      Width = 100
      Height = 20
      Caption = '&Tiled'
      OnClick = CBTiledClick
    end
  end
end
