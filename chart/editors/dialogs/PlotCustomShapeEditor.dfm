object FormPlotShape: TFormPlotShape
  Left = 300
  Top = 200
  ClientWidth = 330
  ClientHeight = 260
  OnCreate = FormCreate
  OnShow = FormShow
  object PC1: TPageControl
    Left = 0
    Top = 0
    Width = 330
    Height = 260
    Align = alClient
    object TabFormat: TTabSheet
      Caption = 'Format'
      object BBackColor: TButtonColor
        Left = 8
        Top = 8
        Width = 100
        Height = 25
        Caption = '&Color...'
        OnClick = BBackColorClick
      end
      object Button4: TButtonPen
        Left = 8
        Top = 40
        Width = 100
        Height = 25
        Caption = '&Frame...'
      end
      object Button6: TButton
        Left = 8
        Top = 72
        Width = 100
        Height = 25
        Caption = '&Pattern...'
        OnClick = Button6Click
      end
      object CBRound: TCheckBox
        Left = 8
        Top = 104
        Width = 120
        Height = 20
        Caption = '&Round Frame'
        OnClick = CBRoundClick
      end
      object CBTransparent: TCheckBox
        Left = 8
        Top = 128
        Width = 120
        Height = 20
        Caption = '&Transparent'
        OnClick = CBTransparentClick
      end
      object Label1: TLabel
        Left = 110
        Top = 12
        Width = 50
        Height = 16
        Caption = '&Bevel:'
        FocusControl = CBBevel
      end
      object CBBevel: TComboBox
        Left = 184
        Top = 8
        Width = 72
        Height = 24
        Style = csDropDownList
        Items.Strings = (
          'None'
          'Lowered'
          'Raised')
        OnChange = CBBevelChange
      end
      object Label2: TLabel
        Left = 110
        Top = 44
        Width = 50
        Height = 16
        Caption = 'Siz&e:'
        FocusControl = EBevWidth
      end
      object EBevWidth: TEdit
        Left = 184
        Top = 40
        Width = 44
        Height = 24
        Text = '1'
        OnChange = EBevWidthChange
      end
      object UDBevW: TUpDown
        Left = 228
        Top = 40
        Width = 17
        Height = 24
        Associate = EBevWidth
        Min = 1
        Position = 1
      end
      object Label3: TLabel
        Left = 110
        Top = 76
        Width = 56
        Height = 16
        Caption = '&Transparency:'
        FocusControl = EShadowTransp
      end
      object EShadowTransp: TEdit
        Left = 184
        Top = 72
        Width = 44
        Height = 24
        Text = '0'
        OnChange = EShadowTranspChange
      end
      object UDShadowTransp: TUpDown
        Left = 228
        Top = 72
        Width = 17
        Height = 24
        Associate = EShadowTransp
      end
    end
    object TabText: TTabSheet
      Caption = 'Text'
    end
    object TabGradient: TTabSheet
      Caption = 'Gradient'
    end
    object TabShadow: TTabSheet
      Caption = 'Shadow'
    end
  end
end
