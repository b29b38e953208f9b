object ArrowSeriesEditor: TArrowSeriesEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  ClientWidth = 320
  ClientHeight = 150
  OnCreate = FormCreate
  OnShow = FormShow
  object BPen: TButtonPen
    Left = 8
    Top = 8
    Width = 100
    Height = 25
    Caption = '&Border...'
  end
  object BBrush: TButton
    Left = 8
    Top = 38
    Width = 100
    Height = 25
    Caption = '&Pattern...'
    OnClick = BBrushClick
  end
  object LWidth: TLabel
    Left = 120
    Top = 12
    Width = 50
    Height = 16
    Caption = '&Width:'
    FocusControl = SEArrowWidth
  end
  object SEArrowWidth: TEdit
    Left = 176
    Top = 8
    Width = 40
    Height = 24
    Text = '4'
    OnChange = SEArrowWidthChange
  end
  object UDArrowWidth: TUpDown
    Left = 216
    Top = 8
    Width = 17
    Height = 24
    Associate = SEArrowWidth
    Min = 1
    Position = 4
  end
  object LHeight: TLabel
    Left = 120
    Top = 42
    Width = 50
    Height = 16
    Caption = '&Height:'
    FocusControl = SEArrowHeight
  end
  object SEArrowHeight: TEdit
    Left = 176
    Top = 38
    Width = 40
    Height = 24
    Text = '4'
    OnChange = SEArrowHeightChange
  end
  object UDArrowHeight: TUpDown
    Left = 216
    Top = 38
    Width = 17
    Height = 24
    Associate = SEArrowHeight
    Min = 1
    Position = 4
  end
  object LSize: TLabel
    Left = 8
    Top = 76
    Width = 40
    Height = 16
    Caption = '&Size:'
    FocusControl = SBPercent
  end
  object SBPercent: TScrollBar
    Left = 52
    Top = 74
    Width = 120
    Height = 18
    Max = 100
    Position = 50
    OnChange = SBPercentChange
  end
  object LPercent: TLabel
    Left = 178
    Top = 76
    Width = 40
    Height = 16
    Caption = '50%'
  end
  object GBColor: TGroupBox
    Left = 8
    Top = 98
    Width = 230
    Height = 46
    object CBColorEach: TCheckBox
      Left = 8
      Top = 14
      Width = 100
      Height = 20
      Caption = 'Color &Each'
      OnClick = CBColorEachClick
    end
    object BArrowColor: TButtonColor
      Left = 116
      Top = 12
      Width = 100
      Height = 25
      Caption = '&Color...'
    end
  end
end
