object SelectListForm: TSelectListForm
  Left = 200
  Top = 200
  BorderStyle = bsNone
  ClientWidth = 330
  ClientHeight = 180
  OnCreate = FormCreate
  OnShow = FormShow
  object L22: TLabel
    Left = 8
    Top = 4
    Width = 120
    Height = 16
    Caption = 'A&vailable:'
    FocusControl = FromList
  end
  object L24: TLabel
    Left = 180
    Top = 4
    Width = 120
    Height = 16
    Caption = '&Selected: '
    FocusControl = ToList
  end
  object FromList: TListBox
    Left = 8
    Top = 22
    Width = 120
    Height = 150
    MultiSelect = True
    OnClick = ListClick
    OnDblClick = FromListDblClick
    Anchors = [akLeft, akTop, akBottom]
  end
  object BRightOne: TButton
    Left = 136
    Top = 22
    Width = 36
    Height = 25
    Caption = '>'
    OnClick = BRightOneClick
  end
  object BRightAll: TButton
    Left = 136
    Top = 48
    Width = 36
    Height = 25
    Caption = '>>'
    OnClick = BRightAllClick
  end
  object BLeftOne: TButton
    Left = 136
    Top = 74
    Width = 36
    Height = 25
    Caption = '<'
    OnClick = BLeftOneClick
  end
  object BLeftAll: TButton
    Left = 136
    Top = 100
    Width = 36
    Height = 25
    Caption = '<<'
    OnClick = BLeftAllClick
  end
  object ToList: TListBox
    Left = 180
    Top = 22
    Width = 120
    Height = 150
    MultiSelect = True
    OnClick = ListClick
    OnDblClick = ToListDblClick
    Anchors = [akLeft, akTop, akBottom]
  end
  object BMoveUP: TSpeedButton
    Left = 304
    Top = 30
    Width = 22
    Height = 22
    OnClick = BMoveUPClick
  end
  object BMoveDown: TSpeedButton
    Left = 304
    Top = 56
    Width = 22
    Height = 22
    OnClick = BMoveDownClick
  end
end
