inherited AverageFuncEditor: TAverageFuncEditor
  object CBNulls: TCheckBox
    Left = 110
    Top = 96
    Width = 160
    Height = 20
    Caption = '&Include Null values'
    OnClick = CBNullsClick
  end
end
