object PieSeriesEditor: TPieSeriesEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  ClientWidth = 360
  ClientHeight = 200
  OnCreate = FormCreate
  OnShow = FormShow
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 360
    Height = 200
    Align = alClient
    object TabOptions: TTabSheet
      Caption = 'Options'
      object CBDark3d: TCheckBox
        Left = 8
        Top = 6
        Width = 100
        Height = 20
        Caption = '&Dark 3D'
        OnClick = CBDark3dClick
      end
      object LExpBig: TLabel
        Left = 8
        Top = 34
        Width = 100
        Height = 16
        Caption = '&Explode biggest:'
        FocusControl = SEExpBig
      end
      object SEExpBig: TEdit
        Left = 110
        Top = 30
        Width = 40
        Height = 24
        Text = '0'
        OnChange = SEExpBigChange
      end
      object UDExpBig: TUpDown
        Left = 150
        Top = 30
        Width = 17
        Height = 24
        Associate = SEExpBig
        Increment = 5
      end
      object CBPatterns: TCheckBox
        Left = 8
        Top = 60
        Width = 100
        Height = 20
        Caption = 'Pa&tterns'
        OnClick = CBPatternsClick
      end
      object BPen: TButtonPen
        Left = 8
        Top = 84
        Width = 100
        Height = 25
        Caption = '&Border...'
      end
      object LAngle: TLabel
        Left = 8
        Top = 120
        Width = 90
        Height = 16
        Caption = 'Total angle:'
        FocusControl = Edit1
      end
      object Edit1: TEdit
        Left = 110
        Top = 116
        Width = 40
        Height = 24
        Text = '360'
        OnChange = Edit1Change
      end
      object UDAngleSize: TUpDown
        Left = 150
        Top = 116
        Width = 17
        Height = 24
        Associate = Edit1
        Min = 1
        Max = 360
        Increment = 5
        Position = 360
        Thousands = False
      end
      object BShadow: TButton
        Left = 180
        Top = 4
        Width = 120
        Height = 25
        Caption = 'S&hadow...'
        OnClick = BShadowClick
      end
      object CBMarksAutoPosition: TCheckBox
        Left = 180
        Top = 34
        Width = 150
        Height = 20
        Caption = '&Auto Mark Position'
        OnClick = CBMarksAutoPositionClick
      end
      object BGradient: TButtonGradient
        Left = 180
        Top = 58
        Width = 120
        Height = 25
        Caption = '3D &Gradient...'
      end
      object LDarkPen: TLabel
        Left = 180
        Top = 92
        Width = 80
        Height = 16
        Caption = 'Dark Border:'
        FocusControl = Edit2
      end
      object Edit2: TEdit
        Left = 264
        Top = 88
        Width = 40
        Height = 24
        Text = '0'
        OnChange = Edit2Change
      end
      object UpDown1: TUpDown
        Left = 304
        Top = 88
        Width = 17
        Height = 24
        Associate = Edit2
        Max = 255
        Increment = 5
      end
      object LMultiple: TLabel
        Left = 180
        Top = 124
        Width = 80
        Height = 16
        Caption = '&Multiple Pies:'
        FocusControl = CBMultiple
      end
      object CBMultiple: TComboFlat
        Left = 264
        Top = 120
        Width = 86
        Height = 22
        Style = csDropDownList
        Items.Strings = (
          'Automatic'
          'Disable')
        OnChange = CBMultipleChange
      end
    end
    object TabOther: TTabSheet
      Caption = 'Group Slices'
      object LOther: TLabel
        Left = 8
        Top = 12
        Width = 50
        Height = 16
        Caption = '&Style:'
        FocusControl = CBOther
      end
      object CBOther: TComboFlat
        Left = 64
        Top = 8
        Width = 120
        Height = 22
        Style = csDropDownList
        Items.Strings = (
          'None'
          'Below %'
          'Below Value')
        OnChange = CBOtherChange
      end
      object LOtherValue: TLabel
        Left = 8
        Top = 44
        Width = 50
        Height = 16
        Caption = '&Value:'
        FocusControl = EOtherValue
      end
      object EOtherValue: TEdit
        Left = 64
        Top = 40
        Width = 120
        Height = 24
        OnChange = EOtherValueChange
        OnExit = EOtherValueExit
      end
      object LOtherLabel: TLabel
        Left = 8
        Top = 76
        Width = 50
        Height = 16
        Caption = '&Label:'
        FocusControl = EOtherLabel
      end
      object EOtherLabel: TEdit
        Left = 64
        Top = 72
        Width = 120
        Height = 24
        Text = 'Other'
        OnChange = EOtherLabelChange
      end
      object Button2: TButton
        Left = 64
        Top = 106
        Width = 100
        Height = 25
        Caption = 'Le&gend...'
        OnClick = Button2Click
      end
    end
    object TabColors: TTabSheet
      Caption = 'Colors'
      object CBColorEach: TCheckBox
        Left = 8
        Top = 10
        Width = 150
        Height = 20
        Caption = 'Color &Each slice'
        OnClick = CBColorEachClick
      end
      object BColor: TButtonColor
        Left = 8
        Top = 36
        Width = 100
        Height = 25
        Caption = '&Color...'
      end
    end
  end
end
