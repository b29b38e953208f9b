object Form_History: TForm_History
  Left = 200
  Top = 120
  Caption = 'Протокол'
  ClientWidth = 480
  ClientHeight = 360
  object Memo1: TKwMemo
    Left = 0
    Top = 0
    Width = 480
    Height = 360
    Align = alClient
    Font.Charset = 204
    Font.Height = -13
    Font.Name = 'Times New Roman'
    ParentFont = False
    ScrollBars = ssBoth
  end
end
