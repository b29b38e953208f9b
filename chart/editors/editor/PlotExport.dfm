object PlotExportForm: TPlotExportFormBase
  Left = 250
  Top = 150
  Caption = 'Export Dialog'
  ClientWidth = 430
  ClientHeight = 300
  OnCreate = FormCreate
  OnShow = FormShow
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 430
    Height = 258
    Align = alNone
    OnChange = PageControl1Change
    Anchors = [akLeft, akTop, akRight, akBottom]
    object TabPicture: TTabSheet
      Caption = 'Picture'
      object RGFormat: TRadioGroup
        Left = 0
        Top = 0
        Width = 150
        Height = 228
        Align = alLeft
        Caption = '&Format'
        object LBFormat: TListBox
          Left = 8
          Top = 20
          Width = 134
          Height = 200
          OnClick = LBFormatClick
          Anchors = [akLeft, akTop, akBottom]
        end
      end
      object SplitPic: TSplitter
        Left = 150
        Top = 0
        Width = 3
        Height = 228
      end
      object PageOptions: TPageControl
        Left = 153
        Top = 0
        Width = 269
        Height = 228
        Align = alClient
        object TabOptions: TTabSheet
          Caption = 'Options'
        end
        object TabSize: TTabSheet
          Caption = 'Size'
          object LabelWidth: TLabel
            Left = 12
            Top = 16
            Width = 60
            Height = 16
            Caption = '&Width:'
            FocusControl = EWidth
          end
          object EWidth: TEdit
            Left = 80
            Top = 12
            Width = 60
            Height = 24
            Text = '0'
            OnChange = EWidthChange
          end
          object UDWidth: TUpDown
            Left = 140
            Top = 12
            Width = 17
            Height = 24
            Associate = EWidth
            Max = 3000
            Thousands = False
          end
          object LabelHeight: TLabel
            Left = 12
            Top = 48
            Width = 60
            Height = 16
            Caption = '&Height:'
            FocusControl = EHeight
          end
          object EHeight: TEdit
            Left = 80
            Top = 44
            Width = 60
            Height = 24
            Text = '0'
            OnChange = EHeightChange
          end
          object UDHeight: TUpDown
            Left = 140
            Top = 44
            Width = 17
            Height = 24
            Associate = EHeight
            Max = 3000
            Thousands = False
          end
          object CBAspect: TCheckBox
            Left = 12
            Top = 80
            Width = 180
            Height = 20
            Caption = '&Keep aspect ratio'
            Checked = True
          end
        end
      end
    end
    object TabNative: TTabSheet
      Caption = 'Native'
      object CBNativeData: TCheckBox
        Left = 12
        Top = 16
        Width = 200
        Height = 20
        Caption = '&Include Series data'
        Checked = True
        OnClick = CBNativeDataClick
      end
      object CBFileSize: TCheckBox
        Left = 12
        Top = 44
        Width = 100
        Height = 20
        Caption = '&File size:'
        OnClick = CBFileSizeClick
      end
      object LabelSize: TLabel
        Left = 116
        Top = 46
        Width = 150
        Height = 16
        Caption = '?'
      end
      object LabelNativeFormat: TLabel
        Left = 12
        Top = 78
        Width = 60
        Height = 16
        Caption = '&Format:'
        FocusControl = CBNativeFormat
      end
      object CBNativeFormat: TComboBox
        Left = 80
        Top = 74
        Width = 100
        Height = 24
        Style = csDropDownList
        Items.Strings = (
          'Binary'
          'Text')
        OnChange = CBNativeFormatChange
      end
    end
    object TabData: TTabSheet
      Caption = 'Data'
      object LabelSeries: TLabel
        Left = 8
        Top = 10
        Width = 50
        Height = 16
        Caption = 'Se&ries:'
        FocusControl = CBSeries
      end
      object CBSeries: TComboBox
        Left = 64
        Top = 6
        Width = 344
        Height = 24
        Anchors = [akLeft, akTop, akRight]
        Style = csDropDownList
      end
      object RGText: TRadioGroup
        Left = 8
        Top = 38
        Width = 130
        Height = 110
        Caption = '&Format:'
        Items.Strings = (
          'Text'
          'XML'
          'HTML Table'
          'Excel')
        OnClick = RGTextClick
      end
      object GBInclude: TGroupBox
        Left = 146
        Top = 38
        Width = 140
        Height = 110
        Caption = '&Include:'
        object CBIndex: TCheckBox
          Left = 8
          Top = 20
          Width = 120
          Height = 20
          Caption = 'Point &Index'
        end
        object CBLabels: TCheckBox
          Left = 8
          Top = 42
          Width = 120
          Height = 20
          Caption = 'Point &Labels'
          Checked = True
        end
        object CBHeader: TCheckBox
          Left = 8
          Top = 64
          Width = 120
          Height = 20
          Caption = '&Header'
          Checked = True
        end
        object CBColors: TCheckBox
          Left = 8
          Top = 86
          Width = 120
          Height = 20
          Caption = 'Point &Colors'
        end
      end
      object LabelDelim: TLabel
        Left = 8
        Top = 162
        Width = 70
        Height = 16
        Caption = '&Delimiter:'
        FocusControl = CBDelim
      end
      object CBDelim: TComboBox
        Left = 84
        Top = 158
        Width = 90
        Height = 24
        Style = csDropDownList
        Items.Strings = (
          'Space'
          'Tab'
          'Comma'
          'Colon'
          'Custom')
        OnChange = CBDelimChange
      end
      object ECustom: TEdit
        Left = 180
        Top = 158
        Width = 24
        Height = 24
        Enabled = False
        MaxLength = 1
      end
      object LabelQuotes: TLabel
        Left = 8
        Top = 194
        Width = 70
        Height = 16
        Caption = 'Text &Quotes:'
        FocusControl = EQuotes
      end
      object EQuotes: TEdit
        Left = 84
        Top = 190
        Width = 24
        Height = 24
        MaxLength = 1
      end
    end
  end
  object BCopy: TButton
    Left = 70
    Top = 266
    Width = 80
    Height = 26
    Caption = '&Copy'
    OnClick = BCopyClick
    Anchors = [akLeft, akBottom]
  end
  object BSave: TButton
    Left = 160
    Top = 266
    Width = 80
    Height = 26
    Caption = '&Save...'
    OnClick = BSaveClick
    Anchors = [akLeft, akBottom]
  end
  object BSend: TButton
    Left = 250
    Top = 266
    Width = 80
    Height = 26
    Caption = 'S&end...'
    OnClick = BSendClick
    Anchors = [akLeft, akBottom]
  end
  object BClose: TButton
    Left = 340
    Top = 266
    Width = 80
    Height = 26
    Cancel = True
    Caption = 'Close'
    Default = True
    ModalResult = 1
    Anchors = [akLeft, akBottom]
  end
  object SaveDialogPicture: TSaveDialog
  end
  object SaveDialogData: TSaveDialog
    DefaultExt = 'txt'
  end
  object SaveDialogNative: TSaveDialog
  end
end
