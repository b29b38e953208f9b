object FunnelSeriesEditor: TFunnelSeriesEditor
    Left = 300
    Top = 200
    ClientWidth = 330
    ClientHeight = 200
    OnCreate = FormCreate
    OnShow = FormShow
  object ButtonPen1: TButtonPen
    Left = 8
    Top = 8
    Width = 110
    Height = 25
    Caption = '&Lines...'
  end
  object ButtonPen2: TButtonPen
    Left = 8
    Top = 39
    Width = 110
    Height = 25
    Caption = '&Border...'
  end
  object Button1: TButton
    Left = 8
    Top = 70
    Width = 110
    Height = 25
    Caption = '&Pattern...'
    OnClick = Button1Click
  end
  object AboveColor: TButtonColor
    Left = 8
    Top = 101
    Width = 110
    Height = 25
    Caption = '&Above...'
  end
  object WithinColor: TButtonColor
    Left = 8
    Top = 132
    Width = 110
    Height = 25
    Caption = '&Within...'
  end
  object BelowColor: TButtonColor
    Left = 8
    Top = 163
    Width = 110
    Height = 25
    Caption = 'B&elow...'
  end
  object Label1: TLabel
    Left = 8
    Top = 198
    Width = 80
    Height = 16
    Caption = '&Dif. Limit:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 98
    Top = 194
    Width = 44
    Height = 24
    Text = '1'
    OnChange = Edit1Change
  end
  object DifLimit: TUpDown
    Left = 142
    Top = 194
    Width = 17
    Height = 24
    Associate = Edit1
    Min = 1
    Max = 50
    Position = 1
  end
end
