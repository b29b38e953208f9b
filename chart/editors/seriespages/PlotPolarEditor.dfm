object PolarSeriesEditor: TPolarSeriesEditor
    Left = 300
    Top = 200
    ClientWidth = 380
    ClientHeight = 260
    OnCreate = FormCreate
    OnShow = FormShow
  object PageControl1: TPageControl
      Left = 0
      Top = 0
      Width = 400
      Height = 300
      Align = alClient
    object TabSheet1: TTabSheet
        Caption = 'Options'
      object CBClose: TCheckBox
        Left = 8
        Top = 8
        Width = 110
        Height = 20
        Caption = 'C&lose Circle'
        OnClick = CBCloseClick
      end
      object LAngleInc: TLabel
        Left = 8
        Top = 38
        Width = 80
        Height = 16
        Caption = 'Angle &Increment:'
        FocusControl = SEAngleInc
      end
      object SEAngleInc: TEdit
        Left = 98
        Top = 34
        Width = 44
        Height = 24
        Text = '0'
        OnChange = SEAngleIncChange
      end
      object UDAngleInc: TUpDown
        Left = 142
        Top = 34
        Width = 17
        Height = 24
        Associate = SEAngleInc
        Max = 360
      end
      object LRadiusInc: TLabel
        Left = 8
        Top = 68
        Width = 80
        Height = 16
        Caption = 'Radius Increment:'
        FocusControl = SERadiusInc
      end
      object SERadiusInc: TEdit
        Left = 98
        Top = 64
        Width = 44
        Height = 24
        Text = '0'
        OnChange = SERadiusIncChange
      end
      object UDRadiusInc: TUpDown
        Left = 142
        Top = 64
        Width = 17
        Height = 24
        Associate = SERadiusInc
        Max = 32767
        Thousands = False
      end
      object BPen: TButtonPen
        Left = 8
        Top = 94
        Width = 110
        Height = 25
        Caption = '&Pen...'
      end
      object BPiePen: TButtonPen
        Left = 8
        Top = 125
        Width = 110
        Height = 25
        Caption = '&Circle...'
      end
      object BBrush: TButton
        Left = 8
        Top = 156
        Width = 110
        Height = 25
        Caption = 'Pattern...'
        OnClick = BBrushClick
      end
      object Label1: TLabel
        Left = 180
        Top = 160
        Width = 80
        Height = 16
        Caption = '&Transparency:'
        FocusControl = Edit1
      end
      object Edit1: TEdit
        Left = 266
        Top = 156
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit1Change
      end
      object UDTransp: TUpDown
        Left = 310
        Top = 156
        Width = 17
        Height = 24
        Associate = Edit1
        Increment = 5
      end
      object BColor: TButtonColor
        Left = 180
        Top = 94
        Width = 110
        Height = 25
        Caption = 'Color...'
      end
      object CBColorEach: TCheckBox
        Left = 180
        Top = 128
        Width = 110
        Height = 20
        Caption = 'Color Each'
        OnClick = CBColorEachClick
      end
    end
    object TabSheet2: TTabSheet
        Caption = 'Labels'
      object CBAngleLabels: TCheckBox
        Left = 8
        Top = 8
        Width = 110
        Height = 20
        Caption = '&Visible'
        OnClick = CBAngleLabelsClick
      end
      object CBLabelsRot: TCheckBox
        Left = 8
        Top = 34
        Width = 110
        Height = 20
        Caption = 'R&otated'
        OnClick = CBLabelsRotClick
      end
      object CBClockWise: TCheckBox
        Left = 8
        Top = 60
        Width = 110
        Height = 20
        Caption = 'ClockWise'
        OnClick = CBClockWiseClick
      end
      object CBInside: TCheckBox
        Left = 8
        Top = 86
        Width = 110
        Height = 20
        Caption = 'I&nside'
        OnClick = CBInsideClick
      end
      object BFont: TButton
        Left = 8
        Top = 112
        Width = 110
        Height = 25
        Caption = '&Font...'
        OnClick = BFontClick
      end
      object Label2: TLabel
        Left = 8
        Top = 147
        Width = 80
        Height = 16
        Caption = '&Margin %:'
        FocusControl = EMargin
      end
      object EMargin: TEdit
        Left = 98
        Top = 143
        Width = 44
        Height = 24
        Text = '0'
        OnChange = EMarginChange
      end
      object UDMargin: TUpDown
        Left = 142
        Top = 143
        Width = 17
        Height = 24
        Associate = EMargin
        Min = -200
        Max = 200
      end
    end
  end
end
