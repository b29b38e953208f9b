object SmithSeriesEdit: TSmithSeriesEdit
    Left = 300
    Top = 200
    ClientWidth = 400
    ClientHeight = 220
    OnCreate = FormCreate
    OnShow = FormShow
  object CBC: TCheckBox
    Left = 8
    Top = 8
    Width = 110
    Height = 20
    Caption = '&C Labels'
    OnClick = CBCClick
  end
  object CBR: TCheckBox
    Left = 8
    Top = 34
    Width = 110
    Height = 20
    Caption = '&R Labels'
    OnClick = CBRClick
  end
  object BCPen: TButtonPen
    Left = 8
    Top = 60
    Width = 110
    Height = 25
    Caption = 'C &Pen...'
  end
  object BRPen: TButtonPen
    Left = 8
    Top = 91
    Width = 110
    Height = 25
    Caption = 'R P&en...'
  end
  object BCircle: TButtonPen
    Left = 8
    Top = 122
    Width = 110
    Height = 25
    Caption = '&Circle...'
  end
  object BBorder: TButtonPen
    Left = 8
    Top = 153
    Width = 110
    Height = 25
    Caption = '&Border...'
  end
  object CBColorEach: TCheckBox
    Left = 8
    Top = 184
    Width = 110
    Height = 20
    Caption = 'C&olor Each'
    OnClick = CBColorEachClick
  end
  object BCFont: TButton
    Left = 130
    Top = 4
    Width = 110
    Height = 25
    Caption = '&Font...'
    OnClick = BCFontClick
  end
  object BRFont: TButton
    Left = 130
    Top = 30
    Width = 110
    Height = 25
    Caption = 'Fo&nt...'
    OnClick = BRFontClick
  end
  object Label1: TLabel
    Left = 240
    Top = 12
    Width = 80
    Height = 16
    Caption = '&Imag. Symbol:'
    FocusControl = EImag
  end
  object EImag: TEdit
    Left = 322
    Top = 8
    Width = 70
    Height = 24
    Text = ''
    OnChange = EImagChange
  end
end
