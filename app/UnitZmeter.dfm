object Form_ZMeter: TForm_ZMeter
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Z - Meter'
  ClientWidth = 760
  ClientHeight = 520
  Constraints.MinWidth = 680
  Constraints.MinHeight = 372
  OnCreate = FormCreate
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
  OnResize = FormResize
  object Splitter: TKwSplitter
    Left = 0
    Top = 0
    Width = 760
    Height = 520
    Align = alClient
    VisualStyle = vsGradient
    Orientation = orVertical
    Position = 238
    Percent = 46
    UsePercent = True
    BarSize = (0 238 760 242)
    UpperLeftControls = (Panel_Top)
    LowerRightControls = (Panel_Bottom)
    object Panel_Top: TKwPanel
      Left = 0
      Top = 0
      Width = 760
      Height = 238
      Align = alClient
      object Panel_TopClose: TKwPanel
        Left = 0
        Top = 0
        Width = 760
        Height = 22
        Align = alTop
        Color = clActiveCaption
        object Label_TopName: TKwLabel
          Left = 6
          Top = 3
          Width = 200
          Height = 16
          Caption = 'Z - Meter'
          Font.Color = clCaptionText
          Font.Style = [fsBold]
          ParentFont = False
        end
        object BmpButton_Close: TKwBmpButton
          Left = 739
          Top = 1
          Width = 20
          Height = 20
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
      object GroupBox_Result: TKwGroupBox
        Left = 0
        Top = 22
        Width = 760
        Height = 217
        Align = alClient
        Caption = 'Results'
      object GroupBox_Ta: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'Tamb [°С]'
        object Label_Ta: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_To: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'Tref [°С]'
        object Label_Tr: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_ACR: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'ACR [Ohm]'
        object Label_ACR: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_ACRp: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'ACR` [Ohm]'
        object Label_ACRp: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_Z: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'Z [1/1000K]'
        object Label_Z: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_Zp: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'Z` [1/1000K]'
        object Label_Zp: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_TC: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'time const [sec]'
        object Label_TC: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_CORR: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'Corrections [%]'
        object Label_Corr: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_dT: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'dT [°C]'
        object Label_dT: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_Rme: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'Rme [Ohm x 1e4]'
        object Label_Rme: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_Rpellet: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'Rpellet [Ohm]'
        object Label_Rpellet: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_sigma: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'sigma [1/Ohmcm]'
        object Label_sigma: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_alfa: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'alfa [V/K x 1e-6]'
        object Label_alfa: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_kappa: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'kappa [W/mK]'
        object Label_kappa: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      object GroupBox_Alfap: TKwGroupBox
        Left = 0
        Top = 0
        Width = 120
        Height = 60
        Caption = 'alfa` [V/K x 1e-6]'
        object Label_alfap: TKwLabel
          Left = 2
          Top = 15
          Width = 116
          Height = 43
          Align = alClient
          Alignment = taCenter
          Layout = tlCenter
          AutoSize = False
          Caption = '---'
          Font.Height = -21
          Font.Name = 'Times New Roman'
          Font.Style = [fsBold]
          ParentFont = False
        end
      end
      end
    end
    object Panel_Bottom: TKwPanel
      Left = 0
      Top = 0
      Width = 760
      Height = 278
      Align = alClient
      object Panel_Graph: TKwPanel
        Left = 0
        Top = 0
        Width = 380
        Height = 278
        Align = alLeft
        object Chart: TChart
          Left = 1
          Top = 1
          Width = 378
          Height = 276
          Align = alClient
          Legend.Visible = False
          LeftAxis.Automatic = False
          LeftAxis.AutomaticMaximum = False
          LeftAxis.AutomaticMinimum = False
          LeftAxis.Maximum = 1.0
          LeftAxis.Title.Caption = 'Seebeck voltage [mV]'
          BottomAxis.Title.Caption = 'Time [sec]'
          View3D = False
          object Series1: TLineSeries
            SeriesColor = 10485760
          end
          object Series2: TLineSeries
            SeriesColor = clGreen
          end
          object Series3: TLineSeries
          end
          object Series4: TLineSeries
            SeriesColor = clBlue
          end
        end
      end
      object GroupBox_ToolPanel: TKwGroupBox
        Left = 380
        Top = 0
        Width = 380
        Height = 278
        Align = alClient
        Caption = 'Control Panel'
        object Panel_Reference: TKwPanel
          Left = 2
          Top = 15
          Width = 376
          Height = 30
          Align = alTop
          object Label_RefT: TKwLabel
            Left = 8
            Top = 6
            Width = 238
            Height = 16
            AutoSize = False
            Caption = 'Reference temperature Тref [°C]'
          end
          object SpinEdit_RefT: TKwSpinEdit
            Left = 250
            Top = 3
            Width = 80
            Height = 24
            AllowKeyEdit = True
            Decimals = 1
            Increment = 0.1
            IntegersOnly = False
            OnChange = SpinEdit_RefTChange
          end
        end
        object Panel_Inputs: TKwPanel
          Left = 2
          Top = 45
          Width = 376
          Height = 150
          Align = alTop
          object Label_I: TKwLabel
            Left = 8
            Top = 8
            Width = 200
            Height = 16
            AutoSize = False
            Caption = 'Current [mA]'
          end
          object SpinEdit_I: TKwSpinEdit
            Left = 250
            Top = 5
            Width = 80
            Height = 24
            AllowKeyEdit = True
          end
          object Label_Time: TKwLabel
            Left = 8
            Top = 38
            Width = 200
            Height = 16
            AutoSize = False
            Caption = 'Measuring Time [sec]'
          end
          object SpinEdit_Time: TKwSpinEdit
            Left = 250
            Top = 35
            Width = 80
            Height = 24
            AllowKeyEdit = True
            Max = 300
          end
          object Label_ZF: TKwLabel
            Left = 8
            Top = 68
            Width = 200
            Height = 16
            AutoSize = False
            Caption = 'Time Step [msec]'
          end
          object SpinEdit_ZF: TKwSpinEdit
            Left = 250
            Top = 65
            Width = 80
            Height = 24
            AllowKeyEdit = True
            Increment = 20
            Min = 20
            Value = 40
          end
          object BitBtn_Measure: TKwBitBtn
            Left = 8
            Top = 105
            Width = 322
            Height = 32
            Caption = 'Measure'
            OnClick = BitBtn_MeasureClick
          end
        end
      end
    end
  end
  object ChartEditor1: TChartEditor
    Chart = Chart
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 10
    OnTimer = Timer1Timer
  end
  object SaveDialog: TSaveDialog
    DefaultExt = '*.txt'
    Filter = 'KW4170 Text File|*.txt'
  end
end
