object ErrorSeriesEditor: TErrorSeriesEditor
    Left = 300
    Top = 200
    ClientWidth = 360
    ClientHeight = 230
    OnCreate = FormCreate
    OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 80
    Height = 16
    Caption = 'Error &Width:'
    FocusControl = SEBarwidth
  end
  object SEBarwidth: TEdit
    Left = 98
    Top = 8
    Width = 44
    Height = 24
    Text = '0'
    OnChange = SEBarwidthChange
  end
  object UDBarWidth: TUpDown
    Left = 142
    Top = 8
    Width = 17
    Height = 24
    Associate = SEBarwidth
  end
  object RGWidthUnit: TRadioGroup
      Left = 8
      Top = 38
      Width = 140
      Height = 60
      Caption = 'Width Units:'
      Items.Strings = (
        'P&ercent'
        'P&ixels')
      OnClick = RGWidthUnitClick
  end
  object RGStyle: TRadioGroup
      Left = 8
      Top = 104
      Width = 220
      Height = 90
      Caption = 'Style:'
      Items.Strings = (
        '&Left'
        '&Right'
        'Left &and Right'
        '&Top'
        '&Bottom'
        'T&op and Bottom')
      Columns = 2
      OnClick = RGStyleClick
  end
  object CBColorEach: TCheckBox
    Left = 8
    Top = 200
    Width = 110
    Height = 20
    Caption = '&Color Each'
    OnClick = CBColorEachClick
  end
  object BPen: TButtonPen
    Left = 236
    Top = 104
    Width = 110
    Height = 25
    Caption = '&Border...'
    OnClick = BPenClick
  end
end
