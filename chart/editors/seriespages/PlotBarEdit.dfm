object BarSeriesEditor: TBarSeriesEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  ClientWidth = 340
  ClientHeight = 200
  OnCreate = FormCreate
  OnShow = FormShow
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 340
    Height = 200
    Align = alClient
    object TabFormat: TTabSheet
      Caption = 'Format'
      object LStyle: TLabel
        Left = 8
        Top = 10
        Width = 40
        Height = 16
        Caption = 'St&yle:'
        FocusControl = CBBarStyle
      end
      object CBBarStyle: TComboFlat
        Left = 52
        Top = 6
        Width = 120
        Height = 22
        Style = csDropDownList
        DropDownCount = 9
        Items.Strings = (
          'Rectangle'
          'Pyramid'
          'Invert. Pyramid'
          'Cylinder'
          'Ellipse'
          'Arrow'
          'Rect. Gradient'
          'Cone'
          'Bevel'
          'Slant Cube'
          'Diamond'
          'Invert. Arrow'
          'Invert. Cone')
        OnChange = CBBarStyleChange
      end
      object BBarPen: TButtonPen
        Left = 8
        Top = 36
        Width = 100
        Height = 25
        Caption = '&Border...'
      end
      object BBarBrush: TButton
        Left = 8
        Top = 66
        Width = 100
        Height = 25
        Caption = '&Pattern...'
        OnClick = BBarBrushClick
      end
      object GBColor: TGroupBox
        Left = 180
        Top = 2
        Width = 130
        Height = 70
        object CBColorEach: TCheckBox
          Left = 8
          Top = 12
          Width = 110
          Height = 20
          Caption = 'Color &Each'
          OnClick = CBColorEachClick
        end
        object BBarColor: TButtonColor
          Left = 8
          Top = 36
          Width = 110
          Height = 25
          Caption = '&Color...'
        end
      end
      object BGradient: TButton
        Left = 8
        Top = 96
        Width = 100
        Height = 25
        Caption = '&Gradient...'
        OnClick = BGradientClick
      end
      object BTickLines: TButtonPen
        Left = 8
        Top = 126
        Width = 100
        Height = 25
        Caption = '&Tick lines...'
      end
      object LBevel: TLabel
        Left = 180
        Top = 84
        Width = 70
        Height = 16
        Caption = 'Be&vel size:'
        FocusControl = EBevel
      end
      object EBevel: TEdit
        Left = 252
        Top = 80
        Width = 40
        Height = 24
        Text = '0'
        OnChange = EBevelChange
      end
      object UDBevel: TUpDown
        Left = 292
        Top = 80
        Width = 17
        Height = 24
        Associate = EBevel
      end
      object CBDarkBar: TCheckBox
        Left = 180
        Top = 112
        Width = 150
        Height = 20
        Caption = '&Dark Bar 3D Sides'
        OnClick = CBDarkBarClick
      end
    end
    object TabSize: TTabSheet
      Caption = 'Size'
      object LBarWidth: TLabel
        Left = 8
        Top = 10
        Width = 90
        Height = 16
        Caption = '% Bar &Width:'
        FocusControl = SEBarwidth
      end
      object SEBarwidth: TEdit
        Left = 104
        Top = 6
        Width = 40
        Height = 24
        Text = '70'
        OnChange = SEBarwidthChange
      end
      object UDBarWidth: TUpDown
        Left = 144
        Top = 6
        Width = 17
        Height = 24
        Associate = SEBarwidth
        Min = 1
        Max = 100
        Increment = 5
        Position = 70
      end
      object LBarOffset: TLabel
        Left = 8
        Top = 40
        Width = 90
        Height = 16
        Caption = '% Bar O&ffset:'
        FocusControl = SEBarOffset
      end
      object SEBarOffset: TEdit
        Left = 104
        Top = 36
        Width = 40
        Height = 24
        Text = '0'
        OnChange = SEBarOffsetChange
      end
      object UDBarOffset: TUpDown
        Left = 144
        Top = 36
        Width = 17
        Height = 24
        Associate = SEBarOffset
        Min = -100
        Max = 100
        Increment = 5
      end
      object LDepth: TLabel
        Left = 8
        Top = 70
        Width = 90
        Height = 16
        Caption = '% Bar &Depth:'
        FocusControl = Edit1
      end
      object Edit1: TEdit
        Left = 104
        Top = 66
        Width = 40
        Height = 24
        Text = '100'
        OnChange = Edit1Change
      end
      object UDDepth: TUpDown
        Left = 144
        Top = 66
        Width = 17
        Height = 24
        Associate = Edit1
        Min = 1
        Max = 100
        Increment = 5
        Position = 100
      end
      object CBBarSideMargins: TCheckBox
        Left = 8
        Top = 100
        Width = 150
        Height = 20
        Caption = 'Bar S&ide Margins'
        OnClick = CBBarSideMarginsClick
      end
      object CBMarksAutoPosition: TCheckBox
        Left = 8
        Top = 124
        Width = 150
        Height = 20
        Caption = '&Auto Mark Position'
        OnClick = CBMarksAutoPositionClick
      end
    end
  end
end
