object MapSeriesEditor: TMapSeriesEditor
  Left = 300
  Top = 200
  ClientWidth = 420
  ClientHeight = 280
  OnCreate = FormCreate
  OnShow = FormShow
  object PageControl2: TPageControl
    Left = 0
    Top = 0
    Width = 420
    Height = 280
    Align = alClient
    OnChange = PageControl2Change
    object TabGlobal: TTabSheet
      Caption = 'Global'
      object BMapBrush: TButton
        Left = 8
        Top = 8
        Width = 100
        Height = 25
        Caption = 'B&rush...'
        OnClick = BMapBrushClick
      end
      object ButtonPen1: TButtonPen
        Left = 8
        Top = 40
        Width = 100
        Height = 25
        Caption = '&Border...'
      end
    end
    object TabShapes: TTabSheet
      Caption = 'Shapes'
      object Panel1: TPanel
        Left = 0
        Top = 0
        Width = 130
        Height = 250
        Align = alLeft
        BevelOuter = bvNone
        object ChartListBox1: TChartListBox
          Left = 0
          Top = 0
          Width = 130
          Height = 220
          Align = alClient
          OnClick = ChartListBox1Click
        end
        object Panel2: TPanel
          Left = 0
          Top = 220
          Width = 130
          Height = 30
          Align = alBottom
          BevelOuter = bvNone
          object SBAdd: TSpeedButton
            Left = 4
            Top = 4
            Width = 24
            Height = 22
            Caption = '+'
            Flat = True
            OnClick = SBAddClick
          end
          object SBDelete: TSpeedButton
            Left = 32
            Top = 4
            Width = 24
            Height = 22
            Caption = '-'
            Enabled = False
            Flat = True
            OnClick = SBDeleteClick
          end
        end
      end
      object PageControl1: TPageControl
        Left = 130
        Top = 0
        Width = 282
        Height = 250
        Align = alClient
        object TabValues: TTabSheet
          Caption = 'Values'
          object Label1: TLabel
            Left = 8
            Top = 10
            Width = 80
            Height = 16
            Caption = 'Shape Index: '
          end
          object ShapeIndex: TLabel
            Left = 96
            Top = 10
            Width = 60
            Height = 16
          end
          object Label2: TLabel
            Left = 8
            Top = 40
            Width = 40
            Height = 16
            Caption = '&Text:'
            FocusControl = EText
          end
          object EText: TEdit
            Left = 56
            Top = 36
            Width = 150
            Height = 24
            OnChange = ETextChange
          end
          object Label3: TLabel
            Left = 8
            Top = 72
            Width = 40
            Height = 16
            Caption = '&Z:'
            FocusControl = EditZ
          end
          object EditZ: TEdit
            Left = 56
            Top = 68
            Width = 100
            Height = 24
            Text = '0'
            OnChange = EditZChange
            OnExit = EditZExit
          end
        end
        object TabFormat: TTabSheet
          Caption = 'Format'
          object ButtonPen2: TButtonPen
            Left = 8
            Top = 8
            Width = 100
            Height = 25
            Caption = 'Bord&er...'
            OnClick = ButtonPen2Click
          end
          object CBGlobalPen: TCheckBox
            Left = 120
            Top = 10
            Width = 90
            Height = 20
            Caption = '&Global'
            OnClick = CBGlobalPenClick
          end
          object BBrush: TButton
            Left = 8
            Top = 40
            Width = 100
            Height = 25
            Caption = 'Br&ush...'
            OnClick = BBrushClick
          end
          object CBGlobalBrush: TCheckBox
            Left = 120
            Top = 42
            Width = 90
            Height = 20
            Caption = 'Gl&obal'
            OnClick = CBGlobalBrushClick
          end
          object BGradient: TButtonGradient
            Left = 8
            Top = 72
            Width = 100
            Height = 25
            Caption = '&Gradient...'
            OnClick = BGradientClick
          end
          object ButtonColor1: TButtonColor
            Left = 8
            Top = 104
            Width = 100
            Height = 25
            Caption = '&Color...'
            OnClick = ButtonColor1Click
          end
          object CBDefaultColor: TCheckBox
            Left = 120
            Top = 106
            Width = 90
            Height = 20
            Caption = '&Default'
            OnClick = CBDefaultColorClick
          end
          object CBClosed: TCheckBox
            Left = 8
            Top = 138
            Width = 90
            Height = 20
            Caption = 'Closed'
            OnClick = CBClosedClick
          end
          object CBVisible: TCheckBox
            Left = 120
            Top = 138
            Width = 90
            Height = 20
            Caption = '&Visible'
            OnClick = CBVisibleClick
          end
          object Label4: TLabel
            Left = 120
            Top = 76
            Width = 80
            Height = 16
            Caption = '&Transparency:'
            FocusControl = ETransp
          end
          object ETransp: TEdit
            Left = 194
            Top = 72
            Width = 40
            Height = 24
            Text = '0'
            OnChange = ETranspChange
          end
          object UDTransp: TUpDown
            Left = 234
            Top = 72
            Width = 17
            Height = 24
            Associate = ETransp
          end
        end
        object TabPoints: TTabSheet
          Caption = 'Points'
          object ChartGrid1: TChartGrid
            Left = 0
            Top = 0
            Width = 274
            Height = 190
            Align = alClient
            ShowLabels = False
            ShowXValues = cgsYes
          end
          object ChartGridNavigator1: TChartGridNavigator
            Left = 0
            Top = 190
            Width = 274
            Height = 30
            Align = alBottom
            Grid = ChartGrid1
          end
        end
      end
    end
  end
end
