object PlotAboutForm: TPlotAboutForm
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'About'
  ClientWidth = 337
  ClientHeight = 214
  KeyPreview = True
  Position = poScreenCenter
  OnCreate = FormCreate
  OnPaint = FormPaint
  object Bevel1: TBevel
    Left = 8
    Top = 8
    Width = 321
    Height = 160
    Shape = bsFrame
  end
  object Image1: TImage
    Left = 20
    Top = 20
    Width = 96
    Height = 72
    Stretch = True
  end
  object Image2: TImage
    Left = 280
    Top = 20
    Width = 32
    Height = 32
    Transparent = True
  end
  object LabelVersion: TLabel
    Left = 128
    Top = 24
    Width = 140
    Height = 16
    Font.Name = 'Arial'
    Font.Size = 8
    Transparent = True
  end
  object LabelCopy: TLabel
    Left = 128
    Top = 48
    Width = 190
    Height = 32
    AutoSize = False
    WordWrap = True
    Font.Name = 'Arial'
    Font.Size = 8
    Transparent = True
  end
  object Label1: TLabel
    Left = 20
    Top = 104
    Width = 300
    Height = 16
    Caption = 'Charts, series, functions and tools'
    Font.Name = 'Arial'
    Font.Size = 8
    Transparent = True
  end
  object Labelwww: TLabel
    Left = 12
    Top = 138
    Width = 313
    Height = 16
    Alignment = taCenter
    AutoSize = False
    Cursor = crHandPoint
    Font.Color = clBlue
    Font.Style = [fsUnderline]
    ParentFont = False
    ShowHint = True
    Transparent = True
    OnClick = LabelwwwClick
  end
  object BClose: TButton
    Left = 131
    Top = 180
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Close'
    Default = True
    ModalResult = 2
    OnClick = BCloseClick
  end
  object Timer1: TTimer
    Interval = 100
    OnTimer = Timer1Timer
  end
end
