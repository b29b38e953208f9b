object StackBarSeriesEditor: TStackBarSeriesEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  ClientWidth = 300
  ClientHeight = 180
  OnCreate = FormCreate
  OnShow = FormShow
  object CBYOrigin: TCheckBox
    Left = 8
    Top = 10
    Width = 100
    Height = 20
    Caption = 'Use &Origin:'
    OnClick = CBYOriginClick
  end
  object EYOrigin: TEdit
    Left = 112
    Top = 8
    Width = 90
    Height = 24
    Text = '0'
    OnChange = EYOriginChange
  end
  object RGMultiBar: TRadioGroup
    Left = 8
    Top = 40
    Width = 140
    Height = 136
    Caption = '&Multiple Bar:'
    Items.Strings = (
      'None'
      'Side'
      'Stacked'
      'Stacked 100%'
      'Side All'
      'Self Stack')
    OnClick = RGMultiBarClick
  end
  object LGroup: TLabel
    Left = 160
    Top = 50
    Width = 90
    Height = 16
    Caption = '&Stack Group:'
    FocusControl = EGroup
  end
  object EGroup: TEdit
    Left = 160
    Top = 70
    Width = 40
    Height = 24
    Text = '0'
    OnChange = EGroupChange
  end
  object UDGroup: TUpDown
    Left = 200
    Top = 70
    Width = 17
    Height = 24
    Associate = EGroup
  end
end
