object HistogramSeriesEditor: THistogramSeriesEditor
  Left = 300
  Top = 200
  Caption = 'Histogram'
  ClientWidth = 300
  ClientHeight = 140
  OnCreate = FormCreate
  OnShow = FormShow
  object GroupBox1: TGroupBox
    Left = 8
    Top = 4
    Width = 130
    Height = 80
    Caption = 'Color:'
    object CBColorEach: TCheckBox
      Left = 8
      Top = 20
      Width = 110
      Height = 20
      Caption = 'Color &Each'
      OnClick = CBColorEachClick
    end
    object BAreaColor: TButtonColor
      Left = 8
      Top = 46
      Width = 110
      Height = 25
      Caption = '&Color...'
    end
  end
  object BAreaLinesPen: TButtonPen
    Left = 150
    Top = 8
    Width = 100
    Height = 25
    Caption = '&Lines...'
  end
  object BAreaLinePen: TButtonPen
    Left = 150
    Top = 40
    Width = 100
    Height = 25
    Caption = '&Border...'
  end
  object Button1: TButton
    Left = 150
    Top = 70
    Width = 100
    Height = 25
    Caption = '&Pattern...'
    OnClick = Button1Click
  end
  object Label1: TLabel
    Left = 8
    Top = 100
    Width = 80
    Height = 16
    Caption = '&Transparency:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 96
    Top = 96
    Width = 40
    Height = 24
    Text = '0'
    OnChange = Edit1Change
  end
  object UDTransp: TUpDown
    Left = 136
    Top = 96
    Width = 17
    Height = 24
    Associate = Edit1
    Increment = 5
  end
end
