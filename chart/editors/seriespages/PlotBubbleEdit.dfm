inherited BubbleSeriesEditor: TBubbleSeriesEditor
  OnShow = FormShow
  inherited GPPoint: TGroupBox
    Height = 190
    object LTransp: TLabel
      Left = 8
      Top = 156
      Width = 90
      Height = 16
      Caption = '&Transparency:'
      FocusControl = Edit1
    end
    object Edit1: TEdit
      Left = 104
      Top = 152
      Width = 40
      Height = 24
      Text = '0'
      OnChange = Edit1Change
    end
    object UDTransp: TUpDown
      Left = 144
      Top = 152
      Width = 17
      Height = 24
      Associate = Edit1
      Increment = 5
    end
  end
end
