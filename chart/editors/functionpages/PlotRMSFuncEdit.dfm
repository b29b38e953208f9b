inherited RMSFuncEditor: TRMSFuncEditor
  object CBComplete: TCheckBox
    Left = 110
    Top = 96
    Width = 160
    Height = 20
    Caption = 'C&omplete R.M.S.'
    OnClick = CBCompleteClick
  end
end
