object Grid3DSeriesEditor: TGrid3DSeriesEditor
  Left = 300
  Top = 200
  Caption = 'Grid 3D'
  ClientWidth = 330
  ClientHeight = 220
  OnCreate = FormCreate
  OnShow = FormShow
  object GroupBox1: TGroupBox
    Left = 4
    Top = 2
    Width = 320
    Height = 66
    Caption = 'Grid size:'
    object Label1: TLabel
      Left = 8
      Top = 20
      Width = 20
      Height = 16
      Caption = '&X:'
      FocusControl = SEXGrid
    end
    object SEXGrid: TEdit
      Left = 30
      Top = 16
      Width = 44
      Height = 24
      Text = '10'
      OnChange = SEXGridChange
    end
    object UDXGrid: TUpDown
      Left = 74
      Top = 16
      Width = 17
      Height = 24
      Associate = SEXGrid
      Min = 1
      Max = 1000
      Position = 10
      Thousands = False
    end
    object Label2: TLabel
      Left = 100
      Top = 20
      Width = 20
      Height = 16
      Caption = '&Z:'
      FocusControl = SEZGrid
    end
    object SEZGrid: TEdit
      Left = 122
      Top = 16
      Width = 44
      Height = 24
      Text = '10'
      OnChange = SEXGridChange
    end
    object UDZGrid: TUpDown
      Left = 166
      Top = 16
      Width = 17
      Height = 24
      Associate = SEZGrid
      Min = 1
      Max = 1000
      Position = 10
      Thousands = False
    end
    object Label3: TLabel
      Left = 192
      Top = 20
      Width = 50
      Height = 16
      Caption = '&Depth:'
      FocusControl = EDepth
    end
    object EDepth: TEdit
      Left = 244
      Top = 16
      Width = 44
      Height = 24
      Text = '3'
      OnChange = EDepthChange
    end
    object UDDepth: TUpDown
      Left = 288
      Top = 16
      Width = 17
      Height = 24
      Associate = EDepth
      Min = 1
      Max = 100
      Position = 3
      Thousands = False
    end
    object CBIrreg: TCheckBox
      Left = 8
      Top = 42
      Width = 120
      Height = 20
      Caption = '&Irregular'
      OnClick = CBIrregClick
    end
  end
  object PageControl1: TPageControl
    Left = 4
    Top = 72
    Width = 320
    Height = 144
    OnChange = PageControl1Change
    object TabSingle: TTabSheet
      Caption = 'Single'
      object BColor: TButtonColor
        Left = 8
        Top = 8
        Width = 110
        Height = 25
        Caption = 'C&olor...'
      end
      object BRemove: TButton
        Left = 8
        Top = 40
        Width = 170
        Height = 25
        Caption = '&Remove custom colors'
        OnClick = BRemoveClick
      end
    end
    object TabRange: TTabSheet
      Caption = 'Range'
      object BFromColor: TButtonColor
        Left = 8
        Top = 8
        Width = 100
        Height = 25
        Caption = '&Start...'
      end
      object BMidColor: TButtonColor
        Left = 8
        Top = 38
        Width = 100
        Height = 25
        Caption = '&Middle...'
        OnClick = BMidColorClick
      end
      object BToColor: TButtonColor
        Left = 8
        Top = 68
        Width = 100
        Height = 25
        Caption = '&End...'
      end
      object CheckBox1: TCheckBox
        Left = 116
        Top = 42
        Width = 100
        Height = 20
        Caption = '&No middle'
        OnClick = CheckBox1Click
      end
      object Button1: TButton
        Left = 220
        Top = 8
        Width = 84
        Height = 25
        Caption = 'S&wap'
        OnClick = Button1Click
      end
      object Button2: TButton
        Left = 220
        Top = 68
        Width = 84
        Height = 25
        Caption = '&Gallery...'
        OnClick = Button2Click
      end
    end
    object TabPalette: TTabSheet
      Caption = 'Palette'
      object Label4: TLabel
        Left = 8
        Top = 12
        Width = 50
        Height = 16
        Caption = 'S&teps:'
        FocusControl = SEPalette
      end
      object SEPalette: TEdit
        Left = 62
        Top = 8
        Width = 44
        Height = 24
        Text = '32'
        OnChange = SEPaletteChange
      end
      object UDPalette: TUpDown
        Left = 106
        Top = 8
        Width = 17
        Height = 24
        Associate = SEPalette
        Min = 1
        Max = 1000
        Position = 32
        Thousands = False
      end
      object Edit1: TEdit
        Left = 130
        Top = 8
        Width = 40
        Height = 24
        Text = '1'
        OnChange = Edit1Change
      end
      object UDLegendEvery: TUpDown
        Left = 170
        Top = 8
        Width = 17
        Height = 24
        Associate = Edit1
        Min = 1
        Max = 1000
        Position = 1
        Thousands = False
      end
      object Label5: TLabel
        Left = 8
        Top = 42
        Width = 50
        Height = 16
        Caption = 'St&yle:'
        FocusControl = CBPalStyle
      end
      object CBPalStyle: TComboBox
        Left = 62
        Top = 38
        Width = 120
        Height = 24
        Style = csDropDownList
        Items.Strings = (
          'Pale'
          'Strong'
          'Gray scale'
          'Inverted Gray'
          'Rainbow')
        OnChange = CBPalStyleChange
      end
      object CBUseMin: TCheckBox
        Left = 196
        Top = 10
        Width = 116
        Height = 20
        Caption = '&Use palette minimum'
        OnClick = CBUseMinClick
      end
      object Label6: TLabel
        Left = 196
        Top = 42
        Width = 50
        Height = 16
        Caption = '&Minimum:'
        FocusControl = EPaletteMin
      end
      object EPaletteMin: TEdit
        Left = 250
        Top = 38
        Width = 60
        Height = 24
        Text = '0'
        OnChange = EPaletteMinChange
      end
      object Label7: TLabel
        Left = 196
        Top = 72
        Width = 50
        Height = 16
        Caption = '&Step:'
        FocusControl = EPaletteStep
      end
      object EPaletteStep: TEdit
        Left = 250
        Top = 68
        Width = 60
        Height = 24
        Text = '0'
        OnChange = EPaletteStepChange
      end
    end
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 1
    OnTimer = Timer1Timer
  end
end
