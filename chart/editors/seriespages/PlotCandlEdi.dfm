object CandleEditor: TCandleEditor
  Left = 300
  Top = 200
  Caption = 'Candle'
  ClientWidth = 320
  ClientHeight = 200
  OnCreate = FormCreate
  OnShow = FormShow
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 320
    Height = 200
    Align = alClient
    object TabOptions: TTabSheet
      Caption = 'Options'
      object RGStyle: TRadioGroup
        Left = 8
        Top = 4
        Width = 112
        Height = 110
        Caption = 'Style:'
        Items.Strings = (
          '&Stick'
          '&Bar'
          'Ope&n Close'
          '&Line')
        OnClick = RGStyleClick
      end
      object Label1: TLabel
        Left = 8
        Top = 126
        Width = 84
        Height = 16
        Caption = 'Candle &Width:'
        FocusControl = SEWidth
      end
      object SEWidth: TEdit
        Left = 96
        Top = 122
        Width = 40
        Height = 24
        Text = '0'
        OnChange = SEWidthChange
      end
      object UDWidth: TUpDown
        Left = 136
        Top = 122
        Width = 17
        Height = 24
        Associate = SEWidth
      end
      object CBShowOpen: TCheckBox
        Left = 132
        Top = 8
        Width = 100
        Height = 20
        Caption = 'Show &Open'
        OnClick = CBShowOpenClick
      end
      object CBShowClose: TCheckBox
        Left = 132
        Top = 30
        Width = 100
        Height = 20
        Caption = 'Show &Close'
        OnClick = CBShowCloseClick
      end
      object CBDraw3D: TCheckBox
        Left = 132
        Top = 52
        Width = 100
        Height = 20
        Caption = 'Draw &3D'
        OnClick = CBDraw3DClick
      end
      object CBDark3D: TCheckBox
        Left = 132
        Top = 74
        Width = 100
        Height = 20
        Caption = 'Dar&k 3D'
        OnClick = CBDark3DClick
      end
      object Button1: TButtonPen
        Left = 214
        Top = 100
        Width = 92
        Height = 25
        Caption = 'Bo&rder...'
      end
      object BHighLow: TButtonPen
        Left = 214
        Top = 130
        Width = 92
        Height = 25
        Caption = '&High-Low...'
      end
    end
    object TabColors: TTabSheet
      Caption = 'Colors'
      object BUpColor: TButtonColor
        Left = 8
        Top = 8
        Width = 110
        Height = 25
        Caption = '&Up Close...'
      end
      object BDownColor: TButtonColor
        Left = 8
        Top = 40
        Width = 110
        Height = 25
        Caption = '&Down Close...'
      end
      object BUpGradient: TButtonGradient
        Left = 126
        Top = 8
        Width = 100
        Height = 25
        Caption = '&Gradient...'
      end
      object BDownGradient: TButtonGradient
        Left = 126
        Top = 40
        Width = 100
        Height = 25
        Caption = 'G&radient...'
      end
      object Label2: TLabel
        Left = 8
        Top = 80
        Width = 80
        Height = 16
        Caption = '&Color style:'
        FocusControl = CBColorStyle
      end
      object CBColorStyle: TComboFlat
        Left = 92
        Top = 76
        Width = 180
        Height = 24
        Style = csDropDownList
        Items.Strings = (
          'Relative to Open'
          'Relative to previous Close')
        OnChange = CBColorStyleChange
      end
    end
  end
end
