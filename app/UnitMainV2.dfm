object Form_Main_: TForm_Main_
  Left = 0
  Top = 0
  Caption = 'KW4170 Operation programm'
  ClientWidth = 1000
  ClientHeight = 700
  Menu = MainMenu1
  WindowState = wsMaximized
  OnCreate = FormCreate
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
  object KwStatusBar1: TKwStatusBar
    Left = 0
    Top = 680
    Width = 1000
    Height = 19
    Align = alBottom
    AutoStyle = False
    BorderInner = fsNone
    BorderOuter = fsStatus
    BorderWidth = 0
    object KwStatusDevice: TKwStatusPane
      Left = 0
      Top = 0
      Width = 200
      Height = 19
      Align = alLeft
      Alignment = taLeftJustify
      Caption = 'Disconnected'
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwField_ZM: TKwFieldStatus
      Left = 200
      Top = 0
      Width = 62
      Height = 19
      Align = alLeft
      Alignment = taCenter
      Caption = 'ZM'
      Enabled = False
      AutoSize = True
      CaptionOffset = 0
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwField_TECSTAB: TKwFieldStatus
      Left = 262
      Top = 0
      Width = 62
      Height = 19
      Align = alLeft
      Alignment = taCenter
      Caption = 'TECSTAB'
      Enabled = False
      AutoSize = True
      CaptionOffset = 0
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwField_H1: TKwFieldStatus
      Left = 324
      Top = 0
      Width = 62
      Height = 19
      Align = alLeft
      Alignment = taCenter
      Caption = 'H1'
      Enabled = False
      AutoSize = True
      CaptionOffset = 0
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwField_H2: TKwFieldStatus
      Left = 386
      Top = 0
      Width = 62
      Height = 19
      Align = alLeft
      Alignment = taCenter
      Caption = 'H2'
      Enabled = False
      AutoSize = True
      CaptionOffset = 0
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwField_TERM: TKwFieldStatus
      Left = 448
      Top = 0
      Width = 62
      Height = 19
      Align = alLeft
      Alignment = taCenter
      Caption = 'TERM'
      Enabled = False
      AutoSize = True
      CaptionOffset = 0
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwField_VAC: TKwFieldStatus
      Left = 510
      Top = 0
      Width = 62
      Height = 19
      Align = alLeft
      Alignment = taCenter
      Caption = 'VAC'
      Enabled = False
      AutoSize = True
      CaptionOffset = 0
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwField_T2CHL: TKwFieldStatus
      Left = 572
      Top = 0
      Width = 62
      Height = 19
      Align = alLeft
      Alignment = taCenter
      Caption = 'T2CHL'
      Enabled = False
      AutoSize = True
      CaptionOffset = 0
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwField_DBG: TKwFieldStatus
      Left = 634
      Top = 0
      Width = 62
      Height = 19
      Align = alLeft
      Alignment = taCenter
      Caption = 'DBG'
      Enabled = False
      AutoSize = True
      CaptionOffset = 0
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwGlyphStatus1: TKwGlyphStatus
      Left = 696
      Top = 0
      Width = 23
      Height = 19
      Align = alLeft
      Images = ImageList_Led
      ImageIndex = 0
      DisabledIndex = 2
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwStatus_Corr: TKwStatusPane
      Left = 719
      Top = 0
      Width = 60
      Height = 19
      Align = alLeft
      Alignment = taCenter
      Caption = 'CORR'
      Enabled = False
      AutoSize = True
      CaptionOffset = 0
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
    object KwStatusPane1: TKwStatusPane
      Left = 779
      Top = 0
      Width = 200
      Height = 19
      Align = alLeft
      Alignment = taLeftJustify
      FrameStyle = fsStatus
      BlinkIntervalOff = 1000
      BlinkIntervalOn = 1000
    end
  end
  object KwSizePanel1: TKwSizePanel
    Left = 749
    Top = 0
    Width = 251
    Height = 680
    Align = alRight
    LockBar = True
    SizeBarWidth = 3
    VisualStyle = vsGradient
    object GroupBox_Control: TKwGroupBox
      Left = 0
      Top = 0
      Width = 251
      Height = 680
      Align = alClient
      Caption = 'Control panel'
      object Chart_Tcoldhot: TChart
        Left = 2
        Top = 15
        Width = 247
        Height = 166
        Align = alTop
        AllowPanning = pmNone
        BackWall.Color = clWhite
        Legend.Visible = False
        MarginLeft = 7
        MarginTop = 6
        MarginRight = 12
        MarginBottom = 6
        MarginUnits = muPixels
        LeftAxis.Automatic = False
        LeftAxis.AutomaticMaximum = False
        LeftAxis.AutomaticMinimum = False
        LeftAxis.Axis.Color = clRed
        LeftAxis.EndPosition = 48.0
        LeftAxis.LabelsOnAxis = False
        LeftAxis.Maximum = 80.0
        LeftAxis.Minimum = -20.0
        LeftAxis.Title.Caption = 'Thot, C'
        BottomAxis.Automatic = False
        BottomAxis.AutomaticMaximum = False
        BottomAxis.AutomaticMinimum = False
        BottomAxis.AxisValuesFormat = '#,##0.##'
        BottomAxis.LabelsFont.Height = -9
        BottomAxis.Maximum = 500.0
        BottomAxis.Minimum = 1.0
        BottomAxis.MinorTickCount = 4
        BottomAxis.Title.Caption = 'Points'
        CustomAxes = <
          item
            Automatic = False
            AutomaticMaximum = False
            AutomaticMinimum = False
            Axis.Color = clBlue
            Horizontal = False
            OtherSide = False
            Maximum = 80.0
            Minimum = -20.0
            MinorGrid.Color = clBlue
            MinorGrid.Visible = True
            LabelsOnAxis = False
            StartPosition = 51.0
            Title.Angle = 90
            Title.Caption = 'Tcold, C'
          end>
        View3D = False
        Zoom.Allow = False
        object Series1: TLineSeries
          SeriesColor = clRed
          Title = 'T1'
        end
        object Series2: TLineSeries
          SeriesColor = clBlue
          Title = 'T2'
          VertAxis = aCustomVertAxis
          CustomVertAxis = 0
        end
      end
      object GroupBox_Hot: TKwGroupBox
        Left = 8
        Top = 188
        Width = 235
        Height = 56
        Caption = 'Hot side temperature [°C]'
        object Label_Hot: TLabel
          Left = 2
          Top = 15
          Width = 231
          Height = 39
          Align = alClient
          Alignment = taCenter
          AutoSize = False
          Caption = '-'
          Font.Color = clRed
          Font.Height = -24
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_Cold: TKwGroupBox
        Left = 8
        Top = 250
        Width = 235
        Height = 56
        Caption = 'Cold side temperature [°C]'
        object Label_Cold: TLabel
          Left = 2
          Top = 15
          Width = 231
          Height = 39
          Align = alClient
          Alignment = taCenter
          AutoSize = False
          Caption = '-'
          Font.Color = clBlue
          Font.Height = -24
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_Diff: TKwGroupBox
        Left = 8
        Top = 312
        Width = 235
        Height = 56
        Caption = 'Difference temperature [°C]'
        object Label_Diff: TLabel
          Left = 2
          Top = 15
          Width = 231
          Height = 39
          Align = alClient
          Alignment = taCenter
          AutoSize = False
          Caption = '-'
          Font.Height = -24
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object KwBorder1: TKwBorder
        Left = 8
        Top = 376
        Width = 235
        Height = 2
      end
      object Label_CurrentSet: TKwLabel
        Left = 8
        Top = 386
        Width = 200
        Height = 16
        AutoSize = False
        Caption = 'Current hot side temperature [°C]:'
      end
      object Label_SetPoint: TLabel
        Left = 210
        Top = 386
        Width = 33
        Height = 16
        Caption = '-'
        Font.Style = [fsBold]
        ParentFont = False
      end
      object Label_SetHot: TKwLabel
        Left = 8
        Top = 412
        Width = 200
        Height = 16
        AutoSize = False
        Caption = 'Set hot side temperature [°C]'
      end
      object SpinEdit_SetPoint: TKwSpinEdit
        Left = 8
        Top = 434
        Width = 110
        Height = 24
        AllowKeyEdit = True
        Decimals = 1
        Increment = 0.1
        IntegersOnly = False
        Max = 80
        Min = -30
        Value = 25
        OnButtonClick = SpinEdit_SetPointButtonClick
        OnEnter = SpinEdit_SetPointEnter
        OnExit = SpinEdit_SetPointExit
        OnKeyPress = SpinEdit_SetPointKeyPress
      end
      object KwButton_Set: TKwButton
        Left = 128
        Top = 432
        Width = 115
        Height = 28
        Caption = 'Set'
        OnClick = KwButton_SetClick
      end
    end
  end
  object KwPanel_Main: TKwPanel
    Left = 0
    Top = 0
    Width = 749
    Height = 680
    Align = alClient
    Color = clAppWorkSpace
    OnResize = KwPanel_MainResize
    object KwPanelError: TKwPanel
      Left = 100
      Top = 100
      Width = 420
      Height = 40
      Caption = 'Warning: Temperature sensore short cut.'
      Font.Color = clRed
      Font.Height = -16
      Font.Style = [fsBold]
      ParentFont = False
      Visible = False
    end
  end
  object ImageList_Led: TImageList
    Height = 17
    Width = 17
  end
  object MainMenu1: TMainMenu
    object N1: TMenuItem
      Caption = '&File'
      object N2: TMenuItem
        Caption = '&Connect'
        object Connect1: TMenuItem
          Caption = 'Co&nnect'
          OnClick = Connect1Click
        end
        object Disconnect1: TMenuItem
          Caption = '&Disconnect'
          OnClick = Disconnect1Click
        end
        object N3: TMenuItem
          Caption = '-'
        end
        object Settings1: TMenuItem
          Caption = '&Settings'
          OnClick = Settings1Click
        end
      end
      object Save1: TMenuItem
        Caption = 'Save'
        OnClick = Save1Click
      end
      object Exit1: TMenuItem
        Caption = '&Exit'
        OnClick = Exit1Click
      end
    end
    object N4: TMenuItem
      Caption = '&Tests'
      object CoolerSelection1: TMenuItem
        Caption = 'TE &Cooler selection'
        OnClick = CoolerSelection1Click
      end
      object N5: TMenuItem
        Caption = 'Standard tests'
        object DTI1: TMenuItem
          Caption = 'dT(I), U(I)'
          OnClick = TestWindowClick
        end
        object QdT1: TMenuItem
          Caption = 'Q(dT)'
          OnClick = TestWindowClick
        end
      end
      object N6: TMenuItem
        Caption = '&Z - Meter'
        object ZAir1: TMenuItem
          Caption = 'TE Module free in the Air'
          OnClick = TestWindowClick
        end
        object ZVacuum1: TMenuItem
          Caption = 'TE Module free in the Vacuum'
          OnClick = TestWindowClick
        end
        object ZStab1: TMenuItem
          Caption = 'TE Module with Hot Side Temperature Stabilized'
          OnClick = TestWindowClick
        end
        object N7: TMenuItem
          Caption = '-'
        end
        object ZMaterials1: TMenuItem
          Caption = 'TE Materials Properties Testing'
          OnClick = TestWindowClick
        end
      end
      object Expert1: TMenuItem
        Caption = '&Expert mode'
        OnClick = TestWindowClick
      end
      object Raza1: TMenuItem
        Caption = '&Raza Parameters'
        OnClick = Raza1Click
      end
    end
    object N8: TMenuItem
      Caption = '&ZMeter History'
      Visible = False
      object ShowHistory1: TMenuItem
        Caption = 'Show History'
        OnClick = ShowHistory1Click
      end
    end
  end
end
