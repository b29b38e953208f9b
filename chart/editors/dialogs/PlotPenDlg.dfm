object PenDialog: TPenDialog
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Border Editor'
  ClientWidth = 300
  ClientHeight = 132
  Position = poOwnerFormCenter
  OnClose = FormClose
  OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 40
    Width = 50
    Height = 16
    Caption = '&Width:'
    FocusControl = SEWidth
  end
  object Label2: TLabel
    Left = 8
    Top = 72
    Width = 50
    Height = 16
    Caption = '&Style:'
    FocusControl = CBStyle
  end
  object CBVisible: TCheckBox
    Left = 8
    Top = 8
    Width = 120
    Height = 20
    Caption = '&Visible'
    OnClick = CBVisibleClick
  end
  object SEWidth: TEdit
    Left = 64
    Top = 36
    Width = 44
    Height = 24
    Text = '1'
    OnChange = SEWidthChange
  end
  object UDWidth: TUpDown
    Left = 108
    Top = 36
    Width = 17
    Height = 24
    Associate = SEWidth
    Min = 1
    Position = 1
  end
  object CBStyle: TComboBox
    Left = 64
    Top = 68
    Width = 130
    Height = 24
    Style = csOwnerDrawFixed
    DropDownCount = 6
    ItemHeight = 18
    Items.Strings = (
      'Solid'
      'Dash'
      'Dot'
      'Dash Dot'
      'Dash Dot Dot')
    OnChange = CBStyleChange
    OnDrawItem = CBStyleDrawItem
  end
  object CBEndStyle: TComboBox
    Left = 200
    Top = 68
    Width = 92
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'Round'
      'Square'
      'Flat')
    OnChange = CBEndStyleChange
  end
  object BColor: TButtonColor
    Left = 150
    Top = 34
    Width = 92
    Height = 25
    Caption = '&Color...'
    OnClick = BColorClick
  end
  object BOK: TButton
    Left = 136
    Top = 100
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
  object BCancel: TButton
    Left = 217
    Top = 100
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    OnClick = BCancelClick
  end
end
