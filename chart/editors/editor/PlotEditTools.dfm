object FormPlotTools: TFormPlotTools
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Tools'
  ClientWidth = 398
  ClientHeight = 258
  OnShow = FormShow
  object PTop: TPanel
    Left = 0
    Top = 0
    Width = 398
    Height = 30
    Align = alTop
    BevelOuter = bvNone
    object BAdd: TButton
      Left = 4
      Top = 3
      Width = 75
      Height = 25
      Caption = '&Add...'
      OnClick = BAddClick
    end
    object BDelete: TButton
      Left = 84
      Top = 3
      Width = 75
      Height = 25
      Caption = '&Delete'
      OnClick = BDeleteClick
    end
    object CBActive: TCheckBox
      Left = 166
      Top = 7
      Width = 70
      Height = 17
      Caption = 'A&ctive'
      OnClick = CBActiveClick
    end
    object BMoveUp: TSpeedButton
      Left = 240
      Top = 4
      Width = 23
      Height = 22
      OnClick = BMoveUpClick
    end
    object BMoveDown: TSpeedButton
      Left = 264
      Top = 4
      Width = 23
      Height = 22
      OnClick = BMoveDownClick
    end
    object CBShowInEditor: TCheckBox
      Left = 292
      Top = 7
      Width = 104
      Height = 17
      Caption = 'Show in this editor'
      Visible = False
      OnClick = CBShowInEditorClick
    end
  end
  object PBottom: TPanel
    Left = 0
    Top = 238
    Width = 398
    Height = 20
    Align = alBottom
    BevelOuter = bvNone
    Visible = False
  end
  object LBTools: TListBox
    Left = 0
    Top = 30
    Width = 120
    Height = 208
    Align = alLeft
    ItemHeight = 18
    Style = lbOwnerDrawFixed
    OnClick = LBToolsClick
    OnDrawItem = LBToolsDrawItem
  end
  object Splitter1: TSplitter
    Left = 120
    Top = 30
    Width = 3
    Height = 208
  end
  object PanelToolEditor: TPanel
    Left = 123
    Top = 30
    Width = 275
    Height = 208
    Align = alClient
    BevelOuter = bvNone
  end
end
