inherited XMLSourceEditor: TXMLSourceEditor
  Caption = 'XMLSourceEditor'
  inherited Pan: TPanel
    inherited LLabel: TLabel
      Visible = False
    end
    inherited CBSources: TComboBox
      Visible = False
    end
  end
  object LFile: TLabel
    Left = 8
    Top = 46
    Width = 90
    Height = 16
    Alignment = taRightJustify
    Caption = '&File:'
    FocusControl = EFile
  end
  object EFile: TEdit
    Left = 104
    Top = 42
    Width = 220
    Height = 24
    OnChange = EFileChange
  end
  object SpeedButton1: TSpeedButton
    Left = 328
    Top = 42
    Width = 24
    Height = 24
    Caption = '...'
    OnClick = SpeedButton1Click
  end
  object LSeries: TLabel
    Left = 8
    Top = 76
    Width = 90
    Height = 16
    Alignment = taRightJustify
    Caption = '&Series:'
    FocusControl = CBSeries
  end
  object CBSeries: TComboBox
    Left = 104
    Top = 72
    Width = 220
    Height = 24
    Style = csDropDownList
    OnChange = CBSeriesChange
    OnDropDown = CBSeriesDropDown
  end
  object LSource: TLabel
    Left = 8
    Top = 106
    Width = 90
    Height = 16
    Alignment = taRightJustify
    Caption = '&Value source:'
    FocusControl = ESource
  end
  object ESource: TEdit
    Left = 104
    Top = 102
    Width = 120
    Height = 24
    Text = 'Y'
    OnChange = ESourceChange
  end
  object LLoadMode: TLabel
    Left = 8
    Top = 136
    Width = 90
    Height = 16
    Alignment = taRightJustify
    Caption = '&Load mode:'
    FocusControl = CBLoadMode
  end
  object CBLoadMode: TComboBox
    Left = 104
    Top = 132
    Width = 120
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'Clear'
      'Append')
    OnChange = CBLoadModeChange
  end
  object CBActive: TCheckBox
    Left = 104
    Top = 164
    Width = 120
    Height = 21
    Caption = '&Active'
    OnClick = CBActiveClick
  end
  object OpenDialog1: TOpenDialog
    DefaultExt = 'xml'
    Options = [ofHideReadOnly, ofFileMustExist, ofEnableSizing]
  end
end
