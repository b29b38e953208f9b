object GanttSeriesEditor: TGanttSeriesEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  ClientWidth = 300
  ClientHeight = 150
  OnCreate = FormCreate
  OnShow = FormShow
  object LHeight: TLabel
    Left = 8
    Top = 12
    Width = 50
    Height = 16
    Caption = '&Height:'
    FocusControl = SEPointVertSize
  end
  object SEPointVertSize: TEdit
    Left = 64
    Top = 8
    Width = 44
    Height = 24
    Text = '4'
    OnChange = SEPointVertSizeChange
  end
  object UDPointVertSize: TUpDown
    Left = 108
    Top = 8
    Width = 17
    Height = 24
    Associate = SEPointVertSize
    Min = 1
    Max = 1000
    Position = 4
    Thousands = False
  end
  object BConnLines: TButtonPen
    Left = 8
    Top = 40
    Width = 140
    Height = 25
    Caption = 'Co&nnecting Lines...'
  end
  object GPLine: TGroupBox
    Left = 156
    Top = 4
    Width = 136
    Height = 70
    object BColor: TButtonColor
      Left = 8
      Top = 10
      Width = 118
      Height = 25
      Caption = '&Color...'
    end
    object CBColorEach: TCheckBox
      Left = 8
      Top = 42
      Width = 118
      Height = 20
      Caption = 'Color &Each'
      OnClick = CBColorEachClick
    end
  end
  object LTransp: TLabel
    Left = 8
    Top = 86
    Width = 90
    Height = 16
    Caption = '&Transparency:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 104
    Top = 82
    Width = 40
    Height = 24
    Text = '0'
    OnChange = Edit1Change
  end
  object UpDown1: TUpDown
    Left = 144
    Top = 82
    Width = 17
    Height = 24
    Associate = Edit1
  end
end
