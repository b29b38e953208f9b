object BaseSourceEditor: TBaseSourceEditor
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'BaseSourceEditor'
  ClientWidth = 380
  ClientHeight = 220
  Align = alClient
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnShow = FormShow
  object Pan: TPanel
    Left = 0
    Top = 0
    Width = 380
    Height = 34
    Align = alTop
    BevelOuter = bvNone
    object LLabel: TLabel
      Left = 8
      Top = 9
      Width = 60
      Height = 16
      Alignment = taRightJustify
      Caption = '&Source:'
      FocusControl = CBSources
    end
    object CBSources: TComboBox
      Left = 72
      Top = 5
      Width = 200
      Height = 24
      Style = csDropDownList
      DropDownCount = 12
      OnChange = CBSourcesChange
    end
    object BApply: TButton
      Left = 284
      Top = 4
      Width = 75
      Height = 25
      Caption = '&Apply'
      Enabled = False
      OnClick = BApplyClick
    end
  end
end
