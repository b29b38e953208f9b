inherited WaterFallEditor: TWaterFallEditor
  Caption = 'Water Fall'
  ClientHeight = 210
  object BLines: TButtonPen
    Left = 8
    Top = 176
    Width = 100
    Height = 25
    Caption = '&Lines...'
  end
end
