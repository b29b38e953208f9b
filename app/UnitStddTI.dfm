object Form_StddTI: TForm_StddTI
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'dT(I), U(I)'
  ClientWidth = 900
  ClientHeight = 640
  Constraints.MinWidth = 700
  Constraints.MinHeight = 560
  OnCreate = FormCreate
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
  OnResize = FormResize
  object Panel_Top: TKwPanel
    Left = 0
    Top = 0
    Width = 900
    Height = 21
    Align = alTop
    Color = clActiveCaption
    object Label_TopName: TLabel
      Left = 6
      Top = 1
      Width = 400
      Height = 19
      Caption = 'Performance plots dT(I), U(I) @ Qcold = 0'
      Font.Color = clCaptionText
      Font.Height = -16
      Font.Name = 'Times New Roman'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object BmpButton_Close: TKwBmpButton
      Left = 883
      Top = 1
      Width = 16
      Height = 16
      Bitmaps.Up.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000130B0000130B00000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800000000080800080800080800080800080800080800080800000000080
        8000808000808000808000808000808000808000000000000000808000808000
        8080008080008080000000000000008080008080008080008080008080008080
        0080800080800000000000000080800080800080800000000000000080800080
        8000808000808000808000808000808000808000808000808000000000000000
        8080000000000000008080008080008080008080008080008080008080008080
        0080800080800080800080800000000000000000000080800080800080800080
        8000808000808000808000808000808000808000808000808000808000000000
        0000000000008080008080008080008080008080008080008080008080008080
        0080800080800080800000000000000080800000000000000080800080800080
        8000808000808000808000808000808000808000808000000000000000808000
        8080008080000000000000008080008080008080008080008080008080008080
        0080800000000000000080800080800080800080800080800000000000000080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
      Bitmaps.Down.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000130B0000130B00000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000000000808000808000
        8080008080008080008080008080000000008080008080008080008080008080
        0080800080800000000000000080800080800080800080800080800000000000
        0000808000808000808000808000808000808000808000808000000000000000
        8080008080008080000000000000008080008080008080008080008080008080
        0080800080800080800080800000000000000080800000000000000080800080
        8000808000808000808000808000808000808000808000808000808000808000
        0000000000000000008080008080008080008080008080008080008080008080
        0080800080800080800080800080800000000000000000000080800080800080
        8000808000808000808000808000808000808000808000808000808000000000
        0000008080000000000000008080008080008080008080008080008080008080
        0080800080800080800000000000000080800080800080800000000000000080
        8000808000808000808000808000808000808000808000000000000000808000
        8080008080008080008080000000000000008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
      OnClick = BmpButton_CloseClick
    end
  end
  object Splitter1: TKwSplitter
    Left = 0
    Top = 21
    Width = 900
    Height = 619
    Align = alClient
    BorderOuter = fsGroove
    VisualStyle = vsGradient
    Orientation = orVertical
    Position = 327
    Percent = 53
    UsePercent = True
    BarSize = (2 329 898 333)
    UpperLeftControls = (Panel_Charts)
    LowerRightControls = (Panel_Bottom)
    object Panel_Charts: TKwPanel
      Left = 0
      Top = 0
      Width = 896
      Height = 327
      Align = alClient
      object Chart_dT: TChart
        Left = 0
        Top = 0
        Width = 450
        Height = 330
        Align = alLeft
        AllowPanning = pmNone
        BackWall.Color = clWhite
        Color = clWhite
        Legend.Visible = False
        Title.Visible = False
        LeftAxis.Title.Caption = 'dT [°C]'
        BottomAxis.Title.Caption = 'I [mA]'
        View3D = False
        Zoom.Allow = False
        PopupMenu = PopupMenu1
        object Series1: TPointSeries
          SeriesColor = clRed
          Pointer.HorizSize = 2
          Pointer.Style = psCircle
          Pointer.VertSize = 2
          Pointer.Visible = True
        end
        object Series2: TLineSeries
          SeriesColor = clBlue
          Pointer.Visible = False
        end
        object ChartTool_MinPoint: TColorLineTool
          Active = False
          AllowDrag = False
          AxisID = 1
          Draw3D = False
          Pen.Color = 10485760
          Value = 5.0
        end
        object ChartTool_MaxPoint: TColorLineTool
          Active = False
          AllowDrag = False
          AxisID = 1
          Draw3D = False
          Pen.Color = clNavy
          Value = 20.0
        end
        object ChartTool_NearPoint: TNearestTool
          Brush.Style = bsClear
          DrawLine = False
          Pen.Color = clRed
          Pen.Style = psDot
          Series = Series1
          Size = 7
          OnChange = ChartTool_NearPointChange
        end
      end
      object Chart_U: TChart
        Left = 450
        Top = 0
        Width = 450
        Height = 330
        Align = alClient
        AllowPanning = pmNone
        BackWall.Color = clWhite
        Color = clWhite
        Legend.Visible = False
        Title.Visible = False
        LeftAxis.Title.Caption = 'U [mV]'
        BottomAxis.Title.Caption = 'I [mA]'
        View3D = False
        Zoom.Allow = False
        object Series3: TPointSeries
          SeriesColor = clRed
          Pointer.HorizSize = 2
          Pointer.Style = psCircle
          Pointer.VertSize = 2
          Pointer.Visible = True
        end
        object Series4: TLineSeries
          SeriesColor = clBlue
          DataSource = Series3
          Pointer.Visible = False
        end
      end
    end
    object Panel_Bottom: TKwPanel
      Left = 0
      Top = 0
      Width = 896
      Height = 284
      Align = alClient
      object Panel_Live: TKwPanel
        Left = 0
        Top = 0
        Width = 900
        Height = 56
        Align = alTop
        object GroupBox_dT: TKwGroupBox
          Left = 0
          Top = 0
          Width = 300
          Height = 56
          Caption = 'Difference temperature  [°C] '
          object Label_dT: TLabel
            Left = 8
            Top = 18
            Width = 280
            Height = 30
            Alignment = taCenter
            AutoSize = False
            Caption = '-'
            Font.Height = -21
            Font.Name = 'Times New Roman'
            Font.Style = [fsBold]
            ParentFont = False
          end
        end
        object GroupBox_I: TKwGroupBox
          Left = 300
          Top = 0
          Width = 300
          Height = 56
          Caption = 'Current [mA]'
          object Label_I: TLabel
            Left = 8
            Top = 18
            Width = 280
            Height = 30
            Alignment = taCenter
            AutoSize = False
            Caption = '-'
            Font.Height = -21
            Font.Name = 'Times New Roman'
            Font.Style = [fsBold]
            ParentFont = False
          end
        end
        object GroupBox_U: TKwGroupBox
          Left = 600
          Top = 0
          Width = 300
          Height = 56
          Caption = 'Voltage [mV]'
          object Label_U: TLabel
            Left = 8
            Top = 18
            Width = 280
            Height = 30
            Alignment = taCenter
            AutoSize = False
            Caption = '-'
            Font.Height = -21
            Font.Name = 'Times New Roman'
            Font.Style = [fsBold]
            ParentFont = False
          end
        end
      end
      object Panel_Right: TKwPanel
        Left = 450
        Top = 56
        Width = 450
        Height = 234
        Align = alRight
        object GroupBox_Param: TKwGroupBox
          Left = 0
          Top = 0
          Width = 450
          Height = 196
          Align = alTop
          Caption = 'Parameters of measurement '
          object Label_Ic: TKwLabel
            Left = 8
            Top = 20
            Width = 170
            Height = 16
            AutoSize = False
            Caption = 'Tested TEC current [mA]'
          end
          object KwSpinEdit_Ic: TKwSpinEdit
            Left = 180
            Top = 17
            Width = 90
            Height = 24
            AllowKeyEdit = True
            CheckRange = True
            IntegersOnly = False
            Max = 5500
            OnKeyPress = KwSpinEdit_IcKeyPress
          end
          object KwBitBtn1: TKwBitBtn
            Left = 276
            Top = 17
            Width = 70
            Height = 24
            Caption = 'Apply'
            OnClick = KwBitBtn1Click
          end
          object Label_Auto: TKwLabel
            Left = 8
            Top = 46
            Width = 260
            Height = 16
            AutoSize = False
            Caption = 'Automatical mesuring mode:'
          end
          object Label_Is: TKwLabel
            Left = 8
            Top = 68
            Width = 170
            Height = 16
            AutoSize = False
            Caption = 'Start current [mA]'
          end
          object NumericEdit_Is: TKwNumericEdit
            Left = 180
            Top = 65
            Width = 90
            Height = 24
            DisplayFormat = ',0;'
            CheckRange = True
            Max = 5500
            IntegersOnly = False
            OnKeyPress = KwSpinEdit_IcKeyPress
          end
          object Label_Ie: TKwLabel
            Left = 8
            Top = 96
            Width = 170
            Height = 16
            AutoSize = False
            Caption = 'End current [mA]'
          end
          object NumericEdit_Ie: TKwNumericEdit
            Left = 180
            Top = 93
            Width = 90
            Height = 24
            DisplayFormat = ',0;'
            CheckRange = True
            Max = 5500
            IntegersOnly = False
            OnKeyPress = KwSpinEdit_IcKeyPress
          end
          object Label_Istep: TKwLabel
            Left = 8
            Top = 124
            Width = 170
            Height = 16
            AutoSize = False
            Caption = 'Step current [mA]'
          end
          object NumericEdit_Istep: TKwNumericEdit
            Left = 180
            Top = 121
            Width = 90
            Height = 24
            DisplayFormat = ',0;'
            IntegersOnly = False
            OnKeyPress = KwSpinEdit_IcKeyPress
          end
          object Label_Tstab: TKwLabel
            Left = 8
            Top = 152
            Width = 170
            Height = 16
            AutoSize = False
            Caption = 'Stabilization time [sec]'
          end
          object NumericEdit_Tstab: TKwNumericEdit
            Left = 180
            Top = 149
            Width = 90
            Height = 24
            DisplayFormat = ',0;'
            Value = 120
          end
          object BitBtn_Start: TKwBitBtn
            Left = 276
            Top = 65
            Width = 70
            Height = 24
            Caption = 'Start'
            OnClick = BitBtn_StartClick
          end
          object BitBtn_Stop: TKwBitBtn
            Left = 276
            Top = 93
            Width = 70
            Height = 24
            Caption = 'Stop'
            Enabled = False
            OnClick = BitBtn_StopClick
          end
        end
        object Panel_GetPoint: TKwPanel
          Left = 0
          Top = 196
          Width = 450
          Height = 38
          Align = alClient
          object KwBitBtn_GetPoint: TKwBitBtn
            Left = 11
            Top = 4
            Width = 427
            Height = 30
            Caption = 'Get point'
            OnClick = KwBitBtn_GetPointClick
          end
        end
      end
      object Panel_Tables: TKwPanel
        Left = 0
        Top = 56
        Width = 450
        Height = 234
        Align = alClient
        object StringGrid_Max: TKwStringGrid
          Left = 0
          Top = 184
          Width = 450
          Height = 50
          Align = alBottom
          ColCount = 7
          DefaultDrawing = False
          FixedCols = 1
          RowCount = 2
          FixedRows = 1
          Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine]
          OnDrawCell = StringGrid_MaxDrawCell
        end
        object StringGrid: TKwStringGrid
          Left = 0
          Top = 56
          Width = 450
          Height = 128
          Align = alClient
          ColCount = 7
          DefaultDrawing = False
          FixedCols = 1
          RowCount = 2
          FixedRows = 1
          Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect]
          OnDrawCell = StringGridDrawCell
        end
      end
    end
  end
  object PopupMenu1: TPopupMenu
    OnPopup = PopupMenuPopup
    object PointInfo1: TMenuItem
      Caption = 'PointInfo'
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object N2: TMenuItem
      Caption = 'First point of polynomial'
      OnClick = N2Click
    end
    object N3: TMenuItem
      Caption = 'Last point of polynomial'
      OnClick = N3Click
    end
    object N4: TMenuItem
      Caption = '-'
    end
    object N7: TMenuItem
      Caption = 'Polynomial calculation'
      OnClick = N7Click
    end
    object N6: TMenuItem
      Caption = '-'
    end
    object N5: TMenuItem
      Caption = 'Delete point'
      OnClick = N5Click
    end
    object N9: TMenuItem
      Caption = '-'
    end
    object Linkwithtable: TMenuItem
      Caption = 'Link with table'
      Checked = True
      OnClick = LinkwithtableClick
    end
  end
  object SaveDialog: TSaveDialog
    DefaultExt = '*.txt'
    Filter = 'KW4170 Text File|*.txt'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofEnableSizing]
  end
  object ChartEditor1: TChartEditor
    Chart = Chart_dT
  end
  object Timer1: TTimer
    Enabled = False
    OnTimer = Timer1Timer
  end
end
