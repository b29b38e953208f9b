object PlotGradientEditor: TPlotGradientEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Gradient Editor'
  ClientWidth = 320
  ClientHeight = 236
  Position = poOwnerFormCenter
  OnCreate = FormCreate
  OnClose = FormClose
  OnShow = FormShow
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 320
    Height = 36
    Align = alTop
    BevelOuter = bvNone
    object Label1: TLabel
      Left = 80
      Top = 10
      Width = 60
      Height = 16
      Caption = '&Direction:'
      FocusControl = CBDirection
    end
    object CBVisible: TCheckBox
      Left = 8
      Top = 8
      Width = 70
      Height = 20
      Caption = '&Visible'
      OnClick = CBVisibleClick
    end
    object CBDirection: TComboBox
      Left = 132
      Top = 6
      Width = 122
      Height = 24
      Style = csDropDownList
      DropDownCount = 10
      Items.Strings = (
        'Top Bottom'
        'Bottom Top'
        'Left Right'
        'Right Left'
        'From Center'
        'From Top Left'
        'From Bottom Left'
        'Radial'
        'Diagonal Up'
        'Diagonal Down')
      OnChange = CBDirectionChange
    end
  end
  object PageControl1: TPageControl
    Left = 0
    Top = 36
    Width = 320
    Height = 164
    Align = alClient
    object TabDefault: TTabSheet
      Caption = 'Default'
      object Gallery: TListBox
        Left = 0
        Top = 0
        Width = 130
        Height = 136
        Align = alLeft
        Sorted = True
        OnClick = GalleryClick
      end
    end
    object TabColors: TTabSheet
      Caption = 'Colors'
      object BStart: TButtonColor
        Left = 8
        Top = 8
        Width = 100
        Height = 25
        Caption = '&Start...'
        OnClick = ColorClick
      end
      object BMid: TButtonColor
        Left = 8
        Top = 40
        Width = 100
        Height = 25
        Caption = '&Middle...'
        OnClick = ColorClick
      end
      object BEnd: TButtonColor
        Left = 8
        Top = 72
        Width = 100
        Height = 25
        Caption = '&End...'
        OnClick = ColorClick
      end
      object CBMid: TCheckBox
        Left = 120
        Top = 44
        Width = 120
        Height = 20
        Caption = '&No Middle'
        OnClick = CBMidClick
      end
      object BSwap: TButton
        Left = 120
        Top = 72
        Width = 75
        Height = 25
        Caption = 'S&wap'
        OnClick = BSwapClick
      end
    end
    object TabOptions: TTabSheet
      Caption = 'Options'
      object Label2: TLabel
        Left = 8
        Top = 6
        Width = 50
        Height = 16
        Caption = '&Balance:'
        FocusControl = SBBalance
      end
      object SBBalance: TScrollBar
        Left = 60
        Top = 4
        Width = 150
        Height = 18
        Max = 100
        Position = 50
        OnChange = SBBalanceChange
      end
      object LabelBalance: TLabel
        Left = 216
        Top = 6
        Width = 30
        Height = 16
      end
      object GroupBox1: TGroupBox
        Left = 4
        Top = 26
        Width = 244
        Height = 74
        Caption = 'Radial offset:'
        object Label3: TLabel
          Left = 8
          Top = 20
          Width = 30
          Height = 16
          Caption = '&Horiz:'
          FocusControl = TrackBar1
        end
        object TrackBar1: TTrackBar
          Left = 40
          Top = 14
          Width = 164
          Height = 28
          Min = -300
          Max = 300
          OnChange = TrackBarChange
        end
        object LRadialX: TLabel
          Left = 206
          Top = 20
          Width = 30
          Height = 16
          Caption = '0'
        end
        object Label4: TLabel
          Left = 8
          Top = 50
          Width = 30
          Height = 16
          Caption = '&Vert:'
          FocusControl = TrackBar2
        end
        object TrackBar2: TTrackBar
          Left = 40
          Top = 44
          Width = 164
          Height = 28
          Min = -300
          Max = 300
          OnChange = TrackBarChange
        end
        object LRadialY: TLabel
          Left = 206
          Top = 50
          Width = 30
          Height = 16
          Caption = '0'
        end
      end
    end
    object TabDirections: TTabSheet
      Caption = 'Directions'
    end
  end
  object PanelButtons: TPanel
    Left = 0
    Top = 200
    Width = 320
    Height = 36
    Align = alBottom
    BevelOuter = bvNone
    object BOk: TButton
      Left = 156
      Top = 6
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
    end
    object BCancel: TButton
      Left = 237
      Top = 6
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'Cancel'
      OnClick = BCancelClick
    end
  end
end
