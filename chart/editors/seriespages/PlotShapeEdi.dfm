object ChartShapeEditor: TChartShapeEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  ClientWidth = 380
  ClientHeight = 220
  OnCreate = FormCreate
  OnShow = FormShow
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 380
    Height = 220
    Align = alClient
    object TabStyle: TTabSheet
      Caption = 'Style'
      object LStyle: TLabel
        Left = 8
        Top = 10
        Width = 40
        Height = 16
        Caption = '&Style:'
        FocusControl = CBStyle
      end
      object CBStyle: TComboFlat
        Left = 52
        Top = 6
        Width = 120
        Height = 22
        Style = csDropDownList
        DropDownCount = 14
        Items.Strings = (
          'Rectangle'
          'Circle'
          'Vertical Line'
          'Horiz. Line'
          'Triangle'
          'Invert. Triangle'
          'Line'
          'Diamond'
          'Cube'
          'Cross'
          'Diagonal Cross'
          'Star'
          'Pyramid'
          'Invert. Pyramid')
        OnChange = CBStyleChange
      end
      object BShapeColor: TButtonColor
        Left = 8
        Top = 34
        Width = 90
        Height = 25
        Caption = '&Color...'
      end
      object BShapePen: TButtonPen
        Left = 8
        Top = 62
        Width = 90
        Height = 25
        Caption = 'Bor&der...'
      end
      object CBTrans: TCheckBox
        Left = 8
        Top = 90
        Width = 100
        Height = 20
        Caption = 'Tra&nsparent'
        OnClick = CBTransClick
      end
      object BShapeBrush: TButton
        Left = 8
        Top = 112
        Width = 90
        Height = 25
        Caption = '&Pattern...'
        OnClick = BShapeBrushClick
      end
      object CBRound: TCheckBox
        Left = 8
        Top = 140
        Width = 130
        Height = 20
        Caption = '&Round Rectangle'
        OnClick = CBRoundClick
      end
      object BGradient: TButtonGradient
        Left = 8
        Top = 164
        Width = 90
        Height = 25
        Caption = '&Gradient...'
      end
      object LText: TLabel
        Left = 180
        Top = 10
        Width = 40
        Height = 16
        Caption = 'Te&xt:'
        FocusControl = MemoText
      end
      object MemoText: TMemo
        Left = 180
        Top = 28
        Width = 186
        Height = 56
        OnChange = MemoTextChange
      end
      object RGAlign: TRadioGroup
        Left = 180
        Top = 88
        Width = 186
        Height = 42
        Caption = '&Horiz. Alignment'
        Columns = 3
        Items.Strings = (
          'Left'
          'Center'
          'Right')
        OnClick = RGAlignClick
      end
      object RGVertAlign: TRadioGroup
        Left = 180
        Top = 132
        Width = 186
        Height = 60
        Caption = '&Alignment'
        Columns = 3
        Items.Strings = (
          'Top'
          'Center'
          'Bottom')
        OnClick = RGVertAlignClick
      end
    end
    object TabPosition: TTabSheet
      Caption = 'Position'
      object LX0: TLabel
        Left = 8
        Top = 12
        Width = 50
        Height = 16
        Caption = '&Left:'
        FocusControl = SEX0
      end
      object SEX0: TEdit
        Left = 64
        Top = 8
        Width = 90
        Height = 24
        OnChange = SEX0Change
      end
      object LY0: TLabel
        Left = 8
        Top = 42
        Width = 50
        Height = 16
        Caption = '&Top:'
        FocusControl = SEY0
      end
      object SEY0: TEdit
        Left = 64
        Top = 38
        Width = 90
        Height = 24
        OnChange = SEY0Change
      end
      object LX1: TLabel
        Left = 170
        Top = 12
        Width = 50
        Height = 16
        Caption = '&Right'
        FocusControl = SEX1
      end
      object SEX1: TEdit
        Left = 226
        Top = 8
        Width = 90
        Height = 24
        OnChange = SEX1Change
      end
      object LY1: TLabel
        Left = 170
        Top = 42
        Width = 50
        Height = 16
        Caption = '&Bottom:'
        FocusControl = SEY1
      end
      object SEY1: TEdit
        Left = 226
        Top = 38
        Width = 90
        Height = 24
        OnChange = SEY1Change
      end
      object LUnits: TLabel
        Left = 8
        Top = 78
        Width = 50
        Height = 16
        Caption = '&Units:'
        FocusControl = CBUnits
      end
      object CBUnits: TComboFlat
        Left = 64
        Top = 74
        Width = 110
        Height = 22
        Style = csDropDownList
        Items.Strings = (
          'Pixels'
          'Axis'
          'Axis Origin')
        OnChange = CBUnitsChange
      end
    end
    object TabText: TTabSheet
      Caption = 'Text'
    end
  end
end
