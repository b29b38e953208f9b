object ExpAveFuncEditor: TExpAveFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 220
  ClientHeight = 44
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 60
    Height = 16
    Caption = '&Weight:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 76
    Top = 8
    Width = 80
    Height = 24
    Text = '0.2'
    OnChange = Edit1Change
  end
end
