object HighLowEditor: THighLowEditor
    Left = 300
    Top = 200
    ClientWidth = 330
    ClientHeight = 200
    OnCreate = FormCreate
    OnShow = FormShow
  object BPen: TButtonPen
    Left = 8
    Top = 8
    Width = 110
    Height = 25
    Caption = '&Lines...'
  end
  object BHighPen: TButtonPen
    Left = 8
    Top = 39
    Width = 110
    Height = 25
    Caption = '&High...'
  end
  object BLowPen: TButtonPen
    Left = 8
    Top = 70
    Width = 110
    Height = 25
    Caption = 'L&ow...'
  end
  object BBrush: TButton
    Left = 8
    Top = 101
    Width = 110
    Height = 25
    Caption = '&Pattern...'
    OnClick = BBrushClick
  end
  object BLowBrush: TButton
    Left = 8
    Top = 132
    Width = 110
    Height = 25
    Caption = 'P&attern...'
    OnClick = BLowBrushClick
  end
  object CBColorEach: TCheckBox
    Left = 8
    Top = 163
    Width = 110
    Height = 20
    Caption = 'Colo&r Each'
    OnClick = CBColorEachClick
  end
  object BColor: TButtonColor
    Left = 8
    Top = 189
    Width = 110
    Height = 25
    Caption = '&Color...'
  end
  object Label1: TLabel
    Left = 130
    Top = 193
    Width = 80
    Height = 16
    Caption = '&Transparency:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 220
    Top = 189
    Width = 44
    Height = 24
    Text = '0'
    OnChange = Edit1Change
  end
  object UDTransp: TUpDown
    Left = 264
    Top = 189
    Width = 17
    Height = 24
    Associate = Edit1
    Increment = 5
  end
end
