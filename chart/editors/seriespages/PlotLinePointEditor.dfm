inherited LinePointEditor: TLinePointEditor
  inherited GPPoint: TGroupBox
    object BLines: TButtonPen
      Left = 200
      Top = 150
      Width = 100
      Height = 25
      Caption = '&Lines...'
    end
  end
end
