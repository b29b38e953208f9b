inherited FastLineSeriesEditor: TFastLineSeriesEditor
  Caption = ''
  ClientWidth = 420
  ClientHeight = 132
  OnCreate = FormCreate
  OnShow = FormShow
  inherited BOK: TButton
    Visible = False
  end
  inherited BCancel: TButton
    Visible = False
  end
  inherited CBEndStyle: TComboBox
    Width = 80
  end
  object CBDrawAll: TCheckBox
    Left = 286
    Top = 8
    Width = 108
    Height = 20
    Caption = 'Draw &All'
    OnClick = CBDrawAllClick
  end
  object GBStair: TGroupBox
    Left = 286
    Top = 32
    Width = 108
    Height = 66
    Caption = 'Line Mode:'
    object CBStairs: TCheckBox
      Left = 8
      Top = 18
      Width = 90
      Height = 20
      Caption = '&Stairs'
      OnClick = CBStairsClick
    end
    object CBInvStairs: TCheckBox
      Left = 8
      Top = 40
      Width = 90
      Height = 20
      Caption = '&Inverted'
      OnClick = CBInvStairsClick
    end
  end
  object CBNulls: TCheckBox
    Left = 286
    Top = 104
    Width = 108
    Height = 20
    Caption = '&Ignore Nulls'
    Checked = True
    State = cbChecked
    OnClick = CBNullsClick
  end
end
