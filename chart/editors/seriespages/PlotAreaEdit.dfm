object AreaSeriesEditor: TAreaSeriesEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  ClientWidth = 380
  ClientHeight = 200
  OnCreate = FormCreate
  OnShow = FormShow
  object RGMultiArea: TRadioGroup
    Left = 4
    Top = 2
    Width = 120
    Height = 86
    Caption = '&Multiple Areas:'
    Items.Strings = (
      'None'
      'Stacked'
      'Stacked 100%')
    OnClick = RGMultiAreaClick
  end
  object GBColor: TGroupBox
    Left = 4
    Top = 92
    Width = 120
    Height = 70
    Caption = 'Color:'
    object CBColorEach: TCheckBox
      Left = 8
      Top = 16
      Width = 104
      Height = 20
      Caption = 'Color &Each'
      OnClick = CBColorEachClick
    end
    object BAreaColor: TButtonColor
      Left = 8
      Top = 38
      Width = 104
      Height = 25
      Caption = '&Color...'
      OnClick = BAreaColorClick
    end
  end
  object GBArea: TGroupBox
    Left = 130
    Top = 2
    Width = 120
    Height = 190
    Caption = 'Area:'
    object CBStairs: TCheckBox
      Left = 8
      Top = 16
      Width = 104
      Height = 20
      Caption = '&Stairs'
      OnClick = CBStairsClick
    end
    object CBInvStairs: TCheckBox
      Left = 8
      Top = 38
      Width = 104
      Height = 20
      Caption = 'Inverted'
      OnClick = CBInvStairsClick
    end
    object BAreaLinesPen: TButtonPen
      Left = 8
      Top = 62
      Width = 104
      Height = 25
      Caption = 'Area &Lines...'
    end
    object BAreaLinePen: TButtonPen
      Left = 8
      Top = 92
      Width = 104
      Height = 25
      Caption = '&Border...'
    end
    object BPattern: TButton
      Left = 8
      Top = 122
      Width = 104
      Height = 25
      Caption = '&Pattern...'
      OnClick = BPatternClick
    end
    object Button1: TButton
      Left = 8
      Top = 152
      Width = 104
      Height = 25
      Caption = '&Top...'
      OnClick = Button1Click
    end
  end
  object CBUseOrigin: TCheckBox
    Left = 258
    Top = 8
    Width = 110
    Height = 20
    Caption = '&Use Origin'
    OnClick = CBUseOriginClick
  end
  object LOrigin: TLabel
    Left = 258
    Top = 38
    Width = 50
    Height = 16
    Caption = '&Origin:'
    FocusControl = EOrigin
  end
  object EOrigin: TEdit
    Left = 258
    Top = 56
    Width = 80
    Height = 24
    Text = '0'
    OnChange = EOriginChange
  end
  object UDOrigin: TUpDown
    Left = 338
    Top = 56
    Width = 17
    Height = 24
    Associate = EOrigin
    Min = -30000
    Max = 30000
    Thousands = False
  end
  object LTransp: TLabel
    Left = 258
    Top = 90
    Width = 90
    Height = 16
    Caption = 'Tra&nsparency:'
    FocusControl = ETransp
  end
  object ETransp: TEdit
    Left = 258
    Top = 108
    Width = 40
    Height = 24
    Text = '0'
    OnChange = ETranspChange
  end
  object UDTransp: TUpDown
    Left = 298
    Top = 108
    Width = 17
    Height = 24
    Associate = ETransp
  end
end
