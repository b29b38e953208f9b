object CustomSeriesEditor: TCustomSeriesEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  ClientWidth = 360
  ClientHeight = 190
  OnCreate = FormCreate
  OnShow = FormShow
  object BLineBorder: TButtonPen
    Left = 8
    Top = 8
    Width = 100
    Height = 25
    Caption = '&Border...'
    OnClick = BLineBorderClick
  end
  object BLineColor: TButtonColor
    Left = 8
    Top = 38
    Width = 100
    Height = 25
    Caption = '&Color...'
    OnClick = BLineColorClick
  end
  object CBColorEach: TCheckBox
    Left = 8
    Top = 68
    Width = 110
    Height = 20
    Caption = 'Color &Each'
    OnClick = CBColorEachClick
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 90
    Width = 110
    Height = 20
    Caption = 'Color Each line'
    OnClick = CheckBox1Click
  end
  object LStack: TLabel
    Left = 8
    Top = 120
    Width = 40
    Height = 16
    Caption = 'S&tack:'
    FocusControl = CBStack
  end
  object CBStack: TComboFlat
    Left = 52
    Top = 116
    Width = 90
    Height = 22
    Style = csDropDownList
    Items.Strings = (
      'None'
      'Overlap'
      'Stack'
      'Stack 100%')
    OnChange = CBStackChange
  end
  object CBClick: TCheckBox
    Left = 8
    Top = 146
    Width = 110
    Height = 20
    Caption = 'Clic&kable'
    OnClick = CBClickClick
  end
  object GBStair: TGroupBox
    Left = 150
    Top = 4
    Width = 100
    Height = 66
    Caption = 'Line Mode:'
    object CBStairs: TCheckBox
      Left = 8
      Top = 18
      Width = 84
      Height = 20
      Caption = '&Stairs'
      OnClick = CBStairsClick
    end
    object CBInvStairs: TCheckBox
      Left = 8
      Top = 40
      Width = 84
      Height = 20
      Caption = '&Inverted'
      OnClick = CBInvStairsClick
    end
  end
  object CBDark3D: TCheckBox
    Left = 150
    Top = 76
    Width = 100
    Height = 20
    Caption = '&Dark 3D'
    OnClick = CBDark3DClick
  end
  object LHeight: TLabel
    Left = 150
    Top = 104
    Width = 70
    Height = 16
    Caption = '&Height 3D:'
    FocusControl = EHeight
  end
  object EHeight: TEdit
    Left = 222
    Top = 100
    Width = 36
    Height = 24
    Text = '0'
    OnChange = EHeightChange
  end
  object UDHeight: TUpDown
    Left = 258
    Top = 100
    Width = 17
    Height = 24
    Associate = EHeight
  end
  object BBrush: TButton
    Left = 256
    Top = 8
    Width = 96
    Height = 25
    Caption = '&Pattern...'
    OnClick = BBrushClick
  end
  object BOutline: TButtonPen
    Left = 256
    Top = 38
    Width = 96
    Height = 25
    Caption = '&Outline...'
  end
  object Button1: TButton
    Left = 256
    Top = 68
    Width = 96
    Height = 25
    Caption = 'S&hadow...'
    OnClick = Button1Click
  end
end
