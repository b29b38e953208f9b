object SeriesPointerEditor: TSeriesPointerEditor
  Left = 300
  Top = 200
  Caption = 'Pointer'
  ClientWidth = 340
  ClientHeight = 200
  OnCreate = FormCreate
  OnShow = FormShow
  object GPPoint: TGroupBox
    Left = 4
    Top = 2
    Width = 214
    Height = 160
    object CBDrawPoint: TCheckBox
      Left = 8
      Top = 8
      Width = 90
      Height = 20
      Caption = '&Visible'
      OnClick = CBDrawPointClick
    end
    object CB3dPoint: TCheckBox
      Left = 104
      Top = 8
      Width = 50
      Height = 20
      Caption = '&3D'
      OnClick = CB3dPointClick
    end
    object CBPoDark: TCheckBox
      Left = 104
      Top = 30
      Width = 100
      Height = 20
      Caption = 'Dar&k 3D'
      OnClick = CBPoDarkClick
    end
    object CBInflate: TCheckBox
      Left = 8
      Top = 30
      Width = 94
      Height = 20
      Caption = 'Inflate &Margins'
      OnClick = CBInflateClick
    end
    object LWidth: TLabel
      Left = 8
      Top = 60
      Width = 50
      Height = 16
      Caption = '&Width:'
      FocusControl = SEPointHorizSize
    end
    object SEPointHorizSize: TEdit
      Left = 62
      Top = 56
      Width = 40
      Height = 24
      Text = '4'
      OnChange = SEPointHorizSizeChange
    end
    object UDPointHorizSize: TUpDown
      Left = 102
      Top = 56
      Width = 17
      Height = 24
      Associate = SEPointHorizSize
      Min = 1
      Max = 1000
      Position = 4
      Thousands = False
    end
    object LHeight: TLabel
      Left = 8
      Top = 90
      Width = 50
      Height = 16
      Caption = '&Height:'
      FocusControl = SEPointVertSize
    end
    object SEPointVertSize: TEdit
      Left = 62
      Top = 86
      Width = 40
      Height = 24
      Text = '4'
      OnChange = SEPointVertSizeChange
    end
    object UDPointVertSize: TUpDown
      Left = 102
      Top = 86
      Width = 17
      Height = 24
      Associate = SEPointVertSize
      Min = 1
      Max = 1000
      Position = 4
      Thousands = False
    end
    object LStyle: TLabel
      Left = 8
      Top = 122
      Width = 40
      Height = 16
      Caption = '&Style:'
      FocusControl = CBStyle
    end
    object CBStyle: TComboBox
      Left = 62
      Top = 118
      Width = 144
      Height = 22
      Style = csOwnerDrawFixed
      DropDownCount = 12
      ItemHeight = 16
      Items.Strings = (
        'Square'
        'Circle'
        'Triangle'
        'Down Triangle'
        'Cross'
        'Diagonal Cross'
        'Star'
        'Diamond'
        'Small Dot'
        'Nothing'
        'Left Triangle'
        'Right Triangle')
      OnChange = CBStyleChange
      OnDrawItem = CBStyleDrawItem
    end
  end
  object GBColors: TGroupBox
    Left = 224
    Top = 2
    Width = 110
    Height = 100
    object BPointFillColor: TButton
      Left = 8
      Top = 8
      Width = 94
      Height = 25
      Caption = '&Pattern...'
      OnClick = BPointFillColorClick
    end
    object CBDefBrushColor: TCheckBox
      Left = 8
      Top = 38
      Width = 94
      Height = 20
      Caption = '&Default'
      OnClick = CBDefBrushColorClick
    end
    object BPoinPenCol: TButtonPen
      Left = 8
      Top = 64
      Width = 94
      Height = 25
      Caption = 'B&order...'
      OnClick = BPoinPenColClick
    end
  end
  object CBColorEach: TCheckBox
    Left = 232
    Top = 108
    Width = 100
    Height = 20
    Caption = '&Color Each '
    OnClick = CBColorEachClick
  end
  object BGradient: TButton
    Left = 232
    Top = 134
    Width = 94
    Height = 25
    Caption = '&Gradient...'
    OnClick = BGradientClick
  end
  object PanelBottom: TPanel
    Left = 0
    Top = 166
    Width = 340
    Height = 34
    Align = alBottom
    BevelOuter = bvNone
    Visible = False
    object Button1: TButton
      Left = 256
      Top = 4
      Width = 75
      Height = 25
      Caption = 'Close'
      ModalResult = 1
      OnClick = Button1Click
    end
  end
end
