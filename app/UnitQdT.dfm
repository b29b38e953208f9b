object Form_QdT: TForm_QdT
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Q(dT)'
  ClientWidth = 760
  ClientHeight = 520
  Constraints.MinWidth = 700
  Constraints.MinHeight = 522
  OnCreate = FormCreate
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
  OnResize = FormResize
  object Panel_Top: TKwPanel
    Left = 0
    Top = 0
    Width = 760
    Height = 21
    Align = alTop
    Color = clActiveCaption
    object Label_TopName: TLabel
      Left = 6
      Top = 1
      Width = 400
      Height = 19
      Caption = 'Performance plots Q(dT) @ fixed current'
      Font.Color = clCaptionText
      Font.Height = -16
      Font.Style = [fsBold]
      ParentFont = False
    end
    object BmpButton_Close: TKwBmpButton
      Left = 743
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
  object Splitter: TKwSplitter
    Left = 0
    Top = 21
    Width = 760
    Height = 499
    Align = alClient
    VisualStyle = vsGradient
    Orientation = orVertical
    Position = 199
    Percent = 40
    UsePercent = True
    BarSize = (0 199 760 203)
    UpperLeftControls = (Panel_Charts)
    LowerRightControls = (Panel_Bottom)
    object Panel_Charts: TKwPanel
      Left = 0
      Top = 0
      Width = 760
      Height = 199
      Align = alClient
      object Chart_QdT: TChart
        Left = 1
        Top = 1
        Width = 379
        Height = 198
        Align = alLeft
        BackWall.Color = clWhite
        Color = clWhite
        Legend.Visible = False
        Title.Visible = False
        LeftAxis.Title.Caption = 'Q [mW]'
        BottomAxis.Title.Caption = 'dT [°C]'
        View3D = False
        PopupMenu = PopupMenu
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
      object Chart1: TChart
        Left = 380
        Top = 1
        Width = 379
        Height = 198
        Align = alClient
        BackWall.Color = clWhite
        Color = clWhite
        Legend.Visible = False
        Title.Visible = False
        LeftAxis.Title.Caption = 'Q` [mW]'
        BottomAxis.Title.Caption = 'dT [°C]'
        View3D = False
        object Series3: TPointSeries
          SeriesColor = clRed
          Pointer.HorizSize = 2
          Pointer.Style = psCircle
          Pointer.VertSize = 2
          Pointer.Visible = True
        end
        object Series4: TLineSeries
          SeriesColor = clBlue
          Pointer.Visible = False
        end
      end
    end
    object Panel_Bottom: TKwPanel
      Left = 0
      Top = 0
      Width = 760
      Height = 296
      Align = alClient
    object Panel_Live: TKwPanel
      Left = 1
      Top = 1
      Width = 758
      Height = 50
      Align = alTop
      object GroupBox_dT: TKwGroupBox
        Left = 0
        Top = 0
        Width = 253
        Height = 50
        Caption = 'Difference temperature  [°C] '
        object Label_dT: TLabel
          Left = 2
          Top = 15
          Width = 249
          Height = 33
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '-'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_I: TKwGroupBox
        Left = 253
        Top = 0
        Width = 253
        Height = 50
        Caption = 'Current [mA]'
        object Label_I: TLabel
          Left = 2
          Top = 15
          Width = 249
          Height = 33
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '-'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_Q: TKwGroupBox
        Left = 506
        Top = 0
        Width = 253
        Height = 50
        Caption = 'Loaded  [mW]'
        object Label_Q: TLabel
          Left = 2
          Top = 15
          Width = 249
          Height = 33
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '-'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
    end
    object Panel_Tables: TKwPanel
      Left = 1
      Top = 51
      Width = 379
      Height = 248
      Align = alLeft
      object StringGrid: TKwStringGrid
        Left = 1
        Top = 1
        Width = 377
        Height = 194
        Align = alClient
        ColCount = 8
        DefaultDrawing = False
        FixedCols = 1
        RowCount = 2
        FixedRows = 1
        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect]
        OnDrawCell = StringGridDrawCell
      end
      object StringGrid_Max: TKwStringGrid
        Left = 1
        Top = 195
        Width = 377
        Height = 52
        Align = alBottom
        ColCount = 6
        DefaultDrawing = False
        FixedCols = 1
        RowCount = 2
        FixedRows = 1
        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine]
        OnDrawCell = StringGrid_MaxDrawCell
      end
    end
    object GroupBox_Param: TKwGroupBox
      Left = 380
      Top = 51
      Width = 379
      Height = 248
      Align = alClient
      Caption = 'Parameters of measurement '
        object Label_Ic: TKwLabel
          Left = 8
          Top = 20
          Width = 236
          Height = 16
          AutoSize = False
          Caption = 'Current through tested TE cooler [mA]'
        end
        object KwSpinEdit_Ic: TKwSpinEdit
          Left = 246
          Top = 16
          Width = 70
          Height = 24
          AllowKeyEdit = True
          IntegersOnly = False
          Max = 5500
          OnKeyPress = KwSpinEdit_IcKeyPress
        end
        object KwBitBtn4: TKwBitBtn
          Left = 320
          Top = 16
          Width = 52
          Height = 25
          Caption = 'Apply'
          OnClick = KwBitBtn4Click
        end
        object Label_Qc: TKwLabel
          Left = 8
          Top = 48
          Width = 236
          Height = 16
          AutoSize = False
          Caption = 'Heat power [mW]'
        end
        object KwSpinEdit_Qc: TKwSpinEdit
          Left = 246
          Top = 44
          Width = 70
          Height = 24
          AllowKeyEdit = True
          Max = 6000
          IntegersOnly = False
          OnKeyPress = KwSpinEdit_IcKeyPress
        end
        object KwBitBtn1: TKwBitBtn
          Left = 320
          Top = 44
          Width = 52
          Height = 25
          Caption = 'Apply'
          OnClick = KwBitBtn1Click
        end
        object Label_Auto: TKwLabel
          Left = 8
          Top = 76
          Width = 236
          Height = 16
          AutoSize = False
          Caption = 'Automatical mesuring mode:'
        end
        object Label_List: TKwLabel
          Left = 8
          Top = 96
          Width = 236
          Height = 16
          AutoSize = False
          Caption = 'Heat Power List [mW]'
        end
        object NumericEdit_Q1: TKwNumericEdit
          Left = 8
          Top = 114
          Width = 64
          Height = 24
          DisplayFormat = ',0;'
          IntegersOnly = False
          OnKeyPress = KwSpinEdit_IcKeyPress
        end
        object NumericEdit_Q2: TKwNumericEdit
          Left = 80
          Top = 114
          Width = 64
          Height = 24
          DisplayFormat = ',0;'
          IntegersOnly = False
          OnKeyPress = KwSpinEdit_IcKeyPress
        end
        object NumericEdit_Q3: TKwNumericEdit
          Left = 152
          Top = 114
          Width = 64
          Height = 24
          DisplayFormat = ',0;'
          IntegersOnly = False
          OnKeyPress = KwSpinEdit_IcKeyPress
        end
        object NumericEdit_Q4: TKwNumericEdit
          Left = 224
          Top = 114
          Width = 64
          Height = 24
          DisplayFormat = ',0;'
          IntegersOnly = False
          OnKeyPress = KwSpinEdit_IcKeyPress
        end
        object NumericEdit_Q5: TKwNumericEdit
          Left = 296
          Top = 114
          Width = 64
          Height = 24
          DisplayFormat = ',0;'
          IntegersOnly = False
          OnKeyPress = KwSpinEdit_IcKeyPress
        end
        object Label_Tstab: TKwLabel
          Left = 8
          Top = 148
          Width = 236
          Height = 16
          AutoSize = False
          Caption = 'Stabilization times [sec]'
        end
        object NumericEdit_Tstab: TKwNumericEdit
          Left = 246
          Top = 144
          Width = 70
          Height = 24
          DisplayFormat = ',0;'
          Value = 120
        end
        object BitBtn_Start: TKwBitBtn
          Left = 8
          Top = 176
          Width = 176
          Height = 25
          Caption = 'Start'
          OnClick = BitBtn_StartClick
        end
        object BitBtn_Stop: TKwBitBtn
          Left = 196
          Top = 176
          Width = 176
          Height = 25
          Caption = 'Stop'
          Enabled = False
          OnClick = BitBtn_StopClick
        end
        object KwBitBtn_GetPoint: TKwBitBtn
          Left = 8
          Top = 212
          Width = 364
          Height = 28
          Caption = 'Get point'
          OnClick = KwBitBtn_GetPointClick
        end
      end
    end
  end
  object PopupMenu: TPopupMenu
    OnPopup = PopupMenuPopup
    object PointInfo1: TMenuItem
      Caption = 'Point info'
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object N7: TMenuItem
      Caption = 'Calculate polynomial'
      OnClick = N7Click
    end
    object N2: TMenuItem
      Caption = '-'
    end
    object Deletepoint1: TMenuItem
      Caption = 'Delete point'
      OnClick = Deletepoint1Click
    end
    object N3: TMenuItem
      Caption = '-'
    end
    object Linktotable1: TMenuItem
      Caption = 'Link to table'
      Checked = True
      OnClick = Linktotable1Click
    end
  end
  object SaveDialog: TSaveDialog
    DefaultExt = '*.txt'
    Filter = 'KW4170 Text File|*.txt'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing]
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 1000
    OnTimer = Timer1Timer
  end
end
