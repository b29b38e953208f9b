object CustomFunctionEditor: TCustomFunctionEditor
  Left = 300
  Top = 200
  ClientWidth = 220
  ClientHeight = 104
  Align = alClient
  OnCloseQuery = FormCloseQuery
  OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 84
    Height = 16
    Caption = '&Start X:'
    FocusControl = EStart
  end
  object EStart: TEdit
    Left = 96
    Top = 8
    Width = 90
    Height = 24
    Text = '0'
    OnChange = EStartChange
  end
  object Label2: TLabel
    Left = 8
    Top = 44
    Width = 84
    Height = 16
    Caption = 'S&tep:'
    FocusControl = EStep
  end
  object EStep: TEdit
    Left = 96
    Top = 40
    Width = 90
    Height = 24
    Text = '1'
    OnChange = EStartChange
  end
  object Label3: TLabel
    Left = 8
    Top = 76
    Width = 84
    Height = 16
    Caption = '&Num. points:'
    FocusControl = ENum
  end
  object ENum: TEdit
    Left = 96
    Top = 72
    Width = 90
    Height = 24
    Text = '100'
    OnChange = EStartChange
  end
end
