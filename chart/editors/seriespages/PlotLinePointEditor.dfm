inherited LinePointEditor: TLinePointEditor
  inherited GPPoint: TGroupBox
    object BLines: TButtonPen
      Left = 124
      Top = 56
      Width = 84
      Height = 25
      Caption = '&Lines...'
    end
  end
end
