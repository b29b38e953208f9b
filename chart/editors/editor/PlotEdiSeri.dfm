object FormPlotSeries: TFormPlotSeries
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'FormPlotSeries'
  ClientWidth = 440
  ClientHeight = 330
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnShow = FormShow
  object PanTop: TPanel
    Left = 0
    Top = 0
    Width = 440
    Height = 32
    Align = alTop
    BevelOuter = bvNone
    object ImageSeries: TImage
      Left = 4
      Top = 4
      Width = 24
      Height = 24
      Center = True
    end
    object LabelSeriesClass: TLabel
      Left = 32
      Top = 8
      Width = 176
      Height = 16
      AutoSize = False
    end
    object SHColor: TSeriesColorBox
      Left = 216
      Top = 4
      Width = 40
      Height = 24
      Cursor = crHandPoint
    end
    object CBSeries: TComboBox
      Left = 262
      Top = 4
      Width = 138
      Height = 24
      Style = csDropDownList
      DropDownCount = 12
      OnChange = CBSeriesChange
    end
  end
  object CBPersistent: TCheckBox
    Left = 0
    Top = 309
    Width = 440
    Height = 21
    Align = alBottom
    Caption = 'Persistent'
    Visible = False
    OnClick = CBPersistentClick
  end
  object PageSeries: TPageControl
    Left = 0
    Top = 32
    Width = 440
    Height = 277
    Align = alClient
    OnChange = PageSeriesChange
    OnChanging = PageSeriesChanging
    object TheTabSheet: TTabSheet
      Caption = 'Format'
    end
    object TabGeneral: TTabSheet
      Caption = 'General'
      object CBShowInLegend: TCheckBox
        Left = 8
        Top = 6
        Width = 160
        Height = 21
        Caption = '&Show In Legend'
        OnClick = CBShowInLegendClick
      end
      object LCursor: TLabel
        Left = 8
        Top = 36
        Width = 60
        Height = 16
        Caption = '&Cursor:'
        FocusControl = CBCursor
      end
      object CBCursor: TComboBox
        Left = 72
        Top = 32
        Width = 120
        Height = 24
        Style = csDropDownList
        Sorted = True
        OnChange = CBCursorChange
      end
      object LDepth: TLabel
        Left = 210
        Top = 36
        Width = 50
        Height = 16
        Caption = '&Depth:'
        FocusControl = SEDepth
      end
      object SEDepth: TEdit
        Left = 262
        Top = 32
        Width = 50
        Height = 24
        Text = '0'
        OnChange = SEDepthChange
      end
      object UDDepth: TUpDown
        Left = 312
        Top = 32
        Width = 17
        Height = 24
        Associate = SEDepth
        Min = 0
        Max = 1200
        Thousands = False
      end
      object CBDepthAuto: TCheckBox
        Left = 336
        Top = 34
        Width = 60
        Height = 21
        Caption = 'Auto'
        OnClick = CBDepthAutoClick
      end
      object LValues: TLabel
        Left = 8
        Top = 66
        Width = 60
        Height = 16
        Caption = '&Values:'
        FocusControl = CBFormat
      end
      object CBFormat: TComboBox
        Left = 72
        Top = 62
        Width = 150
        Height = 24
        Style = csDropDown
        OnChange = CBFormatChange
      end
      object BFormat: TButton
        Left = 226
        Top = 62
        Width = 25
        Height = 25
        Caption = '...'
        OnClick = BFormatClick
      end
      object LPercents: TLabel
        Left = 8
        Top = 96
        Width = 60
        Height = 16
        Caption = '&Percents:'
        FocusControl = EPercentFormat
      end
      object EPercentFormat: TEdit
        Left = 72
        Top = 92
        Width = 150
        Height = 24
        Text = ''
        OnChange = EPercentFormatChange
      end
      object BPercentFormat: TButton
        Left = 226
        Top = 92
        Width = 25
        Height = 25
        Caption = '...'
        OnClick = BPercentFormatClick
      end
      object GBHorizAxis: TGroupBox
        Left = 8
        Top = 120
        Width = 190
        Height = 70
        Caption = 'Horizontal Axis:'
        object CBHorizAxis: TComboBox
          Left = 8
          Top = 20
          Width = 172
          Height = 24
          Style = csDropDownList
          Items.Strings = (
            'Top'
            'Bottom'
            'Top and Bottom')
          OnChange = CBHorizAxisChange
        end
        object CBXDateTime: TCheckBox
          Left = 8
          Top = 44
          Width = 150
          Height = 21
          Caption = 'Dat&eTime'
          OnClick = CBXDateTimeClick
        end
      end
      object GBVertAxis: TGroupBox
        Left = 204
        Top = 120
        Width = 190
        Height = 70
        Caption = 'Vertical Axis:'
        object CBVertAxis: TComboBox
          Left = 8
          Top = 20
          Width = 172
          Height = 24
          Style = csDropDownList
          Items.Strings = (
            'Left'
            'Right'
            'Left and Right')
          OnChange = CBVertAxisChange
        end
        object CBYDateTime: TCheckBox
          Left = 8
          Top = 44
          Width = 150
          Height = 21
          Caption = 'D&ateTime'
          OnClick = CBYDateTimeClick
        end
      end
      object LSort: TLabel
        Left = 8
        Top = 200
        Width = 38
        Height = 16
        Caption = 'S&ort:'
        FocusControl = CBSort
      end
      object CBSort: TComboBox
        Left = 48
        Top = 196
        Width = 110
        Height = 24
        Style = csDropDownList
        Items.Strings = (
          'Ascending'
          'Descending'
          'None')
        OnChange = CBSortChange
      end
      object CBZDateTime: TCheckBox
        Left = 166
        Top = 198
        Width = 90
        Height = 21
        Caption = '&Z DateTime'
        OnClick = CBZDateTimeClick
        Visible = False
      end
      object CBShowInEditor: TCheckBox
        Left = 260
        Top = 198
        Width = 134
        Height = 21
        Caption = 'Show in this editor'
        OnClick = CBShowInEditorClick
        Visible = False
      end
    end
    object TabMarks: TTabSheet
      Caption = 'Marks'
      object PageMarks: TPageControl
        Left = 0
        Top = 0
        Width = 432
        Height = 240
        Align = alClient
        object TabMarksStyle: TTabSheet
          Caption = 'Style'
          object CBMarksVisible: TCheckBox
            Left = 8
            Top = 6
            Width = 100
            Height = 21
            Caption = '&Visible'
            OnClick = CBMarksVisibleClick
          end
          object CBMarkClip: TCheckBox
            Left = 120
            Top = 6
            Width = 100
            Height = 21
            Caption = 'Cl&ipped'
            OnClick = CBMarkClipClick
          end
          object LAngle: TLabel
            Left = 8
            Top = 36
            Width = 70
            Height = 16
            Caption = '&Angle:'
            FocusControl = SEMarksAngle
          end
          object SEMarksAngle: TEdit
            Left = 84
            Top = 32
            Width = 50
            Height = 24
            Text = '0'
            OnChange = SEMarksAngleChange
          end
          object UDMarksAngle: TUpDown
            Left = 134
            Top = 32
            Width = 17
            Height = 24
            Associate = SEMarksAngle
            Min = 0
            Max = 360
            Thousands = False
            Increment = 5
            Wrap = True
          end
          object LDrawEvery: TLabel
            Left = 160
            Top = 36
            Width = 80
            Height = 16
            Caption = 'Draw &every:'
            FocusControl = SEDrawEvery
          end
          object SEDrawEvery: TEdit
            Left = 244
            Top = 32
            Width = 50
            Height = 24
            Text = '1'
            OnChange = SEDrawEveryChange
          end
          object UDDrawEvery: TUpDown
            Left = 294
            Top = 32
            Width = 17
            Height = 24
            Associate = SEDrawEvery
            Min = 1
            Max = 5000
            Thousands = False
            Position = 1
          end
          object CBMultiLine: TCheckBox
            Left = 8
            Top = 64
            Width = 120
            Height = 21
            Caption = '&Multi line'
            OnClick = CBMultiLineClick
          end
          object CBAllVisible: TCheckBox
            Left = 140
            Top = 64
            Width = 160
            Height = 21
            Caption = 'All Series Visi&ble'
            OnClick = CBAllVisibleClick
          end
          object LMarkStyle: TLabel
            Left = 8
            Top = 98
            Width = 70
            Height = 16
            Caption = '&Style:'
            FocusControl = CBMarkStyle
          end
          object CBMarkStyle: TComboBox
            Left = 84
            Top = 94
            Width = 200
            Height = 24
            Style = csDropDownList
            DropDownCount = 10
            Items.Strings = (
              'Value'
              'Percent'
              'Label'
              'Label and Percent'
              'Label and Value'
              'Legend'
              'Percent Total'
              'Label and Percent Total'
              'X value'
              'X and Y values')
            OnChange = CBMarkStyleChange
          end
        end
        object TabArrows: TTabSheet
          Caption = 'Arrows'
          object BMarkLinCol: TButtonPen
            Left = 8
            Top = 6
            Width = 90
            Height = 25
            Caption = '&Border...'
          end
          object LArrowLength: TLabel
            Left = 8
            Top = 40
            Width = 70
            Height = 16
            Caption = '&Length:'
            FocusControl = SEArrowLength
          end
          object SEArrowLength: TEdit
            Left = 84
            Top = 36
            Width = 50
            Height = 24
            Text = '0'
            OnChange = SEArrowLengthChange
          end
          object UDArrowLength: TUpDown
            Left = 134
            Top = 36
            Width = 17
            Height = 24
            Associate = SEArrowLength
            Min = -1000
            Max = 1000
            Thousands = False
          end
          object LArrowDistance: TLabel
            Left = 8
            Top = 70
            Width = 70
            Height = 16
            Caption = '&Distance:'
            FocusControl = SEArrowDistance
          end
          object SEArrowDistance: TEdit
            Left = 84
            Top = 66
            Width = 50
            Height = 24
            Text = '0'
            OnChange = SEArrowDistanceChange
          end
          object UDArrowDistance: TUpDown
            Left = 134
            Top = 66
            Width = 17
            Height = 24
            Associate = SEArrowDistance
            Min = -1000
            Max = 1000
            Thousands = False
          end
          object BPointer: TButton
            Left = 8
            Top = 98
            Width = 90
            Height = 25
            Caption = '&Pointer...'
            OnClick = BPointerClick
          end
          object LArrowHead: TLabel
            Left = 8
            Top = 134
            Width = 70
            Height = 16
            Caption = '&Arrow head:'
            FocusControl = CBArrowHead
          end
          object CBArrowHead: TComboBox
            Left = 84
            Top = 130
            Width = 100
            Height = 24
            Style = csDropDownList
            Items.Strings = (
              'None'
              'Line'
              'Solid')
            OnChange = CBArrowHeadChange
          end
          object LHeadSize: TLabel
            Left = 196
            Top = 134
            Width = 40
            Height = 16
            Caption = '&Size:'
            FocusControl = SEHeadSize
          end
          object SEHeadSize: TEdit
            Left = 240
            Top = 130
            Width = 50
            Height = 24
            Text = '0'
            OnChange = SEHeadSizeChange
          end
          object UDHeadSize: TUpDown
            Left = 290
            Top = 130
            Width = 17
            Height = 24
            Associate = SEHeadSize
            Min = -1000
            Max = 1000
            Thousands = False
          end
        end
        object TabSymbol: TTabSheet
          Caption = 'Symbol'
        end
      end
    end
    object TabDataSource: TTabSheet
      Caption = 'Data Source'
      object PanDataSource: TPanel
        Left = 0
        Top = 0
        Width = 432
        Height = 34
        Align = alTop
        BevelOuter = bvNone
        object CBDataSourcestyle: TComboBox
          Left = 8
          Top = 5
          Width = 160
          Height = 24
          Style = csDropDownList
          DropDownCount = 12
          OnChange = CBDataSourcestyleChange
        end
        object BNew: TButton
          Left = 176
          Top = 4
          Width = 70
          Height = 25
          Caption = '&New...'
          Visible = False
        end
        object BEdit: TButton
          Left = 250
          Top = 4
          Width = 70
          Height = 25
          Caption = '&Edit...'
          Visible = False
        end
        object BDelete: TButton
          Left = 324
          Top = 4
          Width = 70
          Height = 25
          Caption = '&Delete'
          Visible = False
        end
      end
      object PanForm: TPanel
        Left = 0
        Top = 34
        Width = 432
        Height = 206
        Align = alClient
        BevelOuter = bvNone
        object ChartGridNavigator1: TChartGridNavigator
          Left = 0
          Top = 180
          Width = 432
          Height = 26
          Align = alBottom
          Visible = False
        end
        object ChartGrid1: TChartGrid
          Left = 0
          Top = 0
          Width = 432
          Height = 180
          Align = alClient
          Visible = False
        end
        object PanRandom: TPanel
          Left = 0
          Top = 0
          Width = 432
          Height = 80
          Align = alTop
          BevelOuter = bvNone
          Visible = False
            object LSamples: TLabel
              Left = 8
              Top = 10
              Width = 170
              Height = 16
              Caption = '&Number of sample values:'
              FocusControl = ESamples
            end
            object ESamples: TEdit
              Left = 184
              Top = 6
              Width = 70
              Height = 24
              Text = ''
              OnChange = ESamplesChange
            end
            object CBDefaultSamples: TCheckBox
              Left = 262
              Top = 8
              Width = 90
              Height = 21
              Caption = '&Default'
              OnClick = CBDefaultSamplesClick
            end
            object BApplyRandom: TButton
              Left = 8
              Top = 40
              Width = 75
              Height = 25
              Caption = '&Apply'
              Enabled = False
              OnClick = BApplyRandomClick
            end
            object BClearRandom: TButton
              Left = 90
              Top = 40
              Width = 75
              Height = 25
              Caption = '&Clear'
              OnClick = BClearRandomClick
            end
        end
      end
    end
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 1
    OnTimer = Timer1Timer
  end
end
